// Routing of front-end input: to the process under the stylus or the foreground process, to the
// navigation bar, or only to the
// power manager while the screen is off.
#include "input_router.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/core/device.h"
#include "device/kernel/clock.h"
#include "device/power/power_manager.h"
#include "device/registry/registry.h"
#include "fixtures.h"

namespace ce::screen {
namespace {

// Records what reaches the processes, one line per event.
class RecordingTarget final : public InputTarget {
 public:
  void stylus(uint32_t pid, StylusAction a, int x, int y) override {
    const char* name = a == StylusAction::Down ? "down" : a == StylusAction::Move ? "move" : "up";
    events.push_back(std::to_string(pid) + " " + name + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void key(uint32_t pid, uint32_t vk, bool down) override {
    events.push_back(std::to_string(pid) + " key " + std::to_string(vk) + (down ? " down" : " up"));
  }
  void character(uint32_t pid, char16_t ch) override {
    events.push_back(std::to_string(pid) + " char " + std::to_string(unsigned(ch)));
  }
  void post(uint32_t pid, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) override {
    events.push_back(std::to_string(pid) + " post " + std::to_string(hwnd) + " " + std::to_string(msg) + " " +
                     std::to_string(wparam) + " " + std::to_string(lparam));
  }
  std::vector<std::string> take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest() {
    source_.value.foreground_hwnd = 4096;
    source_.value.foreground_pid = 7;
    source_.value.bar = NavBarContent{u"Settings", u"9:41", true};
  }
  Rect ok() { return compositor_.scene().bar.ok_button ? NavBar(96).layout(240, source_.value.bar).ok : Rect{}; }

  test::FixedScene source_;
  Compositor compositor_{source_};
  RecordingTarget target_;
  InputRouter router_{compositor_, target_, nullptr};
};

TEST_F(InputRouterTest, StylusBelowTheBarGoesToTheForegroundProcess) {
  router_.stylus(StylusAction::Down, 50, 100);
  router_.stylus(StylusAction::Move, 60, 110);
  router_.stylus(StylusAction::Move, 400, -20);  // off the screen: held at its edge
  router_.stylus(StylusAction::Up, 61, 111);
  EXPECT_EQ(target_.take(), (Events{"7 down 50,100", "7 move 60,110", "7 move 239,0", "7 up 61,111"}));

  router_.tap(5, 10);  // on the bar's title: the bar keeps it
  router_.tap(5, 26);  // the first row below the bar
  EXPECT_EQ(target_.take(), (Events{"7 down 5,26", "7 up 5,26"}));
}

// A stroke goes to the process whose window is under the stylus down, and stays with it; where
// no window is, to the foreground process.
TEST_F(InputRouterTest, AStrokeGoesToTheProcessOfTheWindowUnderTheStylus) {
  source_.windows = {{7, 0, 26, 240, 100}, {9, 0, 26, 240, 320}};
  router_.stylus(StylusAction::Down, 50, 200);
  router_.stylus(StylusAction::Move, 50, 60);
  router_.stylus(StylusAction::Up, 50, 60);
  router_.tap(50, 60);
  EXPECT_EQ(target_.take(), (Events{"9 down 50,200", "9 move 50,60", "9 up 50,60", "7 down 50,60", "7 up 50,60"}));
  source_.windows.clear();
  router_.tap(50, 200);
  EXPECT_EQ(target_.take(), (Events{"7 down 50,200", "7 up 50,200"}));
}

TEST_F(InputRouterTest, TypedTextGoesToTheForegroundACharacterAtATime) {
  EXPECT_EQ(router_.type(u"a\r\nb\n"), "");
  EXPECT_EQ(target_.take(), (Events{"7 char 97", "7 char 10", "7 char 98", "7 char 10"}));  // "\r\n" is one break
  source_.value.foreground_pid = 0;
  EXPECT_EQ(router_.type(u"x"), "no program is in the foreground");
  EXPECT_EQ(target_.take(), Events{});
}

TEST_F(InputRouterTest, OkOnTheBarSendsIdOkToTheActiveWindow) {
  compositor_.refresh();
  Rect b = ok();
  int x = (b.left + b.right) / 2, y = 13;
  router_.tap(x, y);
  EXPECT_EQ(target_.take(), (Events{"7 post 4096 273 1 0"}));

  // Pressed on the button but let go elsewhere: nothing, as with any button.
  router_.stylus(StylusAction::Down, x, y);
  router_.stylus(StylusAction::Move, 20, 100);
  router_.stylus(StylusAction::Up, 20, 100);
  EXPECT_EQ(target_.take(), Events{});

  source_.value.bar.ok_button = false;
  router_.tap(x, y);
  EXPECT_EQ(target_.take(), Events{});
}

TEST_F(InputRouterTest, AStrokeStaysWithTheProcessThatGotItsDown) {
  router_.stylus(StylusAction::Down, 50, 100);
  source_.value.foreground_pid = 9;
  source_.value.foreground_hwnd = 8192;
  router_.stylus(StylusAction::Move, 51, 101);
  router_.stylus(StylusAction::Up, 52, 102);
  router_.tap(53, 103);
  EXPECT_EQ(target_.take(), (Events{"7 down 50,100", "7 move 51,101", "7 up 52,102", "9 down 53,103", "9 up 53,103"}));
}

TEST_F(InputRouterTest, HardwareKeysGoToTheForegroundProcess) {
  for (uint32_t vk : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyAction, kKeyEscape, kKeyTab}) EXPECT_TRUE(router_.key(vk, true));
  EXPECT_EQ(target_.take().size(), 7u);
  EXPECT_FALSE(router_.key('A', true));
  router_.press(kKeyAction);
  EXPECT_EQ(target_.take(), (Events{"7 key 13 down", "7 key 13 up"}));

  source_.value.foreground_pid = 0;  // nobody in front
  source_.value.foreground_hwnd = 0;
  router_.press(kKeyAction);
  router_.tap(50, 100);
  EXPECT_EQ(target_.take(), Events{});
}

TEST(InputRouterPower, InputWhileTheScreenIsOffOnlyTurnsItOn) {
  ce::device::BootOptions options;
  options.virtual_clock = true;
  ce::device::Device& device = ce::device::boot_private(options);
  std::string error;
  ASSERT_EQ(device.registry().import_reg("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts]\n"
                                         "\"BattSuspendTimeout\"=dword:000000b4\n",
                                         error),
            0)
      << error;
  ce::device::PowerManager power(device.clock(), device.log(), device.objects(), device.registry(), device.drivers());
  struct PowerScene final : SceneSource {
    explicit PowerScene(ce::device::PowerManager& p) : power(p) {}
    Scene scene() override {
      Scene s;
      s.foreground_pid = 7, s.foreground_hwnd = 4096, s.screen_on = power.screen_on();
      return s;
    }
    ce::device::PowerManager& power;
  } source(power);
  Compositor compositor(source);
  RecordingTarget target;
  InputRouter router(compositor, target, &power);

  router.tap(50, 100);  // on: delivered, and the count restarts
  device.clock().advance(180 * 1000);
  ASSERT_FALSE(power.screen_on());
  compositor.refresh();

  router.stylus(StylusAction::Down, 50, 100);  // wakes the screen; the whole stroke is dropped
  EXPECT_TRUE(power.screen_on());
  router.stylus(StylusAction::Move, 55, 100);
  router.stylus(StylusAction::Up, 55, 100);
  EXPECT_EQ(compositor.scene().screen_on, true);

  device.clock().advance(180 * 1000);
  ASSERT_FALSE(power.screen_on());
  router.press(kKeyAction);  // wakes it; the key's up goes with it
  EXPECT_TRUE(power.screen_on());
  router.press(kKeyAction);
  EXPECT_EQ(target.take(), (Events{"7 down 50,100", "7 up 50,100", "7 key 13 down", "7 key 13 up"}));
}

}  // namespace
}  // namespace ce::screen
