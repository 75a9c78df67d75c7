#include "device/drivers/calendar.h"

namespace ce::device {
namespace {

constexpr int64_t kDayMs = 86400000;

// Days from 1601-01-01 to the date (proleptic Gregorian).
int64_t days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = y / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 584694;  // 584694: days from 0000-03-01 to 1601-01-01
}

// The moment of a transition in `year`, in the local time it is given in: the day-in-month
// form (year 0: the nth weekday of the month, 5 the last) or an absolute date.
int64_t transition(int year, const std::array<uint16_t, 8>& d) {
  const int month = d[1], weekday = d[2], week = d[3];
  int day = d[3];
  if (d[0] == 0) {
    const int first_dow = int((days_from_civil(year, month, 1) + 1) % 7);  // 1601-01-01 was a Monday
    day = 1 + (weekday - first_dow + 7) % 7 + (week - 1) * 7;
    while (day > days_in_month(year, month)) day -= 7;
  }
  return days_from_civil(year, month, day) * kDayMs + ((int64_t(d[4]) * 60 + d[5]) * 60 + d[6]) * 1000 + d[7];
}

}  // namespace

bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

std::optional<int64_t> to_ms(const CivilTime& t) {
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > days_in_month(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
      t.second < 0 || t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
    return std::nullopt;
  return days_from_civil(t.year, t.month, t.day) * kDayMs +
         ((int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

CivilTime to_civil(int64_t ms) {
  CivilTime t;
  const int64_t days = ms / kDayMs;
  int64_t rest = ms % kDayMs;
  t.day_of_week = int((days + 1) % 7);
  // Back from days since 1601-01-01 to a date.
  const int64_t z = days + 584694;
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = int(doy - (153 * mp + 2) / 5 + 1);
  t.month = int(mp < 10 ? mp + 3 : mp - 9);
  t.year = int(yoe + era * 400 + (t.month <= 2));
  t.millisecond = int(rest % 1000);
  rest /= 1000;
  t.second = int(rest % 60);
  rest /= 60;
  t.minute = int(rest % 60);
  t.hour = int(rest / 60);
  return t;
}

bool in_daylight(const TimeZone& z, int64_t utc_ms) {
  if (z.daylight_date[1] == 0 || z.standard_date[1] == 0) return false;
  const int64_t local_standard = utc_ms - int64_t(z.bias + z.standard_bias) * 60000;
  if (local_standard < 0) return false;
  const int year = to_civil(local_standard).year;
  // Transitions given as absolute dates hold for their year alone.
  if ((z.daylight_date[0] && z.daylight_date[0] != year) || (z.standard_date[0] && z.standard_date[0] != year))
    return false;
  const int64_t start = transition(year, z.daylight_date);  // given in standard time
  // Given in daylight time: as standard time it is the difference of the biases earlier.
  const int64_t end = transition(year, z.standard_date) + int64_t(z.daylight_bias - z.standard_bias) * 60000;
  if (start < end) return local_standard >= start && local_standard < end;
  return !(local_standard >= end && local_standard < start);  // the southern half of the world
}

int bias_at(const TimeZone& z, int64_t utc_ms) {
  return z.bias + (in_daylight(z, utc_ms) ? z.daylight_bias : z.standard_bias);
}

}  // namespace ce::device
