// The real-time clock: the device's wall-clock time and its time zone.
//
// The time runs with the device clock, so on a virtual clock it moves exactly as the clock is
// advanced. It starts at boot from the host's time moved by the clock setting: the difference
// between the time last set and the host's time then. The setting and the time zone are kept
// in the device's time file (when it has one) and so survive a boot:
//
//   # comment
//   offset_ms = -3600000
//   zone.bias = -60                  minutes: UTC = local time + bias
//   zone.standard_name = CET
//   zone.standard_bias = 0
//   zone.standard_date = 0 10 0 5 3 0 0 0   the change to standard time, as the platform's
//   zone.daylight_name = CEST                TIME_ZONE_INFORMATION gives it (year, month,
//   zone.daylight_bias = -60                 day of week, day (week 1-5), hour, minute,
//   zone.daylight_date = 0 3 0 5 2 0 0 0     second, milliseconds); all zero: no daylight time
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace ce::device {

class Clock;

struct TimeZone {
  int32_t bias = 0;
  std::string standard_name = "UTC";  // UTF-8, at most 31 characters
  int32_t standard_bias = 0;
  std::array<uint16_t, 8> standard_date{};
  std::string daylight_name;
  int32_t daylight_bias = 0;
  std::array<uint16_t, 8> daylight_date{};

  bool operator==(const TimeZone&) const = default;
};

// Milliseconds from 1601-01-01 to 1970-01-01.
inline constexpr int64_t kUnixEpochMs = 11644473600000;

// What is wrong with a zone (empty: nothing): biases within a day, names of at most 31
// characters, transition dates that name a month and a week.
std::string zone_problem(const TimeZone& zone);

struct TimeSetting {
  int64_t offset_ms = 0;
  TimeZone zone;
  bool operator==(const TimeSetting&) const = default;
};

// Reads the time file; throws std::runtime_error naming the file, the line and the problem.
TimeSetting parse_time_file(const std::string& text, const std::string& path);
std::string format_time_file(const TimeSetting& setting);

class RealTimeClock {
 public:
  // Loads the file at `path` when it exists (throws as parse_time_file does); an empty path
  // keeps the setting in memory only.
  RealTimeClock(Clock& clock, std::string path);

  // Milliseconds since 1601-01-01 UTC.
  int64_t system_time_ms() const;
  // Moves the clock setting so that the time is now `ms`; false (nothing changes) when the
  // setting could not be saved.
  bool set_system_time_ms(int64_t ms);
  TimeZone time_zone() const;
  // False (nothing changes) when the zone has a problem or could not be saved.
  bool set_time_zone(const TimeZone& zone);

 private:
  bool save(const TimeSetting& setting) const;

  Clock& clock_;
  std::string path_;
  int64_t zero_ms_ = 0;  // the time when the device clock read 0, since 1601
  mutable std::mutex mutex_;
  TimeSetting setting_;
};

}  // namespace ce::device
