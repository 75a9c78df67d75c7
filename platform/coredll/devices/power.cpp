// The power status calls: the power driver's record in the platform's 56- and 24-byte layouts.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "device/core/device.h"
#include "device/drivers/drivers.h"

namespace {

// Answers both power status calls along one path: a null record is refused, the current device's
// driver is asked, and a successful reading is built into a local long record before anything is
// copied out. The caller's buffer therefore stays untouched when a call fails. The two calls
// differ in how much of the record they copy. A field that to_record doesn't set reaches callers
// as zero.
SYSTEM_POWER_STATUS_EX2 to_record(const ce::device::PowerStatus& s) {
  SYSTEM_POWER_STATUS_EX2 r;
  std::memset(&r, 0, sizeof r);  // the padding too: callers see every byte
  r.ACLineStatus = s.ac_line_status;
  r.BatteryFlag = s.battery_flag;
  r.BatteryLifePercent = s.battery_life_percent;
  r.Reserved1 = s.reserved1;
  r.BatteryLifeTime = s.battery_life_time;
  r.BatteryFullLifeTime = s.battery_full_life_time;
  r.Reserved2 = s.reserved2;
  r.BackupBatteryFlag = s.backup_battery_flag;
  r.BackupBatteryLifePercent = s.backup_battery_life_percent;
  r.Reserved3 = s.reserved3;
  r.BackupBatteryLifeTime = s.backup_battery_life_time;
  r.BackupBatteryFullLifeTime = s.backup_battery_full_life_time;
  r.BatteryVoltage = s.battery_voltage;
  r.BatteryCurrent = s.battery_current;
  r.BatteryAverageCurrent = s.battery_average_current;
  r.BatteryAverageInterval = s.battery_average_interval;
  r.BatterymAHourConsumed = s.battery_mah_consumed;
  r.BatteryTemperature = s.battery_temperature;
  r.BackupBatteryVoltage = s.backup_battery_voltage;
  r.BatteryChemistry = s.battery_chemistry;
  return r;
}

}  // namespace

// The driver's values are always current, so fUpdate asks for nothing more.
extern "C" DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2, DWORD dwLen,
                                                BOOL /*fUpdate*/) {
  if (!pSystemPowerStatusEx2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto status = ce::device::current().drivers().read_power_status();
  if (!status) {
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }
  SYSTEM_POWER_STATUS_EX2 record = to_record(*status);
  // Never more than the record holds: a dwLen of 13 copies 13 bytes, 100 copies 56. A dwLen of 0
  // returns 0 without setting an error.
  DWORD n = std::min<DWORD>(dwLen, sizeof record);
  std::memcpy(pSystemPowerStatusEx2, &record, n);
  return n;
}

extern "C" BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pSystemPowerStatusEx, BOOL /*fUpdate*/) {
  if (!pSystemPowerStatusEx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto status = ce::device::current().drivers().read_power_status();
  if (!status) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  // The short record is the first 24 bytes of the long one.
  static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BackupBatteryFullLifeTime) ==
                offsetof(SYSTEM_POWER_STATUS_EX, BackupBatteryFullLifeTime));
  SYSTEM_POWER_STATUS_EX2 record = to_record(*status);
  // The size is that of the short record, because the caller's buffer ends there; the voltage and
  // the fields after it are left out.
  std::memcpy(pSystemPowerStatusEx, &record, sizeof(SYSTEM_POWER_STATUS_EX));
  return TRUE;
}
