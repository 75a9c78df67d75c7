// The device panel's actions on the drivers of a private device.
#include "panel.h"

#include <gtest/gtest.h>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/drivers/rotation_angle.h"

namespace ce::frontend {
namespace {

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

TEST_F(PanelTest, PowerAndBatteryButtons) {
  DevicePanel panel(drivers());
  struct Step {
    PanelAction action;
    const char* said;
    uint8_t ac, flag, percent;
  } steps[] = {
      // Charging is the flag 8 alone, as the battery driver reports it; otherwise the level.
      {PanelAction::ExternalPower, "external power on", 1, 8, 80},
      {PanelAction::BatteryUp, "battery 90 %", 1, 8, 90},
      {PanelAction::BatteryUp, "battery 100 %", 1, 8, 100},
      {PanelAction::BatteryUp, "battery 100 %", 1, 8, 100},
      {PanelAction::Charging, "charging off", 1, 1, 100},
      {PanelAction::ExternalPower, "external power off", 0, 1, 100},
      {PanelAction::Charging, "charging on", 0, 8, 100},
      {PanelAction::ExternalPower, "external power on", 1, 1, 100},  // full: not charging
      {PanelAction::Charging, "charging on", 1, 8, 100},
      {PanelAction::ExternalPower, "external power off", 0, 1, 100},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(panel.apply(s.action), s.said);
    ce::device::PowerStatus p = drivers().power_status();
    EXPECT_EQ(p.ac_line_status, s.ac) << s.said;
    EXPECT_EQ(p.battery_flag, s.flag) << s.said;
    EXPECT_EQ(p.battery_life_percent, s.percent) << s.said;
  }
  // Down through the low and critical levels to empty.
  for (int p = 90; p >= 0; p -= 10) panel.apply(PanelAction::BatteryDown);
  EXPECT_EQ(drivers().power_status().battery_life_percent, 0);
  EXPECT_EQ(drivers().power_status().battery_flag, 4);
  panel.apply(PanelAction::BatteryUp);
  EXPECT_EQ(drivers().power_status().battery_flag, 2);
  EXPECT_EQ(panel.status(), "AC off  batt 10%  no pack  0\xC2\xB0");
}

TEST_F(PanelTest, BackpackAndRotation) {
  DevicePanel panel(drivers());
  EXPECT_EQ(panel.apply(PanelAction::Backpack), "backpack attached (70 %)");
  ce::device::BackpackState b = drivers().backpack();
  ASSERT_TRUE(b.attached);
  EXPECT_EQ(b.record, ce::device::make_backpack_record(70, 0x20, 0x40));
  EXPECT_EQ(panel.apply(PanelAction::Backpack), "backpack detached");
  EXPECT_FALSE(drivers().backpack().attached);

  // Rotate is the hardware's turn: the stored angle follows and the listener (the served
  // device's announcement to its processes) hears of each turn, but not of a refused one.
  int told = 0;
  drivers().set_rotation_listener([&] { ++told; });
  EXPECT_EQ(panel.apply(PanelAction::Rotate), "screen turned to 90 degrees");
  EXPECT_EQ(device_->screen().width, 320);
  EXPECT_EQ(device_->screen().height, 240);
  EXPECT_EQ(ce::device::stored_angle(device_->registry()), 90);
  drivers().set_display_refusing(true);
  EXPECT_EQ(panel.apply(PanelAction::Rotate), "the display refused to turn");
  EXPECT_EQ(ce::device::stored_angle(device_->registry()), 90);
  EXPECT_EQ(told, 1);
  drivers().set_display_refusing(false);
  for (int i = 0; i < 3; ++i) panel.apply(PanelAction::Rotate);
  EXPECT_EQ(drivers().display_orientation(), 0);
  EXPECT_EQ(ce::device::stored_angle(device_->registry()), 0);
  EXPECT_EQ(told, 4);
  drivers().set_rotation_listener({});
}

TEST(Panel, HelpListsEveryShortcut) {
  std::string help = shortcuts_help();
  for (const PanelButton& b : panel_buttons()) EXPECT_NE(help.find(std::string("  ") + b.key + " "), std::string::npos) << b.key;
  for (const char* k : {"arrows", "Enter", "Escape", "Tab", "mouse"}) EXPECT_NE(help.find(k), std::string::npos) << k;
}

}  // namespace
}  // namespace ce::frontend
