// The power record's fields under the platform's names (ACLineStatus, BatteryFlag, ...), so that
// the control command and tests can read and set any one of them by name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "device/drivers/drivers.h"

namespace ce::device {

struct PowerField {
  std::string_view name;
  uint8_t PowerStatus::*byte = nullptr;    // set for the 8-bit fields
  uint32_t PowerStatus::*dword = nullptr;  // set for the 32-bit fields

  uint32_t get(const PowerStatus& s) const { return byte ? s.*byte : s.*dword; }
  uint32_t max() const { return byte ? 0xFF : 0xFFFFFFFF; }
  // False when the value does not fit the field (the record is left unchanged).
  bool set(PowerStatus& s, uint32_t value) const;
};

// All fields in the order of the record.
std::span<const PowerField> power_fields();
// A field by name, compared without regard to case; nothing for an unknown name.
const PowerField* find_power_field(std::string_view name);

}  // namespace ce::device
