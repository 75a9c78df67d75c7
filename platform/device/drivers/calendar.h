// The Gregorian calendar on the platform's time line (milliseconds since 1601-01-01), and the
// time zone's daylight rules. Pure functions.
#pragma once

#include <cstdint>
#include <optional>

#include "device/drivers/real_time_clock.h"

namespace ce::device {

// The fields of a SYSTEMTIME.
struct CivilTime {
  int year = 1601, month = 1, day_of_week = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Nothing when a field is out of range (the day of the week is not read), or the year is
// outside 1601-30827.
std::optional<int64_t> to_ms(const CivilTime& t);
// The time, with its day of the week (0 Sunday); `ms` must not be negative.
CivilTime to_civil(int64_t ms);
bool leap_year(int year);
int days_in_month(int year, int month);

// Whether the zone keeps daylight time at the UTC instant, and the bias (minutes, UTC = local
// + bias) in force then.
bool in_daylight(const TimeZone& zone, int64_t utc_ms);
int bias_at(const TimeZone& zone, int64_t utc_ms);

}  // namespace ce::device
