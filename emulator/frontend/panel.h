// The device panel beside the handset: what a person does to the handset's hardware (external
// power, the battery's level and charging, the backpack battery, drivers that fail, turning the
// screen) and to the window (screenshot, zoom, help), with the keys that do it. The battery
// rules are the device's (battery_model.h): the panel and `cectl battery` keep the records alike.
#pragma once

#include <string>
#include <vector>

namespace ce::device {
class Drivers;
}

namespace ce::frontend {

enum class PanelAction {
  ExternalPower, Charging, BatteryUp, BatteryDown, BatteryLevel, PowerFails,
  Backpack, BackpackCharging, BackpackLevel, BackpackFails,
  Rotate, Screenshot, ZoomOne, ZoomTwo, ZoomFit, Help, Typing,
};

struct PanelShortcut {
  PanelAction action;
  const char* key;  // as --help lists it
  int key_code;     // its SDL key code
  const char* what;
};

// The panel's keyboard shortcuts.
const std::vector<PanelShortcut>& panel_shortcuts();

// The desktop window's keys (hardware buttons, then the panel's), one line each, for --help.
std::string shortcuts_help();

// What the panel shows of the device.
struct PanelState {
  bool ac = false, charging = false, battery_known = false, power_fails = false;
  int percent = 0;
  bool pack = false, pack_charging = false, pack_fails = false;
  int pack_percent = 0;
  int angle = 0;
};

// The panel's hardware actions, on the device's drivers. Rotate is the rotation hardware's turn:
// the stored angle follows and every program is told. Screenshots, zoom and help are the
// window's own business (apply() returns "" for them).
class DevicePanel {
 public:
  explicit DevicePanel(ce::device::Drivers& drivers) : drivers_(drivers) {}
  // Applies an action (`value`: the level for BatteryLevel and BackpackLevel); returns a line
  // saying what changed ("external power on") or why nothing did.
  std::string apply(PanelAction action, int value = 0);
  PanelState state() const;
  // The main battery in words: "on battery, 80 %, high", "charging from AC, 45 %".
  std::string battery_words() const;
  // The backpack battery in words: "no backpack", "backpack 70 %, charging".
  std::string backpack_words() const;

 private:
  ce::device::Drivers& drivers_;
};

}  // namespace ce::frontend
