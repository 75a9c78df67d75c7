// Turning the handset's screen, every way it turns: the emulator's own rotation (cectl display
// rotate), a program's display change (the Today strip's rotation slot), a refused turn, and
// booting with a stored angle or an explicit orientation. Afterwards the display's orientation
// and the registry's stored angle agree, and the other processes were told of each turn.
#include <fstream>

#include "harness.h"

namespace e2e {
namespace {

// The Today strip's rotation slot at 240 x 320.
constexpr int kStripY = 59, kRotateSlotX = 37;
constexpr char kRotationKey[] = "HKLM\\SYSTEM\\GDI\\ROTATION";

class Rotation : public Emulator {
 protected:
  void boot(const std::vector<std::string>& extra = {}) {
    start(extra);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eventually([&] {
      advance(0);
      return cectl({"--json", "status"}).out.find("\"navbar_title\":\"Today\"") != std::string::npos;
    }));
  }
  void advance(int ms) { ASSERT_EQ(cectl({"time", "advance", std::to_string(ms)}).status, 0); }
  long long orientation() { return number_after(cectl({"--json", "display", "get"}).out, "{", "orientation"); }
  long long width() { return number_after(cectl({"--json", "display", "get"}).out, "{", "width"); }
  long long angle() { return number_after(cectl({"--json", "reg", "get", kRotationKey, "Angle"}).out, "\"name\":\"Angle\"", "data"); }
  // The turns a window of another process was told of (WM_SETTINGCHANGE, SETTINGCHANGE_RESET).
  size_t told() { return log_lines("ProbeTurn setting change 0x3002").size(); }
};

TEST_F(Rotation, EveryTurnWhileRunningKeepsTheStoredAngleAndTellsTheOtherProcesses) {
  boot();
  if (HasFatalFailure()) return;
  run("probe_window", {"ProbeTurn", "Listener"});
  advance(0);
  ASSERT_EQ(cectl({"run", bin("probe_tool"), "foreground", "TodayHost", "--wait"}).status, 0);
  advance(1500);  // the strip turns the screen at most once a second, counted from its start

  struct Turn {
    const char* how;
    std::vector<std::string> cectl;  // empty: tap the strip's rotation slot
    int expected;
  } turns[] = {
      {"the strip's slot from upright", {}, 90},
      {"cectl display rotate 0", {"display", "rotate", "0"}, 0},
      // Upright again, the strip turns to 90 again rather than on to 270.
      {"the strip's slot once more", {}, 90},
      {"cectl display rotate 180", {"display", "rotate", "180"}, 180},
      {"cectl display rotate 270", {"display", "rotate", "270"}, 270},
      {"cectl display rotate 0 back upright", {"display", "rotate", "0"}, 0},
  };
  size_t heard = told();
  for (const Turn& t : turns) {
    if (t.cectl.empty()) {
      ASSERT_EQ(cectl({"tap", std::to_string(kRotateSlotX), std::to_string(kStripY)}).status, 0) << t.how;
    } else {
      Ran r = cectl(t.cectl);
      ASSERT_EQ(r.status, 0) << t.how << ": " << r.err;
    }
    advance(0);
    EXPECT_EQ(orientation(), t.expected) << t.how;
    EXPECT_EQ(width(), t.expected % 180 ? 320 : 240) << t.how;
    EXPECT_EQ(angle(), t.expected) << t.how;
    ++heard;
    EXPECT_TRUE(eventually([&] { return told() >= heard; })) << t.how;
    EXPECT_EQ(told(), heard) << t.how;
    advance(1100);
  }

  // A refused turn moves neither the display nor the stored angle, and tells nobody.
  ASSERT_EQ(cectl({"display", "refuse", "on"}).status, 0);
  Ran refused = cectl({"display", "rotate", "90"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("refused"), std::string::npos) << refused.err;
  advance(0);
  EXPECT_EQ(orientation(), 0);
  EXPECT_EQ(angle(), 0);
  ASSERT_EQ(cectl({"display", "refuse", "off"}).status, 0);
  ASSERT_EQ(cectl({"display", "rotate", "90"}).status, 0);  // the next turn is heard, alone
  EXPECT_TRUE(eventually([&] { return told() >= heard + 1; }));
  EXPECT_EQ(told(), heard + 1);
}

TEST_F(Rotation, TheDeviceBootsWhereTheStoredAngleOrAnExplicitOrientationSays) {
  std::string import = folder_ + "/angle270.reg";
  std::ofstream(import) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:0000010e\n";
  struct Boot {
    const char* how;
    const char* stored;  // dword data stored before this boot, or null: as the last boot left it
    std::vector<std::string> options;
    int expected;
  } boots[] = {
      {"the default image", nullptr, {}, 0},
      {"Angle 90 in the hive", "dword:90", {}, 90},
      {"an explicit orientation over Angle 90", "dword:90", {"--orientation", "180"}, 180},
      {"the angle the explicit boot stored", nullptr, {}, 180},
      {"an imported Angle 270", nullptr, {"--import", import}, 270},
      {"an explicit upright orientation", nullptr, {"--orientation", "0"}, 0},
  };
  for (const Boot& b : boots) {
    if (b.stored) {
      boot();
      if (HasFatalFailure()) return;
      ASSERT_EQ(cectl({"reg", "set", kRotationKey, "Angle", b.stored}).status, 0) << b.how;
      ASSERT_TRUE(quit()) << b.how;
    }
    boot(b.options);
    if (HasFatalFailure()) return;
    EXPECT_EQ(orientation(), b.expected) << b.how;
    EXPECT_EQ(width(), b.expected % 180 ? 320 : 240) << b.how;
    EXPECT_EQ(angle(), b.expected) << b.how;
    ASSERT_TRUE(quit()) << b.how;
  }
}

TEST_F(Rotation, ABadOrientationOptionIsRefusedWithItsValue) {
  Ran r = run_program(bin("ceemu"), {"--device", device_dir_, "--headless", "--orientation", "45"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--orientation 45: 0, 90, 180 or 270"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace e2e
