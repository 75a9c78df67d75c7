// The wall-clock time, the time zone and the FILETIME conversions.
#include <functional>

#include "fixture.h"

namespace {

using SystemTimeTest = KernelTest;

// Sets the time and the zone through the Win32 calls, moves the virtual clock and reads the result
// back, then checks the conversions between SYSTEMTIME and FILETIME. No test waits in real time,
// as the system time moves with clock().advance. st leaves the day of the week at 0, so a weekday
// read back was computed and not copied from the input.
SYSTEMTIME st(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

// Joins the halves into one count of 100 ns units. The high half is widened first, since shifting
// a 32-bit value by 32 is undefined.
uint64_t ticks(const FILETIME& f) { return (uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

TIME_ZONE_INFORMATION central_europe() {
  TIME_ZONE_INFORMATION z{};
  // Bias is the number of minutes added to local time to get UTC, so -60 is one hour ahead.
  // DaylightBias comes on top: -120 in summer, two hours ahead.
  z.Bias = -60;
  const wchar_t* standard = L"CET";
  const wchar_t* daylight = L"CEST";
  // The loops stop before the terminator, which the zeroed structure already holds.
  for (int i = 0; standard[i]; ++i) z.StandardName[i] = standard[i];
  for (int i = 0; daylight[i]; ++i) z.DaylightName[i] = daylight[i];
  // A year of 0 makes the date a yearly rule: weekday 0 is Sunday and day 5 means the last one in
  // the month. Standard time starts on the last Sunday of October at 3:00, daylight time on the
  // last Sunday of March at 2:00, each in the local time in force before the change.
  z.StandardDate = SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0};
  z.DaylightDate = SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0};
  z.DaylightBias = -60;
  return z;
}

TEST_F(SystemTimeTest, TheTimeSetFollowsTheDeviceClockExactly) {
  // Half a second before the year ends, so advancing 500 ms carries through every field up to the
  // year.
  SYSTEMTIME set = st(2026, 12, 31, 23, 59, 59, 500);
  ASSERT_TRUE(SetSystemTime(&set));
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_EQ(now.wSecond, 59);
  EXPECT_EQ(now.wMilliseconds, 500);
  clock().advance(500);
  GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2027);
  EXPECT_EQ(now.wMonth, 1);
  EXPECT_EQ(now.wDay, 1);
  EXPECT_EQ(now.wDayOfWeek, 5);  // a Friday
  // The fields are unsigned, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(now.wHour + now.wMinute + now.wSecond + now.wMilliseconds, 0);
  GetLocalTime(&now);  // the default zone is UTC
  EXPECT_EQ(now.wYear, 2027);
  EXPECT_EQ(now.wHour, 0);
}

TEST_F(SystemTimeTest, LocalTimeFollowsTheZoneAndItsDaylightTime) {
  TIME_ZONE_INFORMATION z = central_europe();
  ASSERT_TRUE(SetTimeZoneInformation(&z));
  SYSTEMTIME winter = st(2026, 1, 15, 12);
  ASSERT_TRUE(SetSystemTime(&winter));
  SYSTEMTIME local{};
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 13);
  TIME_ZONE_INFORMATION back{};
  EXPECT_EQ(GetTimeZoneInformation(&back), DWORD(TIME_ZONE_ID_STANDARD));
  EXPECT_EQ(back.Bias, -60);
  EXPECT_EQ(back.DaylightName[3], L'T');
  EXPECT_EQ(back.DaylightName[4], 0);

  // Local 2026-03-29 1:59:59 CET; two seconds later it is 3:00:01 CEST.
  SYSTEMTIME before = st(2026, 3, 29, 1, 59, 59);
  ASSERT_TRUE(SetLocalTime(&before));
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  // 1:59:59 less one hour is 0:59:59 UTC. Two seconds later it is 1:00:01 UTC, and the daylight
  // offset of two hours gives 3:00:01.
  EXPECT_EQ(utc.wHour, 0);
  clock().advance(2000);
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 3);
  EXPECT_EQ(local.wSecond, 1);
  EXPECT_EQ(GetTimeZoneInformation(&back), DWORD(TIME_ZONE_ID_DAYLIGHT));

  // The local file time applies the bias in force now (daylight time: two hours).
  FILETIME f{}, l{}, again{};
  // A January date on purpose: it gets the two hours of summer because the clock stands just past
  // the March change.
  SYSTEMTIME noon = st(2026, 1, 1, 12);
  ASSERT_TRUE(SystemTimeToFileTime(&noon, &f));
  ASSERT_TRUE(FileTimeToLocalFileTime(&f, &l));
  EXPECT_EQ(ticks(l) - ticks(f), 2ull * 3600 * 10000000);
  ASSERT_TRUE(LocalFileTimeToFileTime(&l, &again));
  EXPECT_EQ(ticks(again), ticks(f));

  TIME_ZONE_INFORMATION bad = central_europe();
  bad.StandardDate.wMonth = 0;  // daylight time without its end
  EXPECT_FALSE(SetTimeZoneInformation(&bad));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  TIME_ZONE_INFORMATION utc_zone{};
  ASSERT_TRUE(SetTimeZoneInformation(&utc_zone));
  // A zone without change dates has neither standard nor daylight time, hence
  // TIME_ZONE_ID_UNKNOWN.
  EXPECT_EQ(GetTimeZoneInformation(&back), DWORD(TIME_ZONE_ID_UNKNOWN));
}

TEST_F(SystemTimeTest, FileTimesAndSystemTimesConvertBothWays) {
  struct Case {
    SYSTEMTIME time;
    uint64_t ticks;
    WORD weekday;
  };
  // The rows are the start of FILETIME, the Unix epoch, a leap day in a year divisible by 400, and
  // the end of the last year SYSTEMTIME supports.
  const Case cases[] = {
      {st(1601, 1, 1), 0, 1},
      {st(1970, 1, 1), 116444736000000000ull, 4},
      {st(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ull, 2},
      {st(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5},
  };
  for (const Case& c : cases) {
    FILETIME f{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &f)) << c.time.wYear;
    EXPECT_EQ(ticks(f), c.ticks) << c.time.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&f, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.weekday) << c.time.wYear;
  }
  // The low half comes first, so `a` is 1 and `b` is 2^32. Comparing the low halves first would
  // order them wrongly.
  const FILETIME a{1, 0}, b{0, 1};
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST_F(SystemTimeTest, BadTimesAreRefused) {
  FILETIME f{};
  SYSTEMTIME s{};
  // Each entry breaks one limit: the year before 1601, 29 February outside a leap year, 31 April,
  // hour 24, minute 60, millisecond 1000 and month 0.
  const SYSTEMTIME bad[] = {st(1600, 12, 31), st(2026, 2, 29), st(2026, 4, 31), st(2026, 1, 1, 24),
                            st(2026, 1, 1, 0, 60), st(2026, 1, 1, 0, 0, 0, 1000), st(2026, 0, 1)};
  for (const SYSTEMTIME& t : bad) {
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&t, &f)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SetSystemTime(&t));
  }
  // The top bit is set, so the count is 2^63, negative when read as signed.
  const FILETIME beyond{0, 0x80000000};
  EXPECT_FALSE(FileTimeToSystemTime(&beyond, &s));
  EXPECT_FALSE(SetSystemTime(nullptr));
  EXPECT_EQ(GetTimeZoneInformation(nullptr), DWORD(TIME_ZONE_ID_INVALID));
}

}  // namespace
