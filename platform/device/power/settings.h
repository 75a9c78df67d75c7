// What the power manager reads from the registry: the suspend timeouts (HKLM) and the
// backlight's settings (HKCU), and the brightness the screen shows at.
#pragma once

#include <cstdint>

namespace ce::device {

class Registry;

inline constexpr char16_t kTimeoutsKey[] = u"\\System\\CurrentControlSet\\Control\\Power\\Timeouts";

struct SuspendTimeouts {
  uint32_t battery_seconds = 0;
  uint32_t ac_seconds = 0;
  bool operator==(const SuspendTimeouts&) const = default;
};

// Reads the timeouts from the registry; `found` tells whether the key exists. A value that is
// missing or not four bytes long counts as 0.
SuspendTimeouts read_suspend_timeouts(Registry& registry, bool* found = nullptr);

// HKEY_CURRENT_USER\ControlPanel\Backlight: "BatteryTimeout" and "ACTimeout", seconds without
// input before the backlight dims (0: never), and "BatteryBrightness" and "ACBrightness", the
// level it shows at on each power source, 0 (dimmest) to kBrightestLevel. The control panel's
// Backlight settings write them and then set the event.
inline constexpr char16_t kBacklightKey[] = u"\\ControlPanel\\Backlight";
inline constexpr char kBacklightChangeEvent[] = "BackLightChangeEvent";
inline constexpr uint32_t kBrightestLevel = 10;

struct BacklightSettings {
  uint32_t battery_timeout_seconds = 0;
  uint32_t ac_timeout_seconds = 0;
  uint32_t battery_level = kBrightestLevel;
  uint32_t ac_level = kBrightestLevel;
  bool operator==(const BacklightSettings&) const = default;
};

// A missing value (or one not four bytes long) keeps its default: never dim, full brightness;
// a level above the brightest is the brightest.
BacklightSettings read_backlight_settings(Registry& registry, bool* found = nullptr);

// The backlight as the screen shows it.
struct Backlight {
  bool on = true;       // off: the screen is off
  bool dimmed = false;  // at the lowest level for want of input
  uint32_t level = kBrightestLevel;
  bool operator==(const Backlight&) const = default;
};

// The share of full brightness, in percent, the screen shows at: 0 when off; from 30 at level 0
// to 100 at the brightest, so the dimmest level still shows the screen.
int brightness_percent(const Backlight& backlight);

}  // namespace ce::device
