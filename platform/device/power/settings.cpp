/*
 * Turns registry values into plain structs and a backlight state into a percentage. Both readers
 * open their key, return the struct's defaults if that fails, and otherwise fetch each value
 * through read_dword(), so one bad value does not affect the others.
 */
#include "device/power/settings.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "device/registry/registry.h"

namespace ce::device {
namespace {

constexpr int32_t kSuccess = 0;

// A four-byte value, or `fallback`.
uint32_t read_dword(Registry& registry, KeyId key, std::u16string_view name, uint32_t fallback) {
  uint32_t type = 0;
  std::vector<uint8_t> data;
  // Only the size is checked, not the type: four bytes of any type are accepted.
  if (registry.query_value(key, name, type, data) != kSuccess || data.size() != 4) return fallback;
  uint32_t v = 0;
  std::memcpy(&v, data.data(), 4);
  return v;
}

}  // namespace

SuspendTimeouts read_suspend_timeouts(Registry& registry, bool* found) {
  SuspendTimeouts t;
  KeyId key = 0;
  bool exists = registry.open_key(kLocalMachine, kTimeoutsKey, key) == kSuccess;
  if (found) *found = exists;
  if (!exists) return t;
  t.battery_seconds = read_dword(registry, key, u"BattSuspendTimeout", 0);
  t.ac_seconds = read_dword(registry, key, u"ACSuspendTimeout", 0);
  return t;
}

BacklightSettings read_backlight_settings(Registry& registry, bool* found) {
  BacklightSettings b;
  KeyId key = 0;
  bool exists = registry.open_key(kCurrentUser, kBacklightKey, key) == kSuccess;
  if (found) *found = exists;
  if (!exists) return b;
  b.battery_timeout_seconds = read_dword(registry, key, u"BatteryTimeout", 0);
  b.ac_timeout_seconds = read_dword(registry, key, u"ACTimeout", 0);
  // A stored 99 becomes 10.
  b.battery_level = std::min(read_dword(registry, key, u"BatteryBrightness", kBrightestLevel), kBrightestLevel);
  b.ac_level = std::min(read_dword(registry, key, u"ACBrightness", kBrightestLevel), kBrightestLevel);
  return b;
}

int brightness_percent(const Backlight& backlight) {
  if (!backlight.on) return 0;
  // Dimmed wins over whatever level is passed in, and the clamp keeps the result at 100 or below.
  uint32_t level = backlight.dimmed ? 0 : std::min(backlight.level, kBrightestLevel);
  // Level 5 gives 30 + 5 * 70 / 10 = 65.
  return 30 + int(level * 70 / kBrightestLevel);
}

}  // namespace ce::device
