/*
 * Looks up the interface language in the registry and remembers it under the device's boot count,
 * so a later call reads the registry again once that count has changed.
 */
#include "coredll/modules/device_language.h"

#include <windows.h>

#include <mutex>

#include "device/core/device.h"

namespace ce::modules {

uint16_t device_language() {
  static std::mutex mutex;
  static uint64_t read_on_boot = 0;
  static uint16_t language = 0x0409;
  const uint64_t boot = ce::device::boot_count();
  {
    std::lock_guard lock(mutex);
    // A count of zero never matches, so nothing is reused before a first boot.
    if (read_on_boot == boot && boot != 0) return language;
  }
  uint16_t found = 0x0409;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"MUI", 0, 0, &key) == ERROR_SUCCESS) {
    DWORD value = 0, type = 0, size = sizeof value;
    // A value of another type, zero or above 0xFFFF leaves the default in place.
    if (RegQueryValueExW(key, L"SysLang", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && value > 0 && value <= 0xFFFF)
      found = static_cast<uint16_t>(value);
    RegCloseKey(key);
  }
  std::lock_guard lock(mutex);
  read_on_boot = ce::device::boot_count();
  language = found;
  return language;
}

}  // namespace ce::modules
