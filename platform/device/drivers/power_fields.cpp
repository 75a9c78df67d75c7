/*
 * Looks up and edits single members of a power record by name, through a constant table that pairs
 * a name with a pointer to member. A caller finds an entry with find_power_field() or walks
 * power_fields(), then uses the entry's get() and set() on a record of its own. The table holds no
 * record data, so it can be shared without a lock.
 */
#include "device/drivers/power_fields.h"

#include "base/ascii.h"

#include <algorithm>
#include <array>

namespace ce::device {
namespace {

// Exactly one of the two member pointers is set; get(), max() and set() take a non-null byte as
// the sign of an 8-bit field.
constexpr PowerField b(std::string_view name, uint8_t PowerStatus::*m) { return {name, m, nullptr}; }
constexpr PowerField d(std::string_view name, uint32_t PowerStatus::*m) { return {name, nullptr, m}; }

constexpr std::array kFields = {
    b("ACLineStatus", &PowerStatus::ac_line_status),
    b("BatteryFlag", &PowerStatus::battery_flag),
    b("BatteryLifePercent", &PowerStatus::battery_life_percent),
    b("Reserved1", &PowerStatus::reserved1),
    d("BatteryLifeTime", &PowerStatus::battery_life_time),
    d("BatteryFullLifeTime", &PowerStatus::battery_full_life_time),
    b("Reserved2", &PowerStatus::reserved2),
    b("BackupBatteryFlag", &PowerStatus::backup_battery_flag),
    b("BackupBatteryLifePercent", &PowerStatus::backup_battery_life_percent),
    b("Reserved3", &PowerStatus::reserved3),
    d("BackupBatteryLifeTime", &PowerStatus::backup_battery_life_time),
    d("BackupBatteryFullLifeTime", &PowerStatus::backup_battery_full_life_time),
    d("BatteryVoltage", &PowerStatus::battery_voltage),
    d("BatteryCurrent", &PowerStatus::battery_current),
    d("BatteryAverageCurrent", &PowerStatus::battery_average_current),
    d("BatteryAverageInterval", &PowerStatus::battery_average_interval),
    d("BatterymAHourConsumed", &PowerStatus::battery_mah_consumed),
    d("BatteryTemperature", &PowerStatus::battery_temperature),
    d("BackupBatteryVoltage", &PowerStatus::backup_battery_voltage),
    b("BatteryChemistry", &PowerStatus::battery_chemistry),
};

bool same_name(std::string_view a, std::string_view b) { return ascii_iequal(a, b); }

}  // namespace

bool PowerField::set(PowerStatus& s, uint32_t value) const {
  // Checked before the cast, which would otherwise cut 300 down to 44 in an 8-bit field.
  if (value > max()) return false;
  if (byte) {
    s.*byte = static_cast<uint8_t>(value);
  } else {
    s.*dword = value;
  }
  return true;
}

std::span<const PowerField> power_fields() { return kFields; }

const PowerField* find_power_field(std::string_view name) {
  auto it = std::find_if(kFields.begin(), kFields.end(), [&](const PowerField& f) { return same_name(f.name, name); });
  // Points into the constant table, so the result stays valid for the whole run and is not to be
  // freed.
  return it == kFields.end() ? nullptr : &*it;
}

}  // namespace ce::device
