// The power manager on a private device with a virtual clock.
#include "device/power/power_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

namespace ce::device {
namespace {

constexpr uint64_t kSecond = 1000;

class PowerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BootOptions options;
    options.virtual_clock = true;
    device_ = &boot_private(options);
  }

  void set_timeouts(uint32_t battery, uint32_t ac) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts]\n"
                  "\"BattSuspendTimeout\"=dword:%08x\n\"ACSuspendTimeout\"=dword:%08x\n",
                  battery, ac);
    std::string error;
    ASSERT_EQ(device_->registry().import_reg(text, error), 0) << error;
  }

  void set_backlight(const std::string& values) {
    std::string error;
    ASSERT_EQ(device_->registry().import_reg("REGEDIT4\n\n[HKEY_CURRENT_USER\\ControlPanel\\Backlight]\n" + values, error), 0)
        << error;
  }

  void signal_backlight_change() {
    auto id = device_->objects().open_event(kBacklightChangeEvent);
    ASSERT_TRUE(id);
    device_->objects().set_event(*id);
    device_->objects().release(*id);
    device_->clock().advance(0);
  }

  void start() {
    power_ = std::make_unique<PowerManager>(device_->clock(), device_->log(), device_->objects(),
                                            device_->registry(), device_->drivers());
  }

  void set_external_power(bool online) {
    PowerStatus s = device_->drivers().power_status();
    s.ac_line_status = online ? 1 : 0;
    device_->drivers().set_power_status(s);
  }

  // Pulses (or sets) the reload event as a program does, and lets the power manager act on it.
  void signal_reload(bool pulse) {
    auto id = device_->objects().open_event(kReloadTimeoutsEvent);
    ASSERT_TRUE(id);
    if (pulse) device_->objects().pulse_event(*id);
    else device_->objects().set_event(*id);
    device_->objects().release(*id);
    device_->clock().advance(0);
  }

  int log_count(const std::string& line) {
    auto all = device_->log().since(0);
    return int(std::count_if(all.begin(), all.end(), [&](const LogEntry& e) { return e.text == line; }));
  }

  void advance_s(uint64_t seconds) { device_->clock().advance(seconds * kSecond); }

  Device* device_ = nullptr;
  std::unique_ptr<PowerManager> power_;
};

TEST_F(PowerManagerTest, BootReadsTheTimeoutsAndOwnsTheEvent) {
  set_timeouts(180, 300);
  start();
  EXPECT_EQ(power_->timeouts(), (SuspendTimeouts{180, 300}));
  EXPECT_EQ(log_count("power manager: timeouts battery=180 ac=300"), 1);
  auto events = device_->objects().events();
  ASSERT_EQ(events.size(), 2u);  // the timeouts' and the backlight's, both auto-reset
  for (const char* name : {kReloadTimeoutsEvent, kBacklightChangeEvent}) {
    auto e = std::find_if(events.begin(), events.end(), [&](const EventInfo& e) { return e.name == name; });
    ASSERT_NE(e, events.end()) << name;
    EXPECT_FALSE(e->manual_reset);
    EXPECT_EQ(e->waiters, 1u);  // waiting from the end of boot on
  }
  EXPECT_TRUE(power_->screen_on());
}

TEST_F(PowerManagerTest, WithoutTheKeyNothingIsLoggedAndTheScreenStaysOn) {
  start();
  EXPECT_EQ(power_->timeouts(), (SuspendTimeouts{0, 0}));
  EXPECT_TRUE(device_->log().since(0).empty());
  advance_s(24 * 3600);
  EXPECT_TRUE(power_->screen_on());
}

TEST_F(PowerManagerTest, PulseOrSetReloadsAndLogs) {
  set_timeouts(180, 300);
  start();
  set_timeouts(60, 0);
  signal_reload(true);
  EXPECT_EQ(power_->timeouts(), (SuspendTimeouts{60, 0}));
  EXPECT_EQ(log_count("power manager: timeouts battery=60 ac=0"), 1);

  set_timeouts(600, 120);
  signal_reload(false);
  EXPECT_EQ(power_->timeouts(), (SuspendTimeouts{600, 120}));
  EXPECT_EQ(log_count("power manager: timeouts battery=600 ac=120"), 1);

  // The key gone: both never.
  ASSERT_EQ(device_->registry().delete_key(kLocalMachine, kTimeoutsKey), 0);
  signal_reload(true);
  EXPECT_EQ(power_->timeouts(), (SuspendTimeouts{0, 0}));
  EXPECT_EQ(log_count("power manager: timeouts battery=0 ac=0"), 1);
}

