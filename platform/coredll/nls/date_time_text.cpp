// GetDateFormatW and GetTimeFormatW: US English, on the device's local time by default.
#include <windows.h>

#include <cstring>

#include "device/drivers/calendar.h"
#include "coredll/nls/date_time_format.h"
#include "base/utf.h"

namespace {

// Builds the date or time text for a caller's buffer. Each entry point checks the locale and
// buffer, then the flags, then the date or time itself, so a call with several mistakes reports
// the first in that order. A null time is replaced by the local time, a picture is chosen, and the
// pure formatter's text goes out through one shared routine. Failure sets the last error and
// returns 0, a value success cannot give because the count includes the NUL.
int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

bool known_locale(LCID locale) {
  const LCID id = locale & 0xFFFF;  // the sort id above does not change the formats
  return id == LOCALE_NEUTRAL || id == LOCALE_INVARIANT || id == LOCALE_USER_DEFAULT || id == LOCALE_SYSTEM_DEFAULT ||
         id == 0x0409 || id == 0x0009;
}

// The text with its NUL, or its size when the caller has no buffer.
int deliver(const std::u16string& text, LPWSTR out, int capacity) {
  const int needed = int(text.size()) + 1;
  if (capacity == 0) return needed;
  // Nothing is written to a buffer that is too small: "9:07:03 AM" needs 11 units, so a capacity
  // of 5 fails and leaves the buffer as it was.
  if (needed > capacity) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  out[text.size()] = 0;
  return needed;
}

bool check_output(LPWSTR out, int capacity) { return capacity >= 0 && (out || capacity == 0); }

}  // namespace

extern "C" int WINAPI GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat,
                                     LPWSTR lpDateStr, int cchDate) {
  if (!known_locale(Locale) || !check_output(lpDateStr, cchDate)) return fail(ERROR_INVALID_PARAMETER);
  const DWORD kinds = dwFlags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
  if (dwFlags & ~(kinds | DATE_USE_ALT_CALENDAR | LOCALE_NOUSEROVERRIDE)) return fail(ERROR_INVALID_FLAGS);
  // `kinds & (kinds - 1)` clears the lowest set bit, so it is nonzero when two or more kinds are
  // given. A picture excludes both a kind and LOCALE_NOUSEROVERRIDE.
  if ((kinds & (kinds - 1)) || (lpFormat && (kinds || (dwFlags & LOCALE_NOUSEROVERRIDE))))
    return fail(ERROR_INVALID_FLAGS);
  SYSTEMTIME now;
  if (!lpDate) {
    GetLocalTime(&now);
    lpDate = &now;
  }
  // The caller's day of the week and time of day are left out, so wrong values there neither fail
  // the call nor reach the text.
  ce::device::CivilTime day{lpDate->wYear, lpDate->wMonth, 0, lpDate->wDay, 0, 0, 0, 0};
  std::optional<int64_t> ms = ce::device::to_ms(day);
  if (!ms) return fail(ERROR_INVALID_PARAMETER);
  const ce::device::CivilTime c = ce::device::to_civil(*ms);  // the day of the week as the date says
  const ce::nls::DateTimeFields f{c.year, c.month, c.day, c.day_of_week, 0, 0, 0};
  // A picture never arrives here together with a kind, so the order of these tests hides nothing.
  // DATE_SHORTDATE and no kind at all both end at the short date.
  std::u16string_view picture = kinds == DATE_LONGDATE   ? ce::nls::kLongDate
                                : kinds == DATE_YEARMONTH ? ce::nls::kYearMonth
                                : lpFormat                ? ce::view16(lpFormat)
                                                          : ce::nls::kShortDate;
  return deliver(ce::nls::format_date(picture, f), lpDateStr, cchDate);
}

extern "C" int WINAPI GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat,
                                     LPWSTR lpTimeStr, int cchTime) {
  if (!known_locale(Locale) || !check_output(lpTimeStr, cchTime)) return fail(ERROR_INVALID_PARAMETER);
  const DWORD time_flags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;
  if (dwFlags & ~(time_flags | LOCALE_NOUSEROVERRIDE)) return fail(ERROR_INVALID_FLAGS);
  if (lpFormat && (dwFlags & LOCALE_NOUSEROVERRIDE)) return fail(ERROR_INVALID_FLAGS);
  SYSTEMTIME now;
  if (!lpTime) {
    GetLocalTime(&now);
    lpTime = &now;
  }
  if (lpTime->wHour > 23 || lpTime->wMinute > 59 || lpTime->wSecond > 59 || lpTime->wMilliseconds > 999)
    return fail(ERROR_INVALID_PARAMETER);
  ce::nls::DateTimeFields f;
  f.hour = lpTime->wHour;
  f.minute = lpTime->wMinute;
  f.second = lpTime->wSecond;
  std::u16string_view picture = lpFormat ? ce::view16(lpFormat) : ce::nls::kTime;
  // LOCALE_NOUSEROVERRIDE is masked off, as the formatter takes TIME_* flags alone.
  return deliver(ce::nls::format_time(picture, f, dwFlags & time_flags), lpTimeStr, cchTime);
}
