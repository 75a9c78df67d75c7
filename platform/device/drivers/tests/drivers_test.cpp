// The drivers' programmable state as the device holds it: the power record's fields by name,
// the battery model on the device clock, the failing power driver, and the display driver.
#include <gtest/gtest.h>

#include <set>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/drivers/power_fields.h"
#include "device/kernel/clock.h"

namespace {

using namespace ce::device;

// Every test boots a device of its own on a virtual clock, so battery time passes by calling
// minutes() instead of waiting. The fixture keeps a plain pointer to what boot_private returns and
// does not delete it.
class DriversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BootOptions options;
    options.virtual_clock = true;
    device_ = &boot_private(options);
  }
  Drivers& drivers() { return device_->drivers(); }
  // The clock takes whole milliseconds, so 0.25 becomes 15000. A negative m must not be passed:
  // its conversion to an unsigned type is undefined.
  void minutes(double m) { device_->clock().advance(static_cast<uint64_t>(m * 60000)); }

  Device* device_ = nullptr;
};

TEST_F(DriversTest, EveryPowerFieldCanBeSetAndReadByName) {
  std::set<std::string_view> names;
  PowerStatus status;
  // A different value for each field, 1 to 20, shows up a getter that reads its neighbour, and all
  // of them fit the 8-bit fields.
  uint32_t value = 1;
  for (const PowerField& f : power_fields()) {
    names.insert(f.name);
    ASSERT_TRUE(f.set(status, value)) << f.name;
    ++value;
  }
  EXPECT_EQ(names.size(), 20u);  // every field of the record, each once
  drivers().set_power_status(status);
  PowerStatus back = drivers().power_status();
  value = 1;
  for (const PowerField& f : power_fields()) EXPECT_EQ(f.get(back), value++) << f.name;

  // The lower-case spelling must still find the field, which then reports its own spelling.
  const PowerField* flag = find_power_field("batteryflag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->name, "BatteryFlag");
  EXPECT_FALSE(flag->set(status, 256));  // an 8-bit field
  EXPECT_TRUE(find_power_field("BatteryLifeTime")->set(status, 0xFFFFFFFF));
  EXPECT_EQ(find_power_field("NoSuchField"), nullptr);
}

TEST_F(DriversTest, FailingPowerDriverAnswersNothingButKeepsItsRecord) {
  drivers().set_power_failing(true);
  // read_power_status asks the driver and so gets no answer, while power_status still gives the
  // held record, here the 80 % of a fresh boot.
  EXPECT_FALSE(drivers().read_power_status().has_value());
  EXPECT_EQ(drivers().power_status().battery_life_percent, 80);
  drivers().set_power_failing(false);
  EXPECT_TRUE(drivers().read_power_status().has_value());
}

TEST_F(DriversTest, BatteryModelDischargesAndChargesOnTheDeviceClock) {
  PowerStatus s;
  s.ac_line_status = 0;
  s.battery_flag = 1;
  s.battery_life_percent = 30;
  drivers().set_power_status(s);
  // At 4 % a minute the first row below takes 1 % off 30, the second 10 and the third 15; the
  // fourth would take 20 from the 4 left and stops at 0. On external power 10 minutes give 40, and
  // 20 more would give 120 but stop at 100.
  ASSERT_TRUE(drivers().set_battery_model({true, 4.0}));

  struct Step {
    double minutes;
    uint8_t ac;  // line status set before the step
    int percent, flag;
  } steps[] = {
      {0.25, 0, 29, 1},  // 1 % gone after a quarter of a minute
      {2.5, 0, 19, 2},   // low under 20 %
      {3.75, 0, 4, 4},   // critical under 5 %
      {5, 0, 0, 4},      // never below 0
      {10, 1, 40, 8},    // charging on external power
      {20, 1, 100, 1},   // full: no longer charging
  };
  // Each step goes on from the charge the one before left, so the rows cannot be reordered.
  for (const Step& step : steps) {
    if (drivers().power_status().ac_line_status != step.ac) {
      // Setting the status replaces the whole record, so the current one is read first to keep the
      // percentage the model has reached.
      PowerStatus now = drivers().power_status();
      now.ac_line_status = step.ac;
      drivers().set_power_status(now);
    }
    minutes(step.minutes);
    PowerStatus now = drivers().power_status();
    EXPECT_EQ(now.battery_life_percent, step.percent) << "after " << step.minutes << " min";
    EXPECT_EQ(now.battery_flag, step.flag) << "after " << step.minutes << " min";
  }
}

TEST_F(DriversTest, BatteryModelLeavesAbsentOrUnknownBatteriesAlone) {
  ASSERT_TRUE(drivers().set_battery_model({true, 10.0}));
  // Each row makes one thing absent or unknown: the battery flag (128 or 255), the line status or
  // the percentage. At 10 % a minute a running model would turn 50 into 30 within the two minutes.
  for (auto [ac, flag, percent] : {std::tuple{0, 128, 50}, {0, 255, 50}, {255, 1, 50}, {0, 1, 255}}) {
    PowerStatus s;
    s.ac_line_status = static_cast<uint8_t>(ac);
    s.battery_flag = static_cast<uint8_t>(flag);
    s.battery_life_percent = static_cast<uint8_t>(percent);
    drivers().set_power_status(s);
    minutes(2);
    EXPECT_EQ(drivers().power_status(), s);
  }
  drivers().set_battery_model({false, 10.0});
  PowerStatus s;
  drivers().set_power_status(s);
  minutes(2);
  EXPECT_EQ(drivers().power_status(), s);
}

TEST_F(DriversTest, BatteryModelRefusesBadRates) {
  // NaN compares false with every bound, so a check that only looks for rates below or above the
  // limits would let it in.
  for (double rate : {-1.0, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(drivers().set_battery_model({true, rate})) << rate;
  }
  EXPECT_FALSE(drivers().battery_model().enabled);
}

TEST_F(DriversTest, DisplayOrientationSwapsTheScreenAcrossPortraitAndLandscape) {
  struct Step {
    int degrees;
    int width, height;
  } steps[] = {{90, 320, 240}, {270, 320, 240}, {180, 240, 320}, {0, 240, 320}};
  // The turns end at 0, so the refused changes further down can be checked against the upright
  // width of 240; a 90 that slipped through would show 320.
  for (const Step& step : steps) {
    ASSERT_EQ(drivers().set_display_orientation(step.degrees), DisplayChange::Successful);
    Screen screen = device_->screen();
    EXPECT_EQ(drivers().display_orientation(), step.degrees);
    EXPECT_EQ(screen.width, step.width) << step.degrees;
    EXPECT_EQ(screen.height, step.height) << step.degrees;
  }
  EXPECT_EQ(drivers().set_display_orientation(45), DisplayChange::BadMode);
  drivers().set_display_refusing(true);
  EXPECT_EQ(drivers().set_display_orientation(90), DisplayChange::Failed);
  EXPECT_EQ(device_->screen().width, 240);
  EXPECT_EQ(drivers().display_orientation(), 0);
}

}  // namespace