TEST_F(PowerManagerTest, ScreenGoesOffAfterTheTimeoutOfThePowerSource) {
  struct Case {
    const char* name;
    uint32_t battery, ac;
    bool external;
    uint64_t off_after_s;  // 0: stays on
  } cases[] = {
      {"battery", 180, 300, false, 180},
      {"external", 180, 300, true, 300},
      {"external never", 180, 0, true, 0},
      {"battery never", 0, 300, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    set_external_power(c.external);
    set_timeouts(c.battery, c.ac);
    start();
    if (c.off_after_s == 0) {
      advance_s(3600);
      EXPECT_TRUE(power_->screen_on());
      EXPECT_EQ(power_->screen_changes(), 0u);
    } else {
      device_->clock().advance(c.off_after_s * kSecond - 1);
      EXPECT_TRUE(power_->screen_on());
      device_->clock().advance(1);
      EXPECT_FALSE(power_->screen_on());
      EXPECT_EQ(power_->screen_changes(), 1u);
      EXPECT_EQ(log_count("power manager: screen off"), 1);
    }
    power_.reset();
  }
}

TEST_F(PowerManagerTest, ChangeOfSourceAppliesTheOtherTimeout) {
  set_external_power(true);
  set_timeouts(180, 300);
  start();
  advance_s(200);
  EXPECT_TRUE(power_->screen_on());
  set_external_power(false);  // past the battery timeout already: off at once
  advance_s(0);
  EXPECT_FALSE(power_->screen_on());
  // Back on external power after input: the longer timeout counts from that input.
  EXPECT_TRUE(power_->user_input());
  set_external_power(true);
  advance_s(299);
  EXPECT_TRUE(power_->screen_on());
  advance_s(1);
  EXPECT_FALSE(power_->screen_on());
}

TEST_F(PowerManagerTest, InputTurnsTheScreenOnAndRestartsTheCount) {
  set_timeouts(180, 300);
  start();
  advance_s(100);
  EXPECT_FALSE(power_->user_input());  // screen on: the input goes on to the program
  advance_s(179);
  EXPECT_TRUE(power_->screen_on());
  advance_s(1);
  ASSERT_FALSE(power_->screen_on());

  advance_s(1000);
  EXPECT_TRUE(power_->user_input());  // consumed: it only woke the screen
  EXPECT_TRUE(power_->screen_on());
  EXPECT_FALSE(power_->user_input());
  EXPECT_EQ(log_count("power manager: screen on"), 1);
  advance_s(179);
  EXPECT_TRUE(power_->screen_on());
  advance_s(1);
  EXPECT_FALSE(power_->screen_on());
  EXPECT_EQ(power_->screen_changes(), 3u);
}

TEST_F(PowerManagerTest, PowerKeyTurnsTheScreenOffAndOnAndRestartsTheCount) {
  set_timeouts(180, 0);
  start();
  advance_s(100);
  EXPECT_FALSE(power_->power_key());
  EXPECT_FALSE(power_->screen_on());
  advance_s(1000);  // off stays off, whatever the timeouts
  EXPECT_FALSE(power_->screen_on());
  EXPECT_TRUE(power_->power_key());
  EXPECT_FALSE(power_->user_input());  // on: input goes on to the program
  advance_s(179);
  EXPECT_TRUE(power_->screen_on());
  advance_s(1);
  EXPECT_FALSE(power_->screen_on());  // the count ran from the last press
  EXPECT_TRUE(power_->user_input());  // any input wakes a screen the key turned off, too
  EXPECT_EQ(log_count("power manager: screen off"), 2);
  EXPECT_EQ(power_->screen_changes(), 4u);
}

TEST_F(PowerManagerTest, ReloadRestartsTheCount) {
  set_timeouts(180, 300);
  start();
  advance_s(150);
  signal_reload(true);
  advance_s(179);
  EXPECT_TRUE(power_->screen_on());
  advance_s(1);
  EXPECT_FALSE(power_->screen_on());
}

TEST(PowerManagerBoot, TheDeviceStartsItWhenAsked) {
  BootOptions options;
  options.virtual_clock = true;
  EXPECT_EQ(boot_private(options).power_manager(), nullptr);
  EXPECT_TRUE(BootOptions::from_environment().power_manager);
  options.power_manager = true;
  Device& device = boot_private(options);
  ASSERT_NE(device.power_manager(), nullptr);
  EXPECT_TRUE(device.power_manager()->screen_on());
  EXPECT_TRUE(device.objects().open_event(kReloadTimeoutsEvent));
  boot_private(options);  // the old device's manager stops with it
}

TEST_F(PowerManagerTest, TheBacklightDimsAfterItsTimeoutAndInputBringsItBack) {
  set_timeouts(120, 0);
  set_backlight("\"BatteryTimeout\"=dword:0000001e\n\"ACTimeout\"=dword:0000003c\n"
                "\"BatteryBrightness\"=dword:00000006\n\"ACBrightness\"=dword:00000009\n");
  start();
  EXPECT_EQ(power_->backlight_settings(), (BacklightSettings{30, 60, 6, 9}));
  EXPECT_EQ(log_count("power manager: backlight battery=30/6 ac=60/9"), 1);
  EXPECT_EQ(power_->backlight(), (Backlight{true, false, 6}));
  advance_s(29);
  EXPECT_FALSE(power_->backlight().dimmed);
  uint64_t changes = power_->screen_changes();
  advance_s(1);
  EXPECT_EQ(power_->backlight(), (Backlight{true, true, 0}));
  EXPECT_EQ(power_->screen_changes(), changes + 1);
  EXPECT_EQ(log_count("power manager: backlight dimmed"), 1);
  // Input while dimmed goes on to the program (the screen is on) and brings the level back.
  EXPECT_FALSE(power_->user_input());
  EXPECT_EQ(power_->backlight(), (Backlight{true, false, 6}));
  EXPECT_EQ(log_count("power manager: backlight on"), 1);
  // Dimmed again, then off at the suspend timeout, counted from the last input.
  advance_s(30);
  EXPECT_TRUE(power_->backlight().dimmed);
  advance_s(89);
  EXPECT_TRUE(power_->screen_on());
  advance_s(1);
  EXPECT_EQ(power_->backlight(), (Backlight{false, false, 0}));
  EXPECT_TRUE(power_->user_input());  // the tap only turns the screen on, at full level
  EXPECT_EQ(power_->backlight(), (Backlight{true, false, 6}));
  // On external power its own timeout and level apply.
  set_external_power(true);
  device_->clock().advance(0);
  EXPECT_EQ(power_->backlight().level, 9u);
  advance_s(59);
  EXPECT_FALSE(power_->backlight().dimmed);
  advance_s(1);
  EXPECT_TRUE(power_->backlight().dimmed);
}

TEST_F(PowerManagerTest, TheChangeEventReloadsTheBacklightSettings) {
  start();
  EXPECT_EQ(power_->backlight_settings(), BacklightSettings{});  // no key: never dims, brightest
  EXPECT_EQ(log_count("power manager: backlight battery=0/10 ac=0/10"), 0);
  advance_s(24 * 3600);
  EXPECT_EQ(power_->backlight(), (Backlight{true, false, kBrightestLevel}));
  // Values of the wrong size keep their defaults; a level above the brightest is the brightest.
  set_backlight("\"BatteryTimeout\"=dword:0000000a\n\"ACTimeout\"=hex:01,02\n\"BatteryBrightness\"=dword:00000063\n"
                "\"ACBrightness\"=\"bright\"\n");
  signal_backlight_change();
  EXPECT_EQ(power_->backlight_settings(), (BacklightSettings{10, 0, kBrightestLevel, kBrightestLevel}));
  EXPECT_EQ(log_count("power manager: backlight battery=10/10 ac=0/10"), 1);
  advance_s(10);  // the reload restarted the count
  EXPECT_TRUE(power_->backlight().dimmed);
  set_backlight("\"BatteryTimeout\"=dword:00000000\n\"BatteryBrightness\"=dword:00000002\n");
  signal_backlight_change();  // a reload while dimmed brings the new level at once
  EXPECT_EQ(power_->backlight(), (Backlight{true, false, 2}));
  EXPECT_EQ(log_count("power manager: backlight on"), 1);
  advance_s(24 * 3600);
  EXPECT_FALSE(power_->backlight().dimmed);
}

TEST(Brightness, FollowsTheLevelAndNeverHidesALitScreen) {
  struct Case {
    Backlight light;
    int percent;
  } cases[] = {{{true, false, 10}, 100}, {{true, false, 5}, 65}, {{true, false, 0}, 30},
               {{true, true, 0}, 30},    {{true, true, 10}, 30}, {{false, false, 0}, 0},
               {{true, false, 99}, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(brightness_percent(c.light), c.percent) << c.light.on << c.light.dimmed << c.light.level;
}

}  // namespace
}  // namespace ce::device
