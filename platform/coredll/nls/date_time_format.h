// Dates and times as US English text, from the platform's format pictures. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace ce::nls {

struct DateTimeFields {
  int year = 1601, month = 1, day = 1, day_of_week = 1;  // day_of_week: 0 Sunday
  int hour = 0, minute = 0, second = 0;
};

inline constexpr std::u16string_view kShortDate = u"M/d/yy";
inline constexpr std::u16string_view kLongDate = u"dddd, MMMM dd, yyyy";
inline constexpr std::u16string_view kYearMonth = u"MMMM, yyyy";
inline constexpr std::u16string_view kTime = u"h:mm:ss tt";

// Day (d, dd, ddd, dddd), month (M, MM, MMM, MMMM), year (y, yy, yyyy) and era (g, gg); any
// other character is itself, and 'text' in single quotes is copied ('' is one quote).
std::u16string format_date(std::u16string_view picture, const DateTimeFields& t);

// Hours (h, hh on the 12-hour clock; H, HH on the 24-hour one), minutes (m, mm), seconds (s,
// ss) and the marker (t: A or P; tt: AM or PM). `flags` are the TIME_* flags; an element they
// leave out takes the separator before it along (the one after it, when it comes first).
std::u16string format_time(std::u16string_view picture, const DateTimeFields& t, unsigned flags);

}  // namespace ce::nls
