/*
 * Carries out the panel's actions on the device's drivers and describes the result in words. Each
 * action starts from a fresh state() snapshot, so a toggle inverts what the drivers report now;
 * battery and backpack edits are then collected into change records and handed to change_batteries
 * in one call, while failures and rotation go to the drivers directly. DevicePanel keeps nothing
 * of its own beyond the drivers reference, so changes made elsewhere show at the next read.
 */
#include "panel.h"

#include <SDL.h>

#include <algorithm>

#include "device/drivers/battery_model.h"
#include "device/drivers/drivers.h"
#include "hardware_buttons.h"

namespace ce::frontend {

namespace dev = ce::device;

const std::vector<PanelShortcut>& panel_shortcuts() {
  static const std::vector<PanelShortcut> shortcuts{
      {PanelAction::ExternalPower, "P", 'p', "external power (AC) on/off"},
      {PanelAction::Charging, "C", 'c', "charging on/off (only on AC)"},
      {PanelAction::BatteryUp, "+", '+', "battery level up 10 %"},
      {PanelAction::BatteryDown, "-", '-', "battery level down 10 %"},
      {PanelAction::Backpack, "B", 'b', "backpack battery attach/detach"},
      {PanelAction::Rotate, "R", 'r', "rotate the screen by 90 degrees"},
      {PanelAction::Screenshot, "S", 's', "screenshot: ceemu-screenshot-N.png here"},
      {PanelAction::ZoomOne, "1", '1', "zoom 1x"},
      {PanelAction::ZoomTwo, "2", '2', "zoom 2x"},
      {PanelAction::ZoomFit, "0", '0', "zoom to fit the window"},
      {PanelAction::Help, "F12 or ?", SDLK_F12, "show or hide this list of keys"},
      {PanelAction::Typing, "F3", SDLK_F3, "typing: the keyboard types into the handset (F3 again: these keys)"},
  };
  return shortcuts;
}

std::string shortcuts_help() {
  std::string out;
  auto line = [&](const std::string& key, const std::string& what) {
    // Pads the key to 11 columns so the descriptions line up: "F12 or ?" has 8 characters and gets
    // 3 spaces. A key of 11 or more still gets one space, since the unsigned subtraction must not
    // run below zero.
    out += "  " + key + std::string(key.size() < 11 ? 11 - key.size() : 1, ' ') + what + "\n";
  };
  for (const ButtonInfo& b : hardware_buttons()) line(b.key_name, std::string("the ") + b.name + " key");
  for (const PanelShortcut& s : panel_shortcuts()) line(s.key, s.what);
  line("mouse", "the stylus on the screen (click: tap, drag: stroke); the keys on the frame");
  return out;
}

PanelState DevicePanel::state() const {
  PanelState st;
  dev::PowerStatus s = drivers_.power_status();
  dev::BatteryView v = dev::battery_view(s);
  st.ac = v.ac, st.charging = v.charging, st.battery_known = v.known, st.percent = v.percent;
  st.power_fails = drivers_.power_failing();
  dev::BackpackState b = drivers_.backpack();
  st.pack = b.attached, st.pack_fails = b.failing;
  // The record's percent is capped at 100, so a raw value such as 255 shows as 100.
  st.pack_percent = std::min<int>(dev::backpack_field(b.record, dev::kBackpackPercentAt), 100);
  st.pack_charging = b.attached && (dev::backpack_field(b.record, dev::kBackpackFlagsAt) & dev::kBackpackCharging);
  st.angle = drivers_.display_orientation();
  return st;
}

std::string DevicePanel::apply(PanelAction action, int value) {
  PanelState st = state();
  dev::BatteryChange battery;
  dev::BackpackChange pack;
  std::string said;
  switch (action) {
    case PanelAction::ExternalPower:
      battery.ac = !st.ac;
      said = st.ac ? "external power off" : "external power on";
      break;
    case PanelAction::Charging:
      battery.charging = !st.charging;
      said = st.charging ? "charging off" : "charging on";
      break;
    case PanelAction::BatteryUp:
    case PanelAction::BatteryDown:
    case PanelAction::BatteryLevel: {
      // The step starts from the current level and stops at the ends: 95 up gives 100, 5 down
      // gives 0. A BatteryLevel value goes on as given.
      int p = action == PanelAction::BatteryLevel ? value
              : std::clamp(st.percent + (action == PanelAction::BatteryUp ? 10 : -10), 0, 100);
      battery.percent = p;
      said = "battery " + std::to_string(p) + " %";
      break;
    }
    case PanelAction::PowerFails:
      drivers_.set_power_failing(!st.power_fails);
      // st was read before the call, so a true power_fails here means the driver has just been set
      // working again.
      return st.power_fails ? "power driver works again" : "power driver fails";
    case PanelAction::Backpack:
      pack.attached = !st.pack;
      said = st.pack ? "backpack detached" : "backpack attached";
      break;
    case PanelAction::BackpackCharging:
      pack.charging = !st.pack_charging;
      said = st.pack_charging ? "backpack charging off" : "backpack charging on";
      break;
    case PanelAction::BackpackLevel:
      pack.percent = value;
      said = "backpack " + std::to_string(value) + " %";
      break;
    case PanelAction::BackpackFails:
      drivers_.set_backpack_failing(!st.pack_fails);
      return st.pack_fails ? "backpack driver works again" : "backpack driver fails";
    case PanelAction::Rotate: {
      // A quarter turn wraps to upright: 270 + 90 becomes 0.
      int angle = (st.angle + 90) % 360;
      if (drivers_.rotate_display(angle) == dev::DisplayChange::Successful)
        return "screen turned to " + std::to_string(angle) + " degrees";
      return "the display refused to turn";
    }
    // Window actions end here, before change_batteries would be called with two untouched records.
    default:
      return "";
  }
  // Only the fields set above differ from their defaults; a non-empty answer is the reason for a
  // refusal and replaces the prepared line.
  std::string refused = dev::change_batteries(drivers_, battery, pack);
  return refused.empty() ? said : refused;
}

std::string DevicePanel::battery_words() const {
  dev::PowerStatus s = drivers_.power_status();
  dev::BatteryView v = dev::battery_view(s);
  std::string words;
  // The order decides: a missing battery is named before an unknown one, and charging hides the
  // high or low level.
  if (s.battery_flag == dev::kNoBattery) words = v.ac ? "no battery, on AC" : "no battery";
  else if (!v.known) words = v.ac ? "battery state unknown, on AC" : "battery state unknown";
  else if (v.charging) words = "charging from AC, " + std::to_string(v.percent) + " %";
  else {
    // The flag is compared as a whole value, so a combination of bits or any other value is
    // printed as its number.
    std::string level = s.battery_flag == dev::kBatteryHigh       ? "high"
                        : s.battery_flag == dev::kBatteryLow      ? "low"
                        : s.battery_flag == dev::kBatteryCritical ? "critical"
                                                                  : "flag " + std::to_string(s.battery_flag);
    words = std::string(v.ac ? "on AC, " : "on battery, ") + std::to_string(v.percent) + " %, " + level;
  }
  if (drivers_.power_failing()) words = "power driver fails (" + words + ")";
  return words;
}

std::string DevicePanel::backpack_words() const {
  PanelState st = state();
  if (!st.pack) return "no backpack";
  std::string words = "backpack " + std::to_string(st.pack_percent) + " %";
  if (st.pack_charging) words += ", charging";
  if (st.pack_fails) words = "backpack driver fails (" + words + ")";
  return words;
}

}  // namespace ce::frontend
