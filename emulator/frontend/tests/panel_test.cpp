// The device panel's actions on the drivers of a private device, its state in words, and its
// view: every control at both scales keeps its label clear of its border.
#include "panel.h"

#include <gtest/gtest.h>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/drivers/rotation_angle.h"
#include "hardware_buttons.h"
#include "panel_view.h"

namespace ce::frontend {
namespace {

// Each test runs against a device of its own, booted in SetUp on a virtual clock. device_ is null
// until then, so drivers() may be used from the test body on. The fixture keeps only the address
// of the device that boot_private returns and does not delete it.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::device::BootOptions options;
    options.virtual_clock = true;
    device_ = &ce::device::boot_private(options);
  }
  ce::device::Drivers& drivers() { return device_->drivers(); }
  ce::device::Device* device_ = nullptr;
};

// A refused action must return its reason and change nothing: the first row asks for charging
// without external power and still expects AC 0, flag 1 and 80 %.
TEST_F(PanelTest, BatteryControlsFollowTheDevicesRules) {
  DevicePanel panel(drivers());
  EXPECT_EQ(panel.battery_words(), "on battery, 80 %, high");
  // The rows run in order on one panel, so each starts from what the row before left, and moving
  // one changes those after it. Only BatteryLevel rows carry a meaningful value. BatteryDown takes
  // 10 off and stops at 0: 19 gives 9, but 4 gives 0. BatteryUp stops at 100. The expected flag is
  // 8 while charging, otherwise 1, 2 or 4 for high, low and critical.
  struct Step {
    PanelAction action;
    int value;
    const char* said;
    uint8_t ac, flag, percent;
    const char* words;
  } steps[] = {
      // Charging needs external power; plugging in charges a battery that is not full.
      {PanelAction::Charging, 0, "the battery charges only on external power (AC off)", 0, 1, 80, "on battery, 80 %, high"},
      {PanelAction::ExternalPower, 0, "external power on", 1, 8, 80, "charging from AC, 80 %"},
      {PanelAction::BatteryLevel, 45, "battery 45 %", 1, 8, 45, "charging from AC, 45 %"},
      {PanelAction::Charging, 0, "charging off", 1, 1, 45, "on AC, 45 %, high"},
      {PanelAction::ExternalPower, 0, "external power off", 0, 1, 45, "on battery, 45 %, high"},
      {PanelAction::BatteryLevel, 19, "battery 19 %", 0, 2, 19, "on battery, 19 %, low"},
      {PanelAction::BatteryDown, 0, "battery 9 %", 0, 2, 9, "on battery, 9 %, low"},
      {PanelAction::BatteryLevel, 4, "battery 4 %", 0, 4, 4, "on battery, 4 %, critical"},
      {PanelAction::BatteryDown, 0, "battery 0 %", 0, 4, 0, "on battery, 0 %, critical"},
      {PanelAction::BatteryLevel, 100, "battery 100 %", 0, 1, 100, "on battery, 100 %, high"},
      {PanelAction::ExternalPower, 0, "external power on", 1, 1, 100, "on AC, 100 %, high"},  // full: no charging
      {PanelAction::Charging, 0, "a full battery does not charge", 1, 1, 100, "on AC, 100 %, high"},
      {PanelAction::BatteryUp, 0, "battery 100 %", 1, 1, 100, "on AC, 100 %, high"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.said);
    EXPECT_EQ(panel.apply(s.action, s.value), s.said);
    ce::device::PowerStatus p = drivers().power_status();
    EXPECT_EQ(p.ac_line_status, s.ac);
    EXPECT_EQ(p.battery_flag, s.flag);
    EXPECT_EQ(p.battery_life_percent, s.percent);
    EXPECT_EQ(panel.battery_words(), s.words);
  }
  // PowerFails is a switch: the first press makes reads of the power status fail, the second
  // restores them. The words keep the last state in brackets meanwhile, so the failure does not
  // lose the battery's level.
  EXPECT_EQ(panel.apply(PanelAction::PowerFails), "power driver fails");
  EXPECT_FALSE(drivers().read_power_status());
  EXPECT_EQ(panel.battery_words(), "power driver fails (on AC, 100 %, high)");
  EXPECT_EQ(panel.apply(PanelAction::PowerFails), "power driver works again");
  EXPECT_TRUE(drivers().read_power_status());
}

TEST_F(PanelTest, BackpackLevelChargingAndFailingDriver) {
  DevicePanel panel(drivers());
  EXPECT_EQ(panel.backpack_words(), "no backpack");
  EXPECT_EQ(panel.apply(PanelAction::Backpack), "backpack attached");
  // A newly attached pack starts at 70 %. Further down, charging at 35 % changes the second
  // argument from 0x20 to 0x21, so comparing whole records checks the level and the charging state
  // together.
  EXPECT_EQ(drivers().backpack().record, ce::device::make_backpack_record(70, 0x20, 0x40));
  EXPECT_EQ(panel.apply(PanelAction::BackpackCharging), "the backpack charges only on external power (AC off)");
  panel.apply(PanelAction::ExternalPower);
  EXPECT_EQ(panel.apply(PanelAction::BackpackCharging), "backpack charging on");
  EXPECT_EQ(panel.apply(PanelAction::BackpackLevel, 35), "backpack 35 %");
  EXPECT_EQ(drivers().backpack().record, ce::device::make_backpack_record(35, 0x21, 0x40));
  EXPECT_EQ(panel.backpack_words(), "backpack 35 %, charging");
  panel.apply(PanelAction::ExternalPower);  // unplugged: the pack stops charging too
  EXPECT_EQ(panel.backpack_words(), "backpack 35 %");
  EXPECT_EQ(panel.apply(PanelAction::BackpackFails), "backpack driver fails");
  EXPECT_TRUE(drivers().backpack().failing);
  EXPECT_EQ(panel.backpack_words(), "backpack driver fails (backpack 35 %)");
  // The same action that attached the pack detaches it, and it must do so even while the backpack
  // driver is still set to fail.
  EXPECT_EQ(panel.apply(PanelAction::Backpack), "backpack detached");
  EXPECT_FALSE(drivers().backpack().attached);
}

