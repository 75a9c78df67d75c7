// The wall-clock time and the time zone, from the device's real-time clock, and the
// conversions between SYSTEMTIME and FILETIME (100-nanosecond units since 1601-01-01).
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "device/drivers/calendar.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/drivers/drivers.h"

namespace {

using ce::device::CivilTime;

// Fetched anew by each call, so nothing here holds on to a device.
ce::device::Drivers& drivers() { return ce::device::current().drivers(); }

// Filled by position: the weekday sits between the month and the day, so the order must follow
// CivilTime's members.
CivilTime civil_of(const SYSTEMTIME& s) {
  return CivilTime{s.wYear, s.wMonth, s.wDayOfWeek, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds};
}

// The milliseconds count from 1601-01-01, as FILETIME does, which is why the conversions below
// only scale by 10000 and add no offset.
SYSTEMTIME system_time_of(int64_t ms) {
  CivilTime t = ce::device::to_civil(ms);
  return SYSTEMTIME{WORD(t.year), WORD(t.month), WORD(t.day_of_week), WORD(t.day),
                    WORD(t.hour), WORD(t.minute), WORD(t.second), WORD(t.millisecond)};
}

// FILETIME values up to the last one that SYSTEMTIME can say (30827-12-31).
constexpr uint64_t kFileTimeLimit = 0x7FFFFFFFFFFFFFFFull;

// The high half is widened before the shift, or its bits would be lost: high 1 and low 0 make
// 4294967296 ticks.
uint64_t ticks_of(const FILETIME& f) { return (uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; }
FILETIME file_time_of(uint64_t ticks) { return FILETIME{DWORD(ticks), DWORD(ticks >> 32)}; }

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Keeps at most 31 UTF-16 units and ends them with a zero; a longer name is cut. Units after the
// zero are left as the caller had them.
void copy_name(WCHAR (&out)[32], const std::string& name) {
  std::u16string wide = ce::to_utf16(name);
  size_t n = std::min<size_t>(wide.size(), 31);
  std::memcpy(out, wide.data(), n * sizeof(WCHAR));
  out[n] = 0;
}

// Stops at the first zero or after 32 units, so a name that fills the array with no terminator is
// read whole and no further.
std::string name_of(const WCHAR (&in)[32]) {
  size_t n = 0;
  while (n < 32 && in[n]) ++n;
  return ce::to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(in), n));
}

// The array keeps SYSTEMTIME's member order, so index 1 is the month, which GetTimeZoneInformation
// tests.
std::array<uint16_t, 8> date_of(const SYSTEMTIME& s) {
  return {s.wYear, s.wMonth, s.wDayOfWeek, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds};
}

SYSTEMTIME system_time_of(const std::array<uint16_t, 8>& d) {
  return SYSTEMTIME{d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
}

}  // namespace

extern "C" {

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime) *lpSystemTime = system_time_of(drivers().system_time_ms());
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return;
  // Read once, so that the bias and the time belong to the same instant. The bias is UTC minus
  // local time in minutes: with 300, 12:00 UTC becomes 07:00.
  const int64_t utc = drivers().system_time_ms();
  *lpSystemTime = system_time_of(utc - int64_t(ce::device::bias_at(drivers().time_zone(), utc)) * 60000);
}

BOOL WINAPI SetSystemTime(const SYSTEMTIME* lpSystemTime) {
  // A null pointer and a date that to_ms refuses both end up as an empty optional, so one check
  // covers them.
  std::optional<int64_t> ms = lpSystemTime ? ce::device::to_ms(civil_of(*lpSystemTime)) : std::nullopt;
  if (!ms) return fail(ERROR_INVALID_PARAMETER);
  return drivers().set_system_time_ms(*ms) ? TRUE : fail(ERROR_GEN_FAILURE);
}

// The local time becomes UTC with the bias in force at that moment: that of standard time
// first, then daylight time's when the moment falls in it.
BOOL WINAPI SetLocalTime(const SYSTEMTIME* lpSystemTime) {
  std::optional<int64_t> local = lpSystemTime ? ce::device::to_ms(civil_of(*lpSystemTime)) : std::nullopt;
  if (!local) return fail(ERROR_INVALID_PARAMETER);
  const ce::device::TimeZone zone = drivers().time_zone();
  // With bias 300, standard bias 0 and daylight bias -60, local 12:00 is first taken as 17:00 UTC;
  // if that moment is in daylight time, the next line makes it 16:00 UTC.
  int64_t utc = *local + int64_t(zone.bias + zone.standard_bias) * 60000;
  if (ce::device::in_daylight(zone, utc)) utc = *local + int64_t(zone.bias + zone.daylight_bias) * 60000;
  return drivers().set_system_time_ms(utc) ? TRUE : fail(ERROR_GEN_FAILURE);
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  std::optional<int64_t> ms = lpSystemTime ? ce::device::to_ms(civil_of(*lpSystemTime)) : std::nullopt;
  // Checked before anything is written, so the caller's FILETIME is unchanged on failure.
  if (!ms || !lpFileTime) return fail(ERROR_INVALID_PARAMETER);
  *lpFileTime = file_time_of(uint64_t(*ms) * 10000);
  return TRUE;
}

