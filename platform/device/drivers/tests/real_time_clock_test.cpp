// The real-time clock: the calendar, daylight rules, the time file and its setting across boots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "device/core/device.h"
#include "device/drivers/calendar.h"
#include "device/drivers/real_time_clock.h"
#include "device/kernel/clock.h"

namespace {

using namespace ce::device;

// The third field is the weekday, left 0 whatever the date is, since to_ms does not need it. The
// result is dereferenced unchecked, so only dates that to_ms accepts may be given.
int64_t at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *to_ms(CivilTime{y, mo, 0, d, h, mi, s, 0});
}

TEST(Calendar, DatesAndTheirWeekdays) {
  struct Case {
    int year, month, day, weekday;
    int64_t days;  // since 1601-01-01
  };
  const Case cases[] = {
      {1601, 1, 1, 1, 0},          {1601, 12, 31, 1, 364},    {1970, 1, 1, 4, 134774},
      {2000, 2, 29, 2, 145790},    {2026, 12, 25, 5, 155586}, {30827, 12, 31, 5, 10674941},
  };
  for (const Case& c : cases) {
    const int64_t ms = at(c.year, c.month, c.day, 13, 14, 15);
    // Dividing by the milliseconds of a day drops the 13:14:15. Weekdays count from Sunday as 0
    // and day 0 is a Monday, so day 134774 gives (134774 + 1) % 7 = 4, a Thursday.
    EXPECT_EQ(ms / 86400000, c.days) << c.year << "-" << c.month << "-" << c.day;
    CivilTime t = to_civil(ms);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.day_of_week, c.weekday) << c.year;
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 13 * 3600 + 14 * 60 + 15);
  }
  // Each value breaks one limit: a year before 1601, February 29th in a common year, month 13,
  // hour 24, minute 60, and the year after 30827, the last one accepted above.
  for (CivilTime bad : {CivilTime{1600, 12, 0, 31}, CivilTime{2001, 2, 0, 29}, CivilTime{2026, 13, 0, 1},
                        CivilTime{2026, 1, 0, 1, 24}, CivilTime{2026, 1, 0, 1, 0, 60}, CivilTime{30828, 1, 0, 1}})
    EXPECT_FALSE(to_ms(bad).has_value()) << bad.year << "-" << bad.month << "-" << bad.day << " " << bad.hour;
}

TimeZone central_europe() {
  TimeZone z;
  // The bias is the minutes added to local time to reach UTC, so 1:00 CET is 0:00 UTC. The
  // daylight bias comes on top of it, which makes -120 in summer.
  z.bias = -60;
  z.standard_name = "CET";
  z.daylight_name = "CEST";
  z.daylight_bias = -60;
  // With year 0 the date is a yearly rule whose day field is the week of the month, 5 being the
  // last. Each change is given in the local time that holds until then, so 2:00 CET in March and
  // 3:00 CEST in October are both 1:00 UTC.
  z.daylight_date = {0, 3, 0, 5, 2, 0, 0, 0};   // last Sunday of March, 2:00
  z.standard_date = {0, 10, 0, 5, 3, 0, 0, 0};  // last Sunday of October, 3:00
  return z;
}

