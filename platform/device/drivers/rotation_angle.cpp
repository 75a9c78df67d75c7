/*
 * Reads and writes the display angle in the registry and applies it when the device starts.
 * start_orientation() reads the stored angle, lets a given one take precedence, turns the display
 * if needed, and writes the angle back only when the display stands at it. It needs the device's
 * registry, log and drivers to be ready.
 */
#include "device/drivers/rotation_angle.h"

#include <cstring>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"
#include "winerror.h"
#include "winreg.h"

namespace ce::device {

std::optional<int> stored_angle(Registry& registry, std::string* problem) {
  KeyId key = 0;
  if (registry.open_key(kLocalMachine, kRotationKey, key) != ERROR_SUCCESS) return std::nullopt;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  if (registry.query_value(key, kAngleValue, type, data) != ERROR_SUCCESS) return std::nullopt;
  auto say = [&](const std::string& what) {
    if (problem) *problem = "HKLM\\SYSTEM\\GDI\\ROTATION \"Angle\" " + what;
    return std::nullopt;
  };
  // Type and size are both checked before the copy below, which reads four bytes.
  if (type != REG_DWORD || data.size() != 4)
    return say("is not a DWORD (type " + std::to_string(type) + ", " + std::to_string(data.size()) + " bytes)");
  uint32_t v = 0;
  std::memcpy(&v, data.data(), 4);
  if (v != 0 && v != 90 && v != 180 && v != 270) return say(std::to_string(v) + " is not 0, 90, 180 or 270");
  return int(v);
}

int32_t store_angle(Registry& registry, int degrees) {
  KeyId key = 0;
  bool created = false;
  if (int32_t e = registry.create_key(kLocalMachine, kRotationKey, key, created)) return e;
  uint32_t v = uint32_t(degrees);
  std::vector<uint8_t> data(4);
  std::memcpy(data.data(), &v, 4);
  if (int32_t e = registry.set_value(key, kAngleValue, REG_DWORD, data)) return e;
  return registry.flush(key);
}

void start_orientation(Device& device, std::optional<int> given) {
  std::string problem;
  std::optional<int> stored = stored_angle(device.registry(), &problem);
  if (!problem.empty()) device.log().write("display: " + problem + "; starting upright");
  std::optional<int> angle = given ? given : stored;
  if (!angle) return;
  Drivers& drivers = device.drivers();
  // This call, unlike rotate_display(), runs no rotation listener and stores nothing, so the angle
  // is stored separately below.
  if (drivers.display_orientation() != *angle &&
      drivers.set_display_orientation(*angle) != DisplayChange::Successful) {
    device.log().write("display: cannot start at " + std::to_string(*angle) + " degrees");
    return;
  }
  // An empty stored value also differs, so a given angle replaces a missing or unusable one. With
  // 90 given and 0 stored, 90 is written; without a given angle the two are equal and nothing is
  // written.
  if (stored != angle) {
    if (int32_t e = store_angle(device.registry(), *angle))
      device.log().write("display: cannot store the angle " + std::to_string(*angle) + " (error " + std::to_string(e) + ")");
  }
}

}  // namespace ce::device
