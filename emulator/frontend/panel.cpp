#include "panel.h"

#include <algorithm>

#include "device/drivers/drivers.h"

namespace ce::frontend {
namespace {

constexpr uint8_t kHigh = 1, kLow = 2, kCritical = 4, kCharging = 8, kNoBattery = 128;
constexpr uint16_t kBackpackValid = 0x0020, kBackpackLiIon = 0x0040;

// The handset's battery driver reports a charging battery as "charging" alone and any other
// as its level, as the battery model does: the flag is one state, never a combination.
uint8_t level_of(uint8_t percent) { return percent < 5 ? kCritical : percent < 20 ? kLow : kHigh; }

uint8_t battery_flag(uint8_t flag, uint8_t percent, bool charging) {
  if (flag == 255 || (flag & kNoBattery)) return flag;
  return charging ? kCharging : level_of(percent);
}

}  // namespace

const std::vector<PanelButton>& panel_buttons() {
  static const std::vector<PanelButton> buttons{
      {PanelAction::ExternalPower, "Power", "P", 'p'},   {PanelAction::BatteryUp, "Batt +", "+", '+'},
      {PanelAction::BatteryDown, "Batt -", "-", '-'},    {PanelAction::Charging, "Charge", "C", 'c'},
      {PanelAction::Backpack, "Pack", "B", 'b'},         {PanelAction::Rotate, "Rotate", "R", 'r'},
      {PanelAction::Screenshot, "Shot", "S", 's'},
  };
  return buttons;
}

std::string shortcuts_help() {
  static const char* const what[] = {"external power on/off", "battery level up 10 %", "battery level down 10 %",
                                     "charging on/off", "backpack battery attach/detach", "rotate the screen by 90 degrees",
                                     "screenshot (ceemu-screenshot-N.png in the current folder)"};
  std::string out;
  const auto& b = panel_buttons();
  for (size_t i = 0; i < b.size(); ++i) {
    std::string key = b[i].key;
    out += "  " + key + std::string(11 - key.size(), ' ') + what[i] + "\n";
  }
  out += "  arrows     the handset's direction keys\n"
         "  Enter      the action key\n"
         "  Escape     escape\n"
         "  Tab        tab\n"
         "  mouse      the stylus (click: tap, drag: stroke)\n";
  return out;
}

std::string DevicePanel::apply(PanelAction action) {
  using ce::device::PowerStatus;
  PowerStatus s = drivers_.power_status();
  switch (action) {
    case PanelAction::ExternalPower:
      s.ac_line_status = s.ac_line_status == 1 ? 0 : 1;
      s.battery_flag = battery_flag(s.battery_flag, s.battery_life_percent,
                                    s.ac_line_status == 1 && s.battery_life_percent < 100);
      drivers_.set_power_status(s);
      return s.ac_line_status == 1 ? "external power on" : "external power off";
    case PanelAction::BatteryUp:
    case PanelAction::BatteryDown: {
      int p = s.battery_life_percent == 255 ? 50 : s.battery_life_percent;
      p = std::clamp(p + (action == PanelAction::BatteryUp ? 10 : -10), 0, 100);
      s.battery_life_percent = uint8_t(p);
      s.battery_flag = battery_flag(s.battery_flag, s.battery_life_percent, s.battery_flag == kCharging);
      drivers_.set_power_status(s);
      return "battery " + std::to_string(p) + " %";
    }
    case PanelAction::Charging:
      s.battery_flag = battery_flag(s.battery_flag, s.battery_life_percent, s.battery_flag != kCharging);
      drivers_.set_power_status(s);
      return s.battery_flag == kCharging ? "charging on" : "charging off";
    case PanelAction::Backpack:
      if (drivers_.backpack().attached) {
        drivers_.detach_backpack();
        return "backpack detached";
      }
      drivers_.attach_backpack(ce::device::make_backpack_record(70, kBackpackValid, kBackpackLiIon));
      return "backpack attached (70 %)";
    case PanelAction::Rotate: {
      int angle = (drivers_.display_orientation() + 90) % 360;
      switch (drivers_.rotate_display(angle)) {
        case ce::device::DisplayChange::Successful: return "screen turned to " + std::to_string(angle) + " degrees";
        default: return "the display refused to turn";
      }
    }
    case PanelAction::Screenshot:
      break;
  }
  return "";
}

std::string DevicePanel::status() const {
  ce::device::PowerStatus s = drivers_.power_status();
  std::string out = s.ac_line_status == 1 ? "AC on" : "AC off";
  out += "  batt " + (s.battery_life_percent == 255 ? std::string("?") : std::to_string(s.battery_life_percent) + "%");
  if (s.battery_flag != 255 && (s.battery_flag & kCharging)) out += " chg";
  ce::device::BackpackState b = drivers_.backpack();
  out += b.attached ? "  pack " + std::to_string(b.record[6] | (b.record[7] << 8)) + "%" : "  no pack";
  out += "  " + std::to_string(drivers_.display_orientation()) + "\xC2\xB0";
  return out;
}

}  // namespace ce::frontend