TEST(Calendar, DaylightTimeInBothHalvesOfTheWorld) {
  // Daylight time starts in October and ends in April, so it runs across the new year and cannot
  // be found as the span from a smaller to a larger date of one year.
  TimeZone sydney;
  sydney.bias = -600;
  sydney.daylight_bias = -60;
  sydney.daylight_date = {0, 10, 0, 1, 2, 0, 0, 0};  // first Sunday of October
  sydney.standard_date = {0, 4, 0, 1, 3, 0, 0, 0};   // first Sunday of April
  TimeZone once = central_europe();  // absolute dates: daylight time in 2026 alone
  // A year other than 0 turns the day field into a day of the month: here April 1st, not the first
  // Sunday.
  once.daylight_date = {2026, 4, 0, 1, 2, 0, 0, 0};
  once.standard_date = {2026, 9, 0, 30, 3, 0, 0, 0};
  struct Case {
    const TimeZone zone;
    int64_t utc;
    bool daylight;
  };
  // The close pairs sit just before and on a change. Sydney's falls on Sunday, October 4th at 2:00
  // local time, which is still Saturday 16:00 in UTC, so the rule has to be judged on the local
  // calendar.
  const Case cases[] = {
      {central_europe(), at(2026, 3, 29, 0, 59, 59), false},  // 1:59:59 CET
      {central_europe(), at(2026, 3, 29, 1), true},            // 3:00 CEST
      {central_europe(), at(2026, 10, 25, 0, 59, 59), true},   // 2:59:59 CEST
      {central_europe(), at(2026, 10, 25, 1), false},          // 2:00 CET
      {central_europe(), at(2026, 1, 15), false},
      {central_europe(), at(2026, 7, 15), true},
      {sydney, at(2026, 1, 15), true},
      {sydney, at(2026, 7, 15), false},
      {sydney, at(2026, 10, 3, 15, 59), false},  // 1:59 on the first Sunday of October
      {sydney, at(2026, 10, 3, 16), true},
      {TimeZone{}, at(2026, 7, 15), false},
      {once, at(2026, 3, 31, 12), false},
      {once, at(2026, 4, 1, 1), true},  // 2:00 CET on April 1st
      {once, at(2026, 9, 30, 0, 59), true},
      {once, at(2026, 9, 30, 1), false},
      {once, at(2027, 7, 15), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(in_daylight(c.zone, c.utc), c.daylight) << c.utc;
    // In July central Europe has -60 - 60 = -120, and Sydney in January has -600 - 60 = -660.
    EXPECT_EQ(bias_at(c.zone, c.utc), c.zone.bias + (c.daylight ? c.zone.daylight_bias : 0));
  }
}

TEST(TimeFile, RoundTripsAndRefusesWhatIsMalformedWithItsLine) {
  TimeSetting s{-3600000, central_europe()};
  EXPECT_EQ(parse_time_file(format_time_file(s), "t"), s);
  struct Case {
    const char* text;
    const char* error;
  };
  // Comments and blank lines count towards the line number, as the second case shows. The last
  // case names no line, because its dates are refused as a zone and not as text.
  const Case cases[] = {
      {"offset_ms = 1\nwhat = 2\n", "dev/time.txt:2: unknown setting \"what\""},
      {"# c\n\noffset_ms 5\n", "dev/time.txt:3: expected NAME = VALUE"},
      {"zone.bias = 1440\n", "dev/time.txt:1: zone.bias: \"1440\" is not a number from -1439 to 1439"},
      {"offset_ms = 12x\n", "dev/time.txt:1: offset_ms: \"12x\" is not a number"},
      {"zone.daylight_date = 0 3 0 5\n", "dev/time.txt:1: zone.daylight_date: expected eight numbers"},
      {"zone.daylight_date = 0 3 0 5 2 0 0 0\n", "dev/time.txt: the time zone is refused: daylight time needs both"},
  };
  for (const Case& c : cases) {
    try {
      parse_time_file(c.text, "dev/time.txt");
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      // rfind from position 0 can match only at the start, so the message must begin with the
      // expected text and may go on after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
  }
}

class RealTimeClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("rtc-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Only the folder exists so far; a clock opened on this path finds no file until a test writes
    // or saves one.
    path_ = (dir_ / "time.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(RealTimeClockTest, TheTimeRunsWithTheVirtualClockAndTheSettingSurvivesABoot) {
  auto clock = make_local_clock(true);
  {
    // This clock goes out of scope before the second one is made, so what the second knows of the
    // setting comes from the file.
    RealTimeClock rtc(*clock, path_);
    clock->advance(3600000);  // an hour of device time before the setting does not move it
    ASSERT_TRUE(rtc.set_system_time_ms(at(2026, 12, 25, 10)));
    EXPECT_EQ(rtc.system_time_ms(), at(2026, 12, 25, 10));
    // 61000 ms is one minute and one second, hence 10:01:01.
    clock->advance(61000);
    EXPECT_EQ(rtc.system_time_ms(), at(2026, 12, 25, 10, 1, 1));
    ASSERT_TRUE(rtc.set_time_zone(central_europe()));
    TimeZone bad = central_europe();
    // A name of 32 characters is too long; the refusal must leave the zone set just before in
    // place.
    bad.standard_name = std::string(32, 'x');
    EXPECT_FALSE(rtc.set_time_zone(bad));
    EXPECT_EQ(rtc.time_zone(), central_europe());
  }
  auto next_boot = make_local_clock(true);
  RealTimeClock rtc(*next_boot, path_);
  EXPECT_EQ(rtc.time_zone(), central_europe());
  // The setting is kept against the host's clock: the next boot goes on from the time set plus
  // the host time that passed since; what a virtual clock was advanced by is not carried over.
  EXPECT_NEAR(double(rtc.system_time_ms()), double(at(2026, 12, 25, 10)), 30000.0);
}

TEST_F(RealTimeClockTest, AMalformedFileIsRefusedAndASettingThatCannotBeSavedChangesNothing) {
  std::ofstream(path_) << "offset_ms = soon\n";
  auto clock = make_local_clock(true);
  EXPECT_THROW(RealTimeClock(*clock, path_), std::runtime_error);
  std::ifstream in(path_);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "offset_ms = soon\n");  // left as it was

  // A missing file does not stop the constructor, but its missing folder makes every save below
  // fail.
  RealTimeClock rtc(*clock, (dir_ / "no-such-folder" / "time.txt").string());
  const int64_t before = rtc.system_time_ms();
  EXPECT_FALSE(rtc.set_system_time_ms(before + 86400000));
  EXPECT_FALSE(rtc.set_time_zone(central_europe()));
  // A day that got through would show as a difference of about 86400000; less than a second is
  // allowed for time that passes during the test.
  EXPECT_LT(rtc.system_time_ms() - before, 1000);
  EXPECT_EQ(rtc.time_zone(), TimeZone{});
}

}  // namespace
