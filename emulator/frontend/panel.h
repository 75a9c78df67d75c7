// The device panel beside the emulated screen: what a person does to the handset's hardware
// (external power, battery level, charging, the backpack battery, turning the screen) and the
// keys that do it.
#pragma once

#include <string>
#include <vector>

namespace ce::device {
class Drivers;
}

namespace ce::frontend {

enum class PanelAction { ExternalPower, BatteryUp, BatteryDown, Charging, Backpack, Rotate, Screenshot };

struct PanelButton {
  PanelAction action;
  const char* label;
  const char* key;   // the keyboard shortcut, as --help lists it
  char key_code;     // its key: a lower-case letter or a symbol
};

// Every button of the panel, in the order it shows them.
const std::vector<PanelButton>& panel_buttons();

// The desktop window's keys, one line each ("  P          external power on/off"), for --help.
std::string shortcuts_help();

// What the panel's hardware buttons do, on the device's drivers. Rotate is the rotation
// hardware's turn: the stored angle follows and every program is told. Screenshots are the
// front end's own business.
class DevicePanel {
 public:
  explicit DevicePanel(ce::device::Drivers& drivers) : drivers_(drivers) {}
  // Applies an action; returns a line saying what changed ("external power on").
  std::string apply(PanelAction action);
  // One line of state: "AC off  battery 80%  backpack none  0°".
  std::string status() const;

 private:
  ce::device::Drivers& drivers_;
};

}  // namespace ce::frontend
