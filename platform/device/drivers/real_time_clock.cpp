/*
 * Turns the device clock into wall-clock time and keeps the time setting and zone in a small text
 * file. The constructor parses the file and fixes zero_ms_, the wall time at device clock 0;
 * reading the time then only adds the clock. Both setters build a changed copy, save it, and take
 * it over only after the save succeeded, so a failed save leaves the values in memory as they
 * were. One mutex covers the setting and zero_ms_.
 */
#include "device/drivers/real_time_clock.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/utf.h"
#include "device/kernel/clock.h"

namespace ce::device {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The whole text must be a number: "12x" stops stoll after two characters and is refused. Text
// with no digits or a value beyond 64 bits makes stoll throw and is refused too. out may be
// changed even when the result is false.
bool parse_int(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size();
}

// Exactly eight numbers are accepted; a ninth word makes it fail. On failure the leading fields
// may already be overwritten.
bool parse_date(const std::string& text, std::array<uint16_t, 8>& out) {
  std::istringstream in(text);
  for (uint16_t& field : out) {
    int64_t v = 0;
    std::string word;
    if (!(in >> word) || !parse_int(word, v) || v < 0 || v > 0xFFFF) return false;
    field = static_cast<uint16_t>(v);
  }
  std::string rest;
  return !(in >> rest);
}

std::string date_text(const std::array<uint16_t, 8>& d) {
  std::string out;
  for (uint16_t v : d) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

// Index 1 is the month, then come weekday, week, hour, minute, second and millisecond; the year at
// index 0 is not checked. 0 10 0 5 3 0 0 0 passes as the Sunday of week 5 in October at 3:00.
bool date_ok(const std::array<uint16_t, 8>& d) {
  if (d[1] == 0) return true;  // no transition
  return d[1] <= 12 && d[2] <= 6 && d[3] >= 1 && d[3] <= 5 && d[4] < 24 && d[5] < 60 && d[6] < 60 && d[7] < 1000;
}

int64_t host_now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + kUnixEpochMs;
}

}  // namespace

std::string zone_problem(const TimeZone& z) {
  auto bias_ok = [](int32_t b) { return b > -24 * 60 && b < 24 * 60; };
  if (!bias_ok(z.bias) || !bias_ok(z.standard_bias) || !bias_ok(z.daylight_bias))
    return "a bias is not within a day (minutes between -1439 and 1439)";
  // Counted in UTF-16 units, so a character outside the basic plane counts twice; the platform's
  // 32-unit name field also needs room for its terminator.
  if (to_utf16(z.standard_name).size() > 31 || to_utf16(z.daylight_name).size() > 31)
    return "a name is longer than 31 characters";
  if (!date_ok(z.standard_date) || !date_ok(z.daylight_date))
    return "a transition date is not month 1-12, day of week 0-6, week 1-5 and a time of day";
  if ((z.standard_date[1] == 0) != (z.daylight_date[1] == 0))
    return "daylight time needs both transition dates";
  return {};
}

TimeSetting parse_time_file(const std::string& text, const std::string& path) {
  TimeSetting s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Throws, so the code after a call to fail() can rely on the check before it. number is captured
  // by reference and names the line being read.
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++number;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) fail("expected NAME = VALUE");
    std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
    int64_t v = 0;
    auto number_of = [&](int64_t lo, int64_t hi) {
      if (!parse_int(value, v) || v < lo || v > hi) fail(key + ": \"" + value + "\" is not a number from " +
                                                         std::to_string(lo) + " to " + std::to_string(hi));
      return v;
    };
    constexpr int64_t kDay = 24 * 60 - 1;
    if (key == "offset_ms") {
      s.offset_ms = number_of(-(int64_t(1) << 52), int64_t(1) << 52);
    } else if (key == "zone.bias") {
      s.zone.bias = int32_t(number_of(-kDay, kDay));
    } else if (key == "zone.standard_bias") {
      s.zone.standard_bias = int32_t(number_of(-kDay, kDay));
    } else if (key == "zone.daylight_bias") {
      s.zone.daylight_bias = int32_t(number_of(-kDay, kDay));
    } else if (key == "zone.standard_name") {
      s.zone.standard_name = value;
    } else if (key == "zone.daylight_name") {
      s.zone.daylight_name = value;
    } else if (key == "zone.standard_date" || key == "zone.daylight_date") {
      auto& d = key == "zone.standard_date" ? s.zone.standard_date : s.zone.daylight_date;
      if (!parse_date(value, d)) fail(key + ": expected eight numbers (year month weekday week hour minute second ms)");
    } else {
      fail("unknown setting \"" + key + "\"");
    }
  }
  // Checked after the last line because the rule on the two dates needs both, and the keys may
  // come in any order. Missing keys keep their defaults, and of a repeated key the last one
  // counts.
  if (std::string problem = zone_problem(s.zone); !problem.empty()) {
    number = 0;
    throw std::runtime_error(path + ": the time zone is refused: " + problem);
  }
  return s;
}

