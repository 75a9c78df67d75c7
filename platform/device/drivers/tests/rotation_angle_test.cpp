// The rotation hardware and the angle the registry keeps: a hardware turn stores the angle and
// tells the listener, a program's display change leaves the registry alone, and a booted device
// starts where the given or stored angle says.
#include <gtest/gtest.h>

#include <optional>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/drivers/rotation_angle.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

namespace {

using namespace ce::device;

class RotationAngle : public ::testing::Test {
 protected:
  void SetUp() override {
    BootOptions options;
    options.virtual_clock = true;
    device_ = &boot_private(options);
  }
  // The listeners hold a reference to a counter local to the test, which is gone by now. Taking
  // the listener off keeps a later turn from calling into it.
  void TearDown() override { drivers().set_rotation_listener({}); }
  Drivers& drivers() { return device_->drivers(); }
  Registry& registry() { return device_->registry(); }
  // The value is the .reg text after the equals sign, so the caller picks the type with it:
  // dword:, a quoted string or hex:. A failed ASSERT leaves only this helper, and the calling test
  // goes on.
  void import(const std::string& value) {
    std::string error;
    ASSERT_EQ(registry().import_reg("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=" + value + "\n",
                                    error),
              0)
        << error;
  }
  Device* device_ = nullptr;
};

TEST_F(RotationAngle, AHardwareTurnStoresTheAngleAndTellsTheListener) {
  int told = 0;
  drivers().set_rotation_listener([&] { ++told; });
  // The turns build on each other: the refused 45 repeats the 270 and 320 of the row before it,
  // since nothing may have moved.
  struct Turn {
    int degrees;
    DisplayChange result;
    int orientation, width;
  } turns[] = {
      {90, DisplayChange::Successful, 90, 320},  {180, DisplayChange::Successful, 180, 240},
      {270, DisplayChange::Successful, 270, 320}, {45, DisplayChange::BadMode, 270, 320},
      {0, DisplayChange::Successful, 0, 240},
  };
  int turned = 0;
  for (const Turn& t : turns) {
    EXPECT_EQ(drivers().rotate_display(t.degrees), t.result) << t.degrees;
    // Only successful turns count, so after the five rows both counters stand at 4, and they must
    // still do so after the refused turn below.
    turned += t.result == DisplayChange::Successful;
    EXPECT_EQ(drivers().display_orientation(), t.orientation) << t.degrees;
    EXPECT_EQ(device_->screen().width, t.width) << t.degrees;
    EXPECT_EQ(stored_angle(registry()), t.orientation) << t.degrees;
    EXPECT_EQ(told, turned) << t.degrees;
  }
  // A refused turn moves neither the display nor the stored angle, and tells nobody.
  drivers().set_display_refusing(true);
  EXPECT_EQ(drivers().rotate_display(90), DisplayChange::Failed);
  EXPECT_EQ(drivers().display_orientation(), 0);
  EXPECT_EQ(stored_angle(registry()), 0);
  EXPECT_EQ(told, turned);
}

TEST_F(RotationAngle, AProgramsDisplayChangeLeavesTheRegistryAndTheListenerAlone) {
  int told = 0;
  drivers().set_rotation_listener([&] { ++told; });
  import("dword:0000010e");  // 270: what a program stored before turning
  // The angle set differs from the stored 270, so a write to the registry would be seen.
  ASSERT_EQ(drivers().set_display_orientation(90), DisplayChange::Successful);
  EXPECT_EQ(stored_angle(registry()), 270);
  EXPECT_EQ(told, 0);
}

TEST_F(RotationAngle, TheStoredAngleIsReadOnlyWhenItNamesAnOrientation) {
  std::string problem;
  // A missing key gives no angle and no problem either; only a value that is there but unusable is
  // explained.
  EXPECT_EQ(stored_angle(registry(), &problem), std::nullopt);  // no key
  EXPECT_EQ(problem, "");
  struct Case {
    const char* value;
    std::optional<int> angle;
    const char* problem;
  } cases[] = {
      {"dword:0000005a", 90, ""},
      {"dword:00000000", 0, ""},
      {"dword:0000002d", std::nullopt, "\"Angle\" 45 is not 0, 90, 180 or 270"},
      {"\"90\"", std::nullopt, "\"Angle\" is not a DWORD (type 1"},
      {"hex:5a,00", std::nullopt, "\"Angle\" is not a DWORD (type 3, 2 bytes)"},
  };
  for (const Case& c : cases) {
    import(c.value);
    // Without this the message of an earlier row could be taken for one of this row.
    problem.clear();
    EXPECT_EQ(stored_angle(registry(), &problem), c.angle) << c.value;
    // An empty text is found in any string, so this check says nothing for the good rows; the next
    // one makes sure that they report no problem.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.value << ": " << problem;
    EXPECT_EQ(problem.empty(), *c.problem == 0) << c.value;
  }
}

TEST_F(RotationAngle, StoreAngleMakesTheKey) {
  // Nothing was imported, so the key does not exist yet and has to be made for the angle to be
  // stored.
  ASSERT_EQ(store_angle(registry(), 180), 0);
  EXPECT_EQ(stored_angle(registry()), 180);
}

TEST(StartOrientation, TheGivenAngleWinsOverTheStoredOneAndTheStoredAngleFollows) {
  // The data is hexadecimal: 5a is 90, b4 is 180, 10e is 270 and 2d is 45, which is no
  // orientation.
  struct Case {
    const char* stored;  // .reg data of Angle, or null: none
    std::optional<int> given;
    int orientation, width;
    const char* stored_after;  // .reg line expected in the export, or null: no Angle
  } cases[] = {
      {nullptr, std::nullopt, 0, 240, nullptr},
      {"dword:0000005a", std::nullopt, 90, 320, "\"Angle\"=dword:0000005a"},
      {"dword:000000b4", std::nullopt, 180, 240, "\"Angle\"=dword:000000b4"},
      {"dword:0000005a", 180, 180, 240, "\"Angle\"=dword:000000b4"},
      {nullptr, 270, 270, 320, "\"Angle\"=dword:0000010e"},
      {"dword:00000000", 90, 90, 320, "\"Angle\"=dword:0000005a"},
      // A stored value that names no orientation is left for whoever reads it; the screen
      // stays upright and the log says why.
      {"dword:0000002d", std::nullopt, 0, 240, "\"Angle\"=dword:0000002d"},
      {"dword:0000002d", 90, 90, 320, "\"Angle\"=dword:0000005a"},
  };
  // Every row boots a new device, so neither an angle nor a log entry of one row reaches the next.
  for (const Case& c : cases) {
    BootOptions options;
    options.virtual_clock = true;
    Device& device = boot_private(options);
    std::string error;
    if (c.stored) {
      ASSERT_EQ(device.registry().import_reg(
                    std::string("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=") + c.stored + "\n",
                    error),
                0)
          << error;
    }
    // The stored angle has to be imported before this call, which reads it. With 90 stored and 180
    // given, the screen comes up 240 wide and the export shows b4.
    start_orientation(device, c.given);
    std::string where = std::string(c.stored ? c.stored : "none") + " given " + (c.given ? std::to_string(*c.given) : "none");
    EXPECT_EQ(device.drivers().display_orientation(), c.orientation) << where;
    EXPECT_EQ(device.screen().width, c.width) << where;
    std::string text;
    // The export covers the whole of HKEY_LOCAL_MACHINE, so a row that expects no angle requires
    // that the name "Angle" occurs nowhere in it.
    device.registry().export_reg(kLocalMachine, text);
    if (c.stored_after) EXPECT_NE(text.find(c.stored_after), std::string::npos) << where << "\n" << text;
    else EXPECT_EQ(text.find("\"Angle\""), std::string::npos) << where << "\n" << text;
    bool warned = false;
    for (const LogEntry& e : device.log().since(0)) warned |= e.text.find("45 is not 0, 90, 180 or 270") != std::string::npos;
    // The warning is due whenever 45 was stored, even in the last row, where the given angle
    // replaces it. The null test comes first because a std::string cannot be made from a null
    // pointer.
    EXPECT_EQ(warned, c.stored && std::string(c.stored) == "dword:0000002d") << where;
  }
}

}  // namespace