TEST_F(PanelTest, RotateIsTheHardwaresTurn) {
  DevicePanel panel(drivers());
  // The stored angle follows and the listener (the served device's announcement to its
  // processes) hears of each turn, but not of a refused one.
  int told = 0;
  // The listener holds a reference to the local counter, so it has to be cleared before the test
  // returns.
  drivers().set_rotation_listener([&] { ++told; });
  EXPECT_EQ(panel.apply(PanelAction::Rotate), "screen turned to 90 degrees");
  EXPECT_EQ(device_->screen().width, 320);
  EXPECT_EQ(device_->screen().height, 240);
  EXPECT_EQ(ce::device::stored_angle(device_->registry()), 90);
  // The refused turn must leave both the stored angle at 90 and the counter at 1.
  drivers().set_display_refusing(true);
  EXPECT_EQ(panel.apply(PanelAction::Rotate), "the display refused to turn");
  EXPECT_EQ(ce::device::stored_angle(device_->registry()), 90);
  EXPECT_EQ(told, 1);
  drivers().set_display_refusing(false);
  // Three more turns go from 90 through 180 and 270 back to 0, which brings the count from 1 to 4.
  for (int i = 0; i < 3; ++i) panel.apply(PanelAction::Rotate);
  EXPECT_EQ(drivers().display_orientation(), 0);
  EXPECT_EQ(told, 4);
  drivers().set_rotation_listener({});
}

TEST_F(PanelTest, LabelsKeepClearOfTheirBordersAtBothScales) {
  DevicePanel panel(drivers());
  // The view is drawn for an attached backpack and a battery on external power rather than for the
  // state after boot.
  panel.apply(PanelAction::Backpack);
  panel.apply(PanelAction::ExternalPower);
  for (int scale : {1, 2}) {
    PanelView view(scale);
    ce::screen::Frame f;
    view.draw(f, panel.state(), panel.battery_words(), panel.backpack_words(),
              "the backpack charges only on external power (AC off)", Zoom::One);
    EXPECT_EQ(f.width, 224 * scale);
    for (const PanelControl& c : view.controls()) {
      if (c.label.empty()) continue;
      SCOPED_TRACE(c.label + " at " + std::to_string(scale));
      // An empty text rectangle could meet the margins below without showing a label, so its width
      // is checked first.
      EXPECT_GT(c.text.width(), 0);
      EXPECT_FALSE(c.cut);
      bool framed = c.kind == PanelControl::Kind::Toggle || c.kind == PanelControl::Kind::Button;
      // Toggles and buttons need 2 * scale for the edge plus one more scale at the left and right:
      // 3 pixels at scale 1, 6 at scale 2. Above and below, one scale is enough. Other labels only
      // have to stay inside their box.
      int margin = framed ? 2 * scale : 0;  // past the button's edge
      EXPECT_GE(c.text.left - c.box.left, margin + (framed ? scale : 0));
      EXPECT_GE(c.box.right - c.text.right, margin + (framed ? scale : 0));
      EXPECT_GE(c.text.top - c.box.top, framed ? scale : 0);
      EXPECT_GE(c.box.bottom - c.text.bottom, framed ? scale : 0);
      EXPECT_LE(c.box.right, f.width);
    }
    // A click on a slider sets the level under it.
    ce::screen::Rect slider = view.box(PanelAction::BatteryLevel);
    // The two ends of the slider must reach the two ends of the range: its first column gives 0
    // and its last, right - 1, gives 100, because right itself is already outside.
    auto hit = view.hit(slider.left, slider.top + 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->action, PanelAction::BatteryLevel);
    EXPECT_EQ(hit->value, 0);
    EXPECT_EQ(view.hit(slider.right - 1, slider.top + 1)->value, 100);
  }
}

TEST(Panel, HelpListsEveryKey) {
  std::string help = shortcuts_help();
  // The key is looked for with two spaces before it and one after, so that a short name is not
  // found inside a longer one: "F1" would not match "F10".
  for (const ButtonInfo& b : hardware_buttons()) EXPECT_NE(help.find(std::string("  ") + b.key_name + " "), std::string::npos) << b.key_name;
  for (const PanelShortcut& s : panel_shortcuts()) EXPECT_NE(help.find(std::string("  ") + s.key + " "), std::string::npos) << s.key;
  EXPECT_NE(help.find("mouse"), std::string::npos);
}

}  // namespace
}  // namespace ce::frontend
