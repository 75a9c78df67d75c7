// GetDateFormatW and GetTimeFormatW: the locale's formats, pictures, flags, sizes and errors.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/kernel/clock.h"

namespace {

// Checks the date and time text against fixed moments, then against the device's clock. The
// constants leave the day of the week at 0, which means Sunday, so a correct weekday in the output
// shows that it was worked out from the date. Two helpers format into a roomy buffer and return
// UTF-8, or the error number as text, which lets the tables compare plain strings. Sizes and
// refusals are tested by direct calls, and the last test boots a virtual device because a null
// time reads its clock.
const SYSTEMTIME kMorning{2026, 3, 0, 5, 9, 7, 3, 0};     // Thursday 2026-03-05 09:07:03
const SYSTEMTIME kEvening{2009, 12, 0, 24, 23, 45, 0, 0};  // Thursday 2009-12-24 23:45:00
// Five past midnight, for the 12-hour clock's turn: hour 0 must print as 12 AM.
const SYSTEMTIME kMidnight{2026, 1, 0, 1, 0, 5, 0, 0};

std::string date(DWORD flags, const SYSTEMTIME* t, const wchar_t* picture = nullptr) {
  WCHAR out[80] = {};
  int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags, t, picture, out, 80);
  // On success the count is the text plus its NUL. On failure it is 0 and the zeroed buffer reads
  // as empty, so the same check holds for both.
  EXPECT_EQ(n, int(ce::view16(out).size()) + (n ? 1 : 0));
  return n ? ce::to_utf8(ce::view16(out)) : "<error " + std::to_string(GetLastError()) + ">";
}

std::string time(DWORD flags, const SYSTEMTIME* t, const wchar_t* picture = nullptr) {
  WCHAR out[80] = {};
  int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, t, picture, out, 80);
  return n ? ce::to_utf8(ce::view16(out)) : "<error " + std::to_string(GetLastError()) + ">";
}

TEST(DateFormat, LocaleFormatsAndPictures) {
  struct Case {
    DWORD flags;
    const SYSTEMTIME* t;
    const wchar_t* picture;
    const char* text;
  };
  // The first four rows use the locale's own formats, the rest a caller's picture. Repeated
  // letters set the width: for 5 March, `d/M` gives "5/3" and `dd` gives "05".
  const Case cases[] = {
      {DATE_SHORTDATE, &kMorning, nullptr, "3/5/26"},
      {0, &kEvening, nullptr, "12/24/09"},
      {DATE_LONGDATE, &kMorning, nullptr, "Thursday, March 05, 2026"},
      {DATE_YEARMONTH, &kEvening, nullptr, "December, 2009"},
      {0, &kMorning, L"dddd, MMMM dd, yyyy", "Thursday, March 05, 2026"},
      {0, &kMorning, L"ddd d MMM yy", "Thu 5 Mar 26"},
      {0, &kMorning, L"d/M/y", "5/3/26"},
      {0, &kMorning, L"yyyy-MM-dd", "2026-03-05"},
      {0, &kMorning, L"'Day' d 'of' MMMM gg", "Day 5 of March A.D."},
      {0, &kMorning, L"'It''s' dd", "It's 05"},
      {0, &kMorning, L"hh:mm", "hh:mm"},  // times are not dates' letters
  };
  for (const Case& c : cases) EXPECT_EQ(date(c.flags, c.t, c.picture), c.text);
}