// The ticks below a millisecond are dropped, as SYSTEMTIME has no room for them.
BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  // The limit refuses values with the top bit set, which keeps the tick count within the signed
  // 64-bit range.
  if (!lpFileTime || !lpSystemTime || ticks_of(*lpFileTime) > kFileTimeLimit) return fail(ERROR_INVALID_PARAMETER);
  const int64_t ms = int64_t(ticks_of(*lpFileTime) / 10000);
  // The tick limit alone reaches into the year 30828, so the year needs a check of its own.
  if (ce::device::to_civil(ms).year > 30827) return fail(ERROR_INVALID_PARAMETER);
  *lpSystemTime = system_time_of(ms);
  return TRUE;
}

// Both directions apply the bias in force now, daylight time or not, as the platform does.
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  if (!lpFileTime || !lpLocalFileTime) return fail(ERROR_INVALID_PARAMETER);
  const int64_t bias = ce::device::bias_at(drivers().time_zone(), drivers().system_time_ms());
  // One minute is 600000000 ticks, so a bias of 300 takes off 180000000000 ticks, which is five
  // hours.
  const int64_t ticks = int64_t(ticks_of(*lpFileTime)) - bias * 600000000;
  // With a positive bias, a time in the first hours of 1601 would fall before the epoch; it is
  // refused rather than wrapped to a huge unsigned value.
  if (ticks < 0 || uint64_t(ticks) > kFileTimeLimit) return fail(ERROR_INVALID_PARAMETER);
  *lpLocalFileTime = file_time_of(uint64_t(ticks));
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  if (!lpFileTime || !lpLocalFileTime) return fail(ERROR_INVALID_PARAMETER);
  const int64_t bias = ce::device::bias_at(drivers().time_zone(), drivers().system_time_ms());
  // The sign is the opposite of FileTimeToLocalFileTime's, so a round trip gives the same ticks
  // back as long as the bias in force does not change in between.
  const int64_t ticks = int64_t(ticks_of(*lpLocalFileTime)) + bias * 600000000;
  if (ticks < 0 || uint64_t(ticks) > kFileTimeLimit) return fail(ERROR_INVALID_PARAMETER);
  *lpFileTime = file_time_of(uint64_t(ticks));
  return TRUE;
}

// Both pointers must be valid. The values are compared rather than subtracted, because a 64-bit
// difference would not fit in a LONG.
LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
  const uint64_t a = ticks_of(*lpFileTime1), b = ticks_of(*lpFileTime2);
  return a < b ? -1 : a > b ? 1 : 0;
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
  if (!lpTimeZoneInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  const ce::device::TimeZone z = drivers().time_zone();
  TIME_ZONE_INFORMATION& t = *lpTimeZoneInformation;
  // Clears the whole structure first, since copy_name does not write the part of a name array
  // behind the terminator.
  t = TIME_ZONE_INFORMATION{};
  t.Bias = z.bias;
  copy_name(t.StandardName, z.standard_name);
  t.StandardDate = system_time_of(z.standard_date);
  t.StandardBias = z.standard_bias;
  copy_name(t.DaylightName, z.daylight_name);
  t.DaylightDate = system_time_of(z.daylight_date);
  t.DaylightBias = z.daylight_bias;
  // Month 0 in the daylight date marks a zone without daylight time. This is not a failure: the
  // structure is already filled in.
  if (z.daylight_date[1] == 0) return TIME_ZONE_ID_UNKNOWN;
  return ce::device::in_daylight(z, drivers().system_time_ms()) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

// The zone is built whole and checked before the drivers get it, so a refused one leaves the
// current zone in place.
BOOL WINAPI SetTimeZoneInformation(const TIME_ZONE_INFORMATION* lpTimeZoneInformation) {
  if (!lpTimeZoneInformation) return fail(ERROR_INVALID_PARAMETER);
  const TIME_ZONE_INFORMATION& t = *lpTimeZoneInformation;
  ce::device::TimeZone z;
  z.bias = t.Bias;
  z.standard_name = name_of(t.StandardName);
  z.standard_date = date_of(t.StandardDate);
  z.standard_bias = t.StandardBias;
  z.daylight_name = name_of(t.DaylightName);
  z.daylight_date = date_of(t.DaylightDate);
  z.daylight_bias = t.DaylightBias;
  // zone_problem answers with a text, and an empty one means that the zone is accepted.
  if (!ce::device::zone_problem(z).empty()) return fail(ERROR_INVALID_PARAMETER);
  return drivers().set_time_zone(z) ? TRUE : fail(ERROR_GEN_FAILURE);
}

}  // extern "C"
