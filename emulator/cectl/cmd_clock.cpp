// time date, time set, time zone: the device's wall-clock time and its time zone.
#include <cstdio>

#include "cectl.h"
#include "device/drivers/calendar.h"
#include "device/drivers/drivers.h"

namespace cectl {
namespace {

using ce::device::CivilTime;
using ce::device::TimeZone;

// Pads one digit with a zero, so 7 becomes "07"; a number from 10 up passes as it is.
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Gives a form such as "2024-03-05 07:08:09", the year unpadded. The text names no zone: callers
// pass either UTC or milliseconds already shifted to local time, and add the label themselves.
std::string date_text(int64_t ms) {
  CivilTime t = ce::device::to_civil(ms);
  return std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + " " + two(t.hour) + ":" + two(t.minute) +
         ":" + two(t.second);
}

// "+HH:MM" or "-HH:MM": local time minus UTC, as the bias (UTC minus local time) in minutes.
int32_t bias_of(const std::string& text) {
  int h = 0, m = 0;
  // `end` catches a character after the minutes: "+01:00" makes three conversions, while "+01:00x"
  // makes four and is refused.
  char sign = 0, end = 0;
  if (std::sscanf(text.c_str(), "%c%2d:%2d%c", &sign, &h, &m, &end) != 3 || (sign != '+' && sign != '-') ||
      h > 23 || m > 59)
    throw usage_error("time zone: \"" + text + "\" is not an offset from UTC such as +01:00 or -05:30");
  const int minutes = h * 60 + m;
  // The sign turns round here, because the bias counts from local time to UTC: "+01:00" is 60
  // minutes and gives -60, "-05:30" is 330 minutes and gives 330.
  return sign == '+' ? -minutes : minutes;
}

// The inverse of bias_of: -60 reads "+01:00", 330 reads "-05:30" and 0 reads "+00:00". The sign is
// written apart, so hours and minutes are both taken from the absolute value.
std::string offset_text(int32_t bias) {
  const int minutes = -bias;
  return std::string(minutes < 0 ? "-" : "+") + two(std::abs(minutes) / 60) + ":" + two(std::abs(minutes) % 60);
}

// "M3.5.0/2": month 3, week 5 (the last), weekday 0 (Sunday), at 2:00.
std::array<uint16_t, 8> rule_of(const std::string& text) {
  // The hour is optional in the text; when it is left out, this 2 stands.
  int month = 0, week = 0, weekday = 0, hour = 2;
  char end = 0;
  // Three conversions mean no hour was read, four that one was. A fifth means that text follows
  // the hour, as in "M3.5.0/2x", which is refused.
  int n = std::sscanf(text.c_str(), "M%d.%d.%d/%d%c", &month, &week, &weekday, &hour, &end);
  if ((n != 3 && n != 4) || month < 1 || month > 12 || week < 1 || week > 5 || weekday < 0 || weekday > 6 || hour < 0 ||
      hour > 23)
    throw usage_error("time zone: \"" + text + "\" is not a rule Mmonth.week.weekday[/hour] such as M3.5.0/2");
  // The array puts the weekday before the week, the reverse of the text: "M3.5.0/2" becomes {0, 3,
  // 0, 5, 2, 0, 0, 0}.
  return {0, uint16_t(month), uint16_t(weekday), uint16_t(week), uint16_t(hour), 0, 0, 0};
}

// Reads the slots in the order 1, 3, 2, 4 to undo rule_of's swap of week and weekday. The hour is
// written even if the user left it out, so "M3.5.0" comes back as "M3.5.0/2".
std::string rule_text(const std::array<uint16_t, 8>& d) {
  return "M" + std::to_string(d[1]) + "." + std::to_string(d[3]) + "." + std::to_string(d[2]) + "/" + std::to_string(d[4]);
}

Json zone_json(const TimeZone& z) {
  Json doc = Json::object().set("bias", z.bias).set("offset", offset_text(z.bias)).set("name", z.standard_name);
  // Slot 1 is the month, which rule_of keeps within 1 to 12, so 0 marks a zone without daylight
  // time. Its members are then absent from the document, not null.
  if (z.daylight_date[1]) {
    doc.set("daylight_name", z.daylight_name)
        .set("daylight_bias", z.daylight_bias)
        .set("daylight_start", rule_text(z.daylight_date))
        .set("daylight_end", rule_text(z.standard_date));
  }
  return doc;
}

std::string zone_text(const TimeZone& z) {
  std::string text = "UTC" + offset_text(z.bias) + " " + quoted(z.standard_name);
  if (z.daylight_date[1])
    text += ", daylight " + quoted(z.daylight_name) + " from " + rule_text(z.daylight_date) + " to " +
            rule_text(z.standard_date);
  return text;
}

}  // namespace

int time_date(Session& s, Args& a) {
  expect_count(a, 0, 0, "time date");
  ce::device::Drivers& d = s.device().drivers();
  const int64_t utc = d.system_time_ms();
  const TimeZone zone = d.time_zone();
  // The bias is asked for at this very instant, since daylight time can change it. It is in
  // minutes and is subtracted: a bias of -60 adds 3,600,000 ms to UTC.
  const int64_t local = utc - int64_t(ce::device::bias_at(zone, utc)) * 60000;
  s.print(Json::object().set("utc", date_text(utc)).set("local", date_text(local)).set("utc_ms", utc),
          date_text(utc) + " UTC, " + date_text(local) + " local");
  return 0;
}

// time set YYYY-MM-DD HH:MM[:SS], in UTC.
int time_set(Session& s, Args& a) {
  expect_count(a, 2, 2, "time set YYYY-MM-DD HH:MM[:SS]");
  CivilTime t;
  char end = 0;
  if (std::sscanf(a[0].c_str(), "%4d-%2d-%2d%c", &t.year, &t.month, &t.day, &end) != 3)
    throw usage_error("time set: \"" + a[0] + "\" is not a date YYYY-MM-DD");
  int n = std::sscanf(a[1].c_str(), "%2d:%2d:%2d%c", &t.hour, &t.minute, &t.second, &end);
  if (n != 2 && n != 3) throw usage_error("time set: \"" + a[1] + "\" is not a time HH:MM or HH:MM:SS");
  std::optional<int64_t> ms = ce::device::to_ms(t);
  if (!ms) throw usage_error("time set: " + a[0] + " " + a[1] + " is not a date and time of the years 1601 to 30827");
  if (!s.device().drivers().set_system_time_ms(*ms)) throw refusal("the clock setting could not be saved");
  s.done(date_text(*ms) + " UTC");
  return 0;
}

// time zone [+HH:MM [NAME] [--daylight NAME START END]]
int time_zone(Session& s, Args& a) {
  ce::device::Drivers& d = s.device().drivers();
  // Taken out before the test for an empty list, so that --daylight without an offset ends in the
  // usage error below and does not print the zone.
  std::optional<std::string> daylight = take_option(a, "--daylight");
  if (a.empty() && !daylight) {
    TimeZone z = d.time_zone();
    s.print(zone_json(z), zone_text(z));
    return 0;
  }
  const char* usage = "time zone [+HH:MM [NAME] [--daylight NAME START END]]";
  TimeZone z;
  if (a.empty()) throw usage_error(std::string("usage: cectl ") + usage);
  z.bias = bias_of(a[0]);
  // With --daylight and no NAME, a[1] is really the START rule; the branch below puts the default
  // name back.
  z.standard_name = a.size() > 1 ? a[1] : "UTC" + offset_text(z.bias);
  if (daylight) {
    // --daylight NAME takes the two rules after the zone's own arguments.
    expect_count(a, 3, 4, usage);
    // The count check above must come first: it ensures that the subtraction cannot wrap and that
    // both rules exist. Three arguments give first = 1 (no NAME), four give first = 2.
    const size_t first = a.size() - 2;
    if (first == 1) z.standard_name = "UTC" + offset_text(z.bias);
    z.daylight_name = *daylight;
    // Relative to the zone's own bias: daylight time is one hour further ahead of UTC.
    z.daylight_bias = -60;
    z.daylight_date = rule_of(a[first]);
    z.standard_date = rule_of(a[first + 1]);
  } else {
    expect_count(a, 1, 2, usage);
  }
  // The whole zone is checked before it is sent, so a bad one is a usage error, while a failure to
  // store it is a refusal.
  if (std::string problem = ce::device::zone_problem(z); !problem.empty()) throw usage_error("time zone: " + problem);
  if (!d.set_time_zone(z)) throw refusal("the time zone could not be saved");
  s.done(zone_text(z));
  return 0;
}

}  // namespace cectl
