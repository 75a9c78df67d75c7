// The rotation icon and the screen angle: reading the angle, the landscape flags, the next
// orientation, a refused display change, registry failures and the rotation throttle.
#include <gtest/gtest.h>

#include "device/kernel/clock.h"
#include "plugin_fixture.h"
#include "registry_faults.h"

namespace {

using todayplug_test::Plugin;
using todayplug_test::registry_faults;
using todayplug_test::Config;

// Without the root key, as plugin.dword() is given it; the registry text built by rotation()
// spells the root out.
constexpr char kRotationKey[] = "SYSTEM\\GDI\\ROTATION";

std::string rotation(const std::string& values) {
  return "[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n" + values + "\n";
}
// The value is written in hexadecimal, as the registry text needs: 90 becomes dword:0000005a.
std::string angle(DWORD degrees) {
  char text[64];
  snprintf(text, sizeof text, "\"Angle\"=dword:%08x", degrees);
  return rotation(text);
}

// Only exactly 90 and 270 have pictures of their own. Any other angle in the rows gets the upright
// one, and -90 is not taken as 270.
TEST(RotationIcon, AngleChoosesThePicture) {
  struct Row {
    int angle, icon;
  };
  for (const Row& r : {Row{0, 116}, Row{90, 114}, Row{180, 116}, Row{270, 113}, Row{-90, 116}, Row{45, 116}}) {
    SetRotateIcon(r.angle);
    EXPECT_EQ(g_nRotateIconId, r.icon) << r.angle;
  }
}

struct AngleRow {
  const char* what;
  std::string registry;
  int driver;  // the display driver's orientation
  int expected;
};
void PrintTo(const AngleRow& r, std::ostream* os) { *os << r.what; }

class RotationAngle : public ::testing::TestWithParam<AngleRow> {};

// A stored DWORD wins and is returned unchanged, even 45, which is no quarter turn. Without one
// the driver is asked, and in that case 180 is reported as 0. A value of another type counts as
// missing, so the text "90" gives way to the driver's 270.
TEST_P(RotationAngle, StoredValueFirstThenTheDisplayDriver) {
  const AngleRow& r = GetParam();
  SCOPED_TRACE(r.what);
  Config setup;
  setup.registry = r.registry;
  Plugin plugin(setup);
  ASSERT_EQ(plugin.drivers().set_display_orientation(r.driver), ce::device::DisplayChange::Successful);
  EXPECT_EQ(GetRotationAngle(), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, RotationAngle,
                         ::testing::Values(AngleRow{"stored 180", angle(180), 0, 180},
                                           AngleRow{"stored 45, exactly as stored", angle(45), 90, 45},
                                           AngleRow{"stored 0 while the driver says 270", angle(0), 270, 0},
                                           AngleRow{"no value, driver at 90", rotation(""), 90, 90},
                                           AngleRow{"no key, driver at 270", "", 270, 270},
                                           AngleRow{"no value, driver at 180", rotation(""), 180, 0},
                                           AngleRow{"no value, driver at 0", rotation(""), 0, 0},
                                           AngleRow{"stored as text", rotation("\"Angle\"=\"90\""), 270, 270}));

struct FlagsRow {
  std::string registry;
  DWORD flags;
};
void PrintTo(const FlagsRow& r, std::ostream* os) { *os << "flags " << r.flags; }

class LandscapeFlags : public ::testing::TestWithParam<FlagsRow> {};

TEST_P(LandscapeFlags, FixedSelectsTheModeValue) {
  const FlagsRow& r = GetParam();
  SCOPED_TRACE(r.registry);
  Config setup;
  setup.registry = r.registry;
  Plugin plugin(setup);
  // A value that no row expects, so a row passes only if ReadLandscapeFlags assigns the variable,
  // also when the registry holds nothing.
  g_dwLandscapeMode = 77;
  ReadLandscapeFlags();
  EXPECT_EQ(g_dwLandscapeMode, r.flags);
}

// LandscapeFixed missing or 0 gives the default 5, whatever LandscapeMode says. Otherwise
// LandscapeMode is used, 0 included, and if that is missing the number in LandscapeFixed itself: 2
// gives 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, LandscapeFlags,
    ::testing::Values(FlagsRow{"", 5}, FlagsRow{rotation("\"LandscapeMode\"=dword:4"), 5},
                      FlagsRow{rotation("\"LandscapeFixed\"=dword:0\n\"LandscapeMode\"=dword:4"), 5},
                      FlagsRow{rotation("\"LandscapeFixed\"=dword:1\n\"LandscapeMode\"=dword:4"), 4},
                      FlagsRow{rotation("\"LandscapeFixed\"=dword:1\n\"LandscapeMode\"=dword:0"), 0},
                      FlagsRow{rotation("\"LandscapeFixed\"=dword:1"), 1},
                      FlagsRow{rotation("\"LandscapeFixed\"=dword:2"), 2}));

struct TurnRow {
  int current;
  DWORD flags;
  int next, icon;
};
void PrintTo(const TurnRow& r, std::ostream* os) { *os << r.current << " degrees, flags " << r.flags; }

class NextOrientation : public ::testing::TestWithParam<TurnRow> {};

// The new angle must show in three places after one call: the stored value, the display driver and
// the icon.
TEST_P(NextOrientation, FromTheAngleAndTheFlags) {
  const TurnRow& r = GetParam();
  SCOPED_TRACE(std::to_string(r.current) + " degrees, flags " + std::to_string(r.flags));
  Config setup;
  setup.registry = angle(DWORD(r.current));
  Plugin plugin(setup);
  // The driver is started at a quarter turn even for the row with 45, which exists only as a
  // stored angle.
  int start = r.current % 90 == 0 ? r.current : 0;
  ASSERT_EQ(plugin.drivers().set_display_orientation(start), ce::device::DisplayChange::Successful);
  g_dwLandscapeMode = r.flags;
  RotateScreen(r.current);
  EXPECT_EQ(plugin.dword(kRotationKey, "Angle"), uint32_t(r.next));
  EXPECT_EQ(plugin.drivers().display_orientation(), r.next);
  EXPECT_EQ(g_nRotateIconId, r.icon);
}

// From 0 the lowest flag bit decides: set (5, 1) goes to 90, clear (4, 0) to 270. From 90 the bit
// of value 4 decides: set (5, 4) goes on to 270, clear (1, 0) back to 0. The other angles return
// to 0. With flags 5 the full round is therefore 0, 90, 270, 0.
INSTANTIATE_TEST_SUITE_P(Rows, NextOrientation,
                         ::testing::Values(TurnRow{0, 5, 90, 114}, TurnRow{0, 1, 90, 114}, TurnRow{0, 4, 270, 113},
                                           TurnRow{0, 0, 270, 113}, TurnRow{90, 5, 270, 113}, TurnRow{90, 4, 270, 113},
                                           TurnRow{90, 1, 0, 116}, TurnRow{90, 0, 0, 116}, TurnRow{270, 5, 0, 116},
                                           TurnRow{270, 0, 0, 116}, TurnRow{180, 5, 0, 116}, TurnRow{45, 5, 0, 116}));

// Mode 4 lacks the lowest bit, so 0 turns straight to 270 and 270 back to 0. Each pass starts from
// the angle that the pass before it stored.
TEST(RotateScreen, FixedLandscapeModeNeverReachesNinety) {
  Config setup;
  setup.registry = rotation("\"LandscapeFixed\"=dword:1\n\"LandscapeMode\"=dword:4\n\"Angle\"=dword:0");
  Plugin plugin(setup);
  ReadLandscapeFlags();
  std::vector<int> angles;
  for (int i = 0; i < 4; ++i) {
    RotateScreen(GetRotationAngle());
    angles.push_back(GetRotationAngle());
  }
  EXPECT_EQ(angles, (std::vector<int>{270, 0, 270, 0}));
}

// GetRotationAngle reports the driver's 180 as 0, so the turn goes to 90. Passing 180 itself to
// RotateScreen would lead to 0, as the table above shows.
TEST(RotateScreen, WithoutAngleTheDriversHalfTurnCountsAsUpright) {
  Config setup;
  Plugin plugin(setup);
  ASSERT_EQ(plugin.drivers().set_display_orientation(180), ce::device::DisplayChange::Successful);
  g_dwLandscapeMode = 5;
  RotateScreen(GetRotationAngle());
  EXPECT_EQ(plugin.drivers().display_orientation(), 90);
  EXPECT_EQ(plugin.dword(kRotationKey, "Angle"), 90u) << "the key is created";
}

TEST(RotateScreen, RefusedDisplayChangeRestoresTheAngleAndIcon) {
  Config setup;
  setup.registry = angle(0);
  Plugin plugin(setup);
  plugin.drivers().set_display_refusing(true);
  g_dwLandscapeMode = 5;
  // The record is one object for the whole program and still holds the writes of earlier tests;
  // without this the exact comparison below would depend on the test order.
  registry_faults().dwords_written.clear();
  RotateScreen(0);
  using Writes = std::vector<std::pair<std::string, DWORD>>;
  EXPECT_EQ(registry_faults().dwords_written, (Writes{{"Angle", 90}, {"Angle", 0}}))
      << "the wanted angle is stored during the change, the old one after its failure";
  EXPECT_EQ(plugin.dword(kRotationKey, "Angle"), 0u);
  EXPECT_EQ(plugin.drivers().display_orientation(), 0);
  EXPECT_EQ(g_nRotateIconId, 116);
  // A refused display change is not a registry failure, so neither registry message may appear.
  EXPECT_TRUE(plugin.log("Tessaly : Reg").empty());
}

struct FaultRow {
  bool create, set;
  const char* line;
};
void PrintTo(const FaultRow& r, std::ostream* os) { *os << (r.create ? "create" : "set") << " fails"; }

class RegistryFailure : public ::testing::TestWithParam<FaultRow> {};

TEST_P(RegistryFailure, IsLoggedAndLeavesTheDisplay) {
  const FaultRow& r = GetParam();
  Config setup;
  setup.registry = angle(0);
  Plugin plugin(setup);
  g_dwLandscapeMode = 5;
  // No picture has the id 0, so any refresh of the icon would show: even one for the unchanged
  // angle 0 would set 116.
  g_nRotateIconId = 0;
  registry_faults().fail_create = r.create;
  registry_faults().fail_set = r.set;
  RotateScreen(0);
  // The switches outlive this test. They are reset before the checks, so that a failed expectation
  // cannot leave later tests with a failing registry.
  registry_faults() = {};
  EXPECT_EQ(plugin.log("Tessaly : Reg"), (std::vector<std::string>{r.line}));
  EXPECT_EQ(plugin.drivers().display_orientation(), 0) << "the display is not touched";
  EXPECT_EQ(plugin.dword(kRotationKey, "Angle"), 0u);
  EXPECT_EQ(g_nRotateIconId, 0) << "the icon is not refreshed";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RegistryFailure,
    ::testing::Values(FaultRow{true, false, "Tessaly : RegCreateKeyEx - HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION failed!"},
                      FaultRow{false, true,
                               "Tessaly : RegSetValueEx - HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION\\Angle failed!"}));

// Moves the virtual clock to an absolute time.
void clock_at(uint64_t ms) {
  // The clock only moves forward: the difference is unsigned, so a time before now_ms() would wrap
  // to a huge advance.
  auto& clock = ce::device::current().clock();
  clock.advance(ms - clock.now_ms());
}

// The time since the last rotation must be more than the interval. At 6000 exactly 1000 ms have
// passed since 5000, so nothing turns; at 6100 it does, and 7101 is 1001 ms after that. Refused
// requests leave g_dwLastRotateTick alone, so asking again early does not lengthen the wait.
TEST(RequestRotation, AtMostOncePerInterval) {
  Config setup;
  setup.registry = angle(0);
  Plugin plugin(setup);
  g_dwRotateInterval = 1000;
  g_dwLandscapeMode = 5;
  struct Step {
    uint64_t at;
    int angle;
    DWORD last;
  };
  const Step steps[] = {{5000, 90, 5000}, {5400, 90, 5000}, {6000, 90, 5000}, {6100, 270, 6100}, {7101, 0, 7101}};
  for (const Step& s : steps) {
    clock_at(s.at);
    RequestRotation();
    EXPECT_EQ(GetRotationAngle(), s.angle) << "at " << s.at;
    EXPECT_EQ(g_dwLastRotateTick, s.last) << "at " << s.at;
  }
}

// The elapsed time has to be an unsigned 32-bit difference: 0x40 - 0xFFFFFF00 is 0x140, or 320,
// and 0x400 - 0xFFFFFF00 is 0x500, or 1280. Comparing the two ticks directly would make the new
// one look earlier than the last and block rotation.
TEST(RequestRotation, ElapsedTimeSurvivesTheTickWrapAround) {
  Config setup;
  setup.registry = angle(0);
  Plugin plugin(setup);
  g_dwRotateInterval = 1000;
  g_dwLandscapeMode = 5;
  clock_at(0xFFFFFF00);
  g_dwLastRotateTick = GetTickCount();
  ASSERT_EQ(g_dwLastRotateTick, 0xFFFFFF00u);
  clock_at(0x100000040);  // 320 ms later, the tick count has wrapped to 0x40
  RequestRotation();
  EXPECT_EQ(GetRotationAngle(), 0) << "too soon";
  clock_at(0x100000400);  // 1280 ms after the last rotation
  RequestRotation();
  EXPECT_EQ(GetRotationAngle(), 90);
  EXPECT_EQ(g_dwLastRotateTick, 0x400u);
}

// Initialisation leaves the last rotation at tick 0, so the interval is counted from there. The
// test needs the virtual clock to be at 1000 or earlier when init() returns, because clock_at
// cannot go back.
TEST(RequestRotation, FirstRequestAfterInitialisationWaitsForTheInterval) {
  Config setup;
  setup.registry = angle(0) + "[HKEY_LOCAL_MACHINE\\software\\trovik\\Tessaly]\n\"RotateIconSlot\"=dword:0\n";
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  ASSERT_EQ(g_dwRotateInterval, 1000u);
  clock_at(1000);
  RequestRotation();
  EXPECT_EQ(GetRotationAngle(), 0) << "1000 ms since tick 0 is not more than the interval";
  clock_at(1001);
  RequestRotation();
  EXPECT_EQ(GetRotationAngle(), 90);
}

}  // namespace