std::string format_time_file(const TimeSetting& s) {
  std::string out = "# The device's clock setting and time zone (cectl time set, cectl time zone).\n";
  out += "offset_ms = " + std::to_string(s.offset_ms) + "\n";
  out += "zone.bias = " + std::to_string(s.zone.bias) + "\n";
  out += "zone.standard_name = " + s.zone.standard_name + "\n";
  out += "zone.standard_bias = " + std::to_string(s.zone.standard_bias) + "\n";
  out += "zone.standard_date = " + date_text(s.zone.standard_date) + "\n";
  out += "zone.daylight_name = " + s.zone.daylight_name + "\n";
  out += "zone.daylight_bias = " + std::to_string(s.zone.daylight_bias) + "\n";
  out += "zone.daylight_date = " + date_text(s.zone.daylight_date) + "\n";
  return out;
}

RealTimeClock::RealTimeClock(Clock& clock, std::string path) : clock_(clock), path_(std::move(path)) {
  if (!path_.empty()) {
    std::ifstream in(path_, std::ios::binary);
    if (in) {  // otherwise a device that never set its time
      std::stringstream text;
      text << in.rdbuf();
      setting_ = parse_time_file(text.str(), path_);
    }
  }
  // Needs the setting loaded first. With host time H, an offset of -3600000 and the clock at 5000,
  // this is H - 3605000; when the clock reads 65000 the time is H - 3540000, an hour behind H plus
  // the minute that passed.
  zero_ms_ = host_now_ms() + setting_.offset_ms - int64_t(clock_.now_ms());
}

int64_t RealTimeClock::system_time_ms() const {
  std::lock_guard lock(mutex_);
  return zero_ms_ + int64_t(clock_.now_ms());
}

bool RealTimeClock::set_system_time_ms(int64_t ms) {
  std::lock_guard lock(mutex_);
  TimeSetting next = setting_;
  next.offset_ms = ms - host_now_ms();  // kept against the host's clock, which runs while the device is off
  if (!save(next)) return false;
  setting_ = next;
  // Rebased as well, since system_time_ms() reads zero_ms_ and not the offset, which is next used
  // when a clock is constructed from the file.
  zero_ms_ = ms - int64_t(clock_.now_ms());
  return true;
}

TimeZone RealTimeClock::time_zone() const {
  std::lock_guard lock(mutex_);
  return setting_.zone;
}

bool RealTimeClock::set_time_zone(const TimeZone& zone) {
  if (!zone_problem(zone).empty()) return false;
  std::lock_guard lock(mutex_);
  TimeSetting next = setting_;
  next.zone = zone;
  if (!save(next)) return false;
  setting_ = next;
  return true;
}

// Written to a temporary file and renamed, so a failed write leaves the old file whole.
bool RealTimeClock::save(const TimeSetting& setting) const {
  // With no path there is nothing to write, and true lets the setters change the setting in
  // memory.
  if (path_.empty()) return true;
  const std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << format_time_file(setting);
    // Closing flushes the buffer, so a write error such as a full disk shows in the stream state
    // before the rename is tried.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace ce::device