TEST(TimeFormat, LocaleFormatPicturesAndFlags) {
  struct Case {
    DWORD flags;
    const SYSTEMTIME* t;
    const wchar_t* picture;
    const char* text;
  };
  // A dropped element takes its separator along: without seconds, "h:mm:ss tt" loses ":ss" and
  // gives "11:45 PM". The 24-hour flag changes the hour alone, so "23:45:00 PM" keeps its marker,
  // and a single `h` stays unpadded, as in "9:07".
  const Case cases[] = {
      {0, &kMorning, nullptr, "9:07:03 AM"},
      {0, &kEvening, nullptr, "11:45:00 PM"},
      {0, &kMidnight, nullptr, "12:05:00 AM"},
      {TIME_NOSECONDS, &kEvening, nullptr, "11:45 PM"},
      {TIME_NOMINUTESORSECONDS, &kEvening, nullptr, "11 PM"},
      {TIME_NOTIMEMARKER, &kEvening, nullptr, "11:45:00"},
      {TIME_FORCE24HOURFORMAT, &kEvening, nullptr, "23:45:00 PM"},
      {TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER | TIME_NOSECONDS, &kMorning, nullptr, "9:07"},
      {0, &kMorning, L"hh':'mm tt", "09:07 AM"},
      {0, &kEvening, L"HH:mm:ss", "23:45:00"},
      {0, &kMorning, L"H.m.s t", "9.7.3 A"},
      {TIME_NOSECONDS, &kMorning, L"hh:mm:ss", "09:07"},
      {TIME_NOTIMEMARKER, &kEvening, L"tt h:mm", "11:45"},  // a leading marker takes the space after it
      {0, &kMorning, L"'at' h 'o''clock'", "at 9 o'clock"},
  };
  for (const Case& c : cases) EXPECT_EQ(time(c.flags, c.t, c.picture), c.text) << ce::to_utf8(ce::view16(c.picture));
}

TEST(DateTimeFormat, SizesAndErrors) {
  EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &kMorning, nullptr, nullptr, 0), 11);  // "9:07:03 AM" and NUL
  // "Thursday, March 05, 2026" is 24 characters, and the NUL makes 25.
  EXPECT_EQ(GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_LONGDATE, &kMorning, nullptr, nullptr, 0), 25);
  WCHAR small[5];
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
  // 30 February and hour 24: each field looks plausible alone, but there is no such day, and hours
  // end at 23.
  const SYSTEMTIME bad_date{2026, 2, 0, 30, 0, 0, 0, 0}, bad_time{2026, 1, 0, 1, 24, 0, 0, 0};
  // Most rows would also overflow the five-unit buffer, so they show that arguments are checked
  // before the size. The "kind and picture" row would fit, as "5" and a NUL take 2 units, so the
  // flag rule alone refuses it.
  const Case cases[] = {
      {"too small", [&] { return GetTimeFormatW(0x409, 0, &kMorning, nullptr, small, 5); }, ERROR_INSUFFICIENT_BUFFER},
      {"bad date", [&] { return GetDateFormatW(0x409, 0, &bad_date, nullptr, small, 5); }, ERROR_INVALID_PARAMETER},
      {"bad time", [&] { return GetTimeFormatW(0x409, 0, &bad_time, nullptr, small, 5); }, ERROR_INVALID_PARAMETER},
      {"two kinds", [&] { return GetDateFormatW(0x409, DATE_SHORTDATE | DATE_LONGDATE, &kMorning, nullptr, small, 5); },
       ERROR_INVALID_FLAGS},
      {"kind and picture", [&] { return GetDateFormatW(0x409, DATE_SHORTDATE, &kMorning, L"d", small, 5); },
       ERROR_INVALID_FLAGS},
      {"unknown flag", [&] { return GetTimeFormatW(0x409, 0x100, &kMorning, nullptr, small, 5); }, ERROR_INVALID_FLAGS},
      {"other locale", [&] { return GetTimeFormatW(0x407, 0, &kMorning, nullptr, small, 5); }, ERROR_INVALID_PARAMETER},
      {"size without buffer", [&] { return GetTimeFormatW(0x409, 0, &kMorning, nullptr, nullptr, 5); },
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST(DateTimeFormat, NoTimeIsTheLocalTimeAndFollowsTheDeviceClock) {
  // The device must be up first, since setting and reading the local time go through its clock.
  ce::test::boot_virtual_device();
  // One second before nine, so that a small step changes both the hour and the minute.
  SYSTEMTIME set{2026, 12, 0, 25, 8, 59, 59, 0};
  ASSERT_TRUE(SetLocalTime(&set));
  EXPECT_EQ(time(TIME_NOSECONDS, nullptr), "8:59 AM");
  // 1000 milliseconds take 8:59:59 to 9:00:00.
  ce::device::current().clock().advance(1000);
  EXPECT_EQ(time(TIME_NOSECONDS, nullptr), "9:00 AM");
  // The record passed to SetLocalTime said day 0, a Sunday; the text says Friday because the
  // weekday follows from the date.
  EXPECT_EQ(date(DATE_LONGDATE, nullptr), "Friday, December 25, 2026");
}

}  // namespace
