// The battery icon: the charge bands, external power, the attention byte, unknown charges and
// the change reported to the caller.
#include <gtest/gtest.h>

#include "plugin_fixture.h"

namespace {

using todayplug_test::Plugin;

constexpr int kUnchosen = 4242;  // an id that no band gives, to see "left as it was"

TEST(BatteryIcon, ChargeBandsAtEveryBoundary) {
  struct Row {
    DWORD percent;
    int icon;
  };
  // The rows sit on both edges of each band: 5 still gives 107 and 6 already gives 108. Above 100
  // no band applies, up to the largest DWORD.
  for (const Row& r : {Row{0, 107}, Row{5, 107}, Row{6, 108}, Row{10, 108}, Row{11, 112}, Row{25, 112}, Row{26, 109},
                       Row{50, 109}, Row{51, 110}, Row{75, 110}, Row{76, 111}, Row{100, 111}, Row{101, kUnchosen},
                       Row{255, kUnchosen}, Row{0xFFFFFFFF, kUnchosen}}) {
    // Set again for each row, or the row of 101 would find the 111 that the row of 100 left.
    g_nPowerIconId = kUnchosen;
    SelectBatteryIcon(r.percent);
    EXPECT_EQ(g_nPowerIconId, r.icon) << r.percent << " %";
  }
}

TEST(BatteryIcon, PowerStatusChoosesTheIcon) {
  struct Row {
    const char* what;
    uint8_t ac, percent, byte15;
    int before, after;
    bool changed;
  };
  // The attention byte wins over external power, and external power wins over the charge: 30 % on
  // external power is 106, not 109. For both bytes only the value 1 counts in these rows.
  const Row rows[] = {
      {"on battery", 0, 40, 0, 0, 109, true},
      {"external power at 30 %", 1, 30, 0, 109, 106, true},
      {"external power, attention byte", 1, 30, 1, 106, 115, true},
      {"attention byte on battery", 0, 90, 1, 0, 115, true},
      {"byte 15 of 2 is no alert", 0, 90, 2, 0, 111, true},
      {"backup power is not external power", 2, 20, 0, 0, 112, true},
      {"101 % on battery", 0, 101, 0, 110, 110, false},
      {"255 on battery before any choice", 0, 255, 0, 0, 0, false},
      {"same band", 0, 60, 0, 110, 110, false},
  };
  Plugin plugin;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ce::device::PowerStatus status;
    status.ac_line_status = r.ac;
    status.battery_life_percent = r.percent;
    status.reserved3 = r.byte15;
    plugin.drivers().set_power_status(status);
    // The result is judged against the id held before the call, so 60 % after 110 is no change.
    g_nPowerIconId = r.before;
    EXPECT_EQ(UpdatePowerIcon(), r.changed);
    EXPECT_EQ(g_nPowerIconId, r.after);
  }
}

TEST(BatteryIcon, SecondSampleOfTheSameStatusReportsNoChange) {
  Plugin plugin;
  ce::device::PowerStatus status;
  status.battery_life_percent = 8;
  plugin.drivers().set_power_status(status);
  EXPECT_TRUE(UpdatePowerIcon());
  EXPECT_EQ(g_nPowerIconId, 108);
  EXPECT_FALSE(UpdatePowerIcon());
  EXPECT_EQ(g_nPowerIconId, 108);
}

TEST(BatteryIcon, FailedQueryReadsAsAnEmptyBattery) {
  Plugin plugin;
  plugin.drivers().set_power_failing(true);
  // With 111 in place, a failure read as an unknown charge would leave 111; read as 0 % it gives
  // 107.
  g_nPowerIconId = 111;
  EXPECT_TRUE(UpdatePowerIcon());
  EXPECT_EQ(g_nPowerIconId, 107);
}

}  // namespace
