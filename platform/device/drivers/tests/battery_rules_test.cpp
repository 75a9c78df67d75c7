// The rules by which a person's changes to the batteries become the drivers' records: the flag
// follows the level, charging needs external power and a battery that is not full, levels are
// 0..100, and a refused change leaves everything as it was.
#include <gtest/gtest.h>

#include "device/core/device.h"
#include "device/drivers/battery_model.h"

namespace {

using namespace ce::device;

struct Record {
  uint8_t ac, flag, percent;
};

TEST(BatteryRules, FlagFollowsLevelAndChargingNeedsExternalPower) {
  struct Case {
    Record before;
    BatteryChange change;
    Record after;
    const char* refused;  // part of the reason, or null
  } cases[] = {
      {{0, 1, 80}, {.percent = 19}, {0, 2, 19}, nullptr},
      {{0, 1, 80}, {.percent = 4}, {0, 4, 4}, nullptr},
      {{0, 1, 80}, {.percent = 5}, {0, 2, 5}, nullptr},
      {{0, 1, 80}, {.percent = 20}, {0, 1, 20}, nullptr},
      {{0, 1, 80}, {.ac = true}, {1, 8, 80}, nullptr},               // plugged in: charges
      {{0, 1, 100}, {.ac = true}, {1, 1, 100}, nullptr},             // full: does not
      {{1, 8, 45}, {.ac = false}, {0, 1, 45}, nullptr},              // unplugged: stops
      {{1, 8, 45}, {.charging = false}, {1, 1, 45}, nullptr},
      {{1, 8, 45}, {.percent = 15}, {1, 8, 15}, nullptr},            // keeps charging
      {{1, 8, 99}, {.percent = 100}, {1, 1, 100}, nullptr},          // charged full
      {{0, 128, 255}, {.percent = 50}, {0, 1, 50}, nullptr},         // a battery put in
      {{0, 1, 80}, {.charging = true}, {0, 1, 80}, "external power"},
      {{1, 1, 100}, {.charging = true}, {1, 1, 100}, "full"},
      {{0, 1, 80}, {.percent = 101}, {0, 1, 80}, "out of range"},
      {{0, 1, 80}, {.percent = -1}, {0, 1, 80}, "out of range"},
      {{0, 1, 80}, {.percent = 30, .ac = false, .charging = true}, {0, 1, 80}, "external power"},
  };
  for (const Case& c : cases) {
    PowerStatus s;
    s.ac_line_status = c.before.ac, s.battery_flag = c.before.flag, s.battery_life_percent = c.before.percent;
    PowerStatus untouched = s;
    std::string why = change_battery(s, c.change);
    SCOPED_TRACE(std::to_string(c.before.ac) + "/" + std::to_string(c.before.flag) + "/" +
                 std::to_string(c.before.percent) + ": " + why);
    if (c.refused) {
      EXPECT_NE(why.find(c.refused), std::string::npos);
      EXPECT_EQ(s, untouched);
    } else {
      EXPECT_EQ(why, "");
    }
    EXPECT_EQ(s.ac_line_status, c.after.ac);
    EXPECT_EQ(s.battery_flag, c.after.flag);
    EXPECT_EQ(s.battery_life_percent, c.after.percent);
  }
}

TEST(BatteryRules, BackpackAttachesLevelsAndChargesOnlyOnExternalPower) {
  BootOptions options;
  options.virtual_clock = true;
  Drivers& d = boot_private(options).drivers();
  auto pack = [&] {
    BackpackState b = d.backpack();
    return std::pair{int(backpack_field(b.record, kBackpackPercentAt)),
                     int(backpack_field(b.record, kBackpackFlagsAt))};
  };
  EXPECT_NE(change_batteries(d, {}, {.charging = true}).find("external power"), std::string::npos);
  EXPECT_FALSE(d.backpack().attached);  // refused: nothing attached

  ASSERT_EQ(change_batteries(d, {}, {.percent = 40}), "");  // a level attaches the default pack
  EXPECT_TRUE(d.backpack().attached);
  EXPECT_EQ(pack(), (std::pair{40, int(kBackpackValid)}));
  EXPECT_EQ(backpack_field(d.backpack().record, kBackpackTypeAt), kBackpackTypeLiIon);

  ASSERT_EQ(change_batteries(d, {.ac = true}, {.charging = true}), "");
  EXPECT_EQ(pack(), (std::pair{40, int(kBackpackValid | kBackpackCharging)}));
  EXPECT_EQ(d.power_status().battery_flag, kBatteryCharging);

  EXPECT_NE(change_batteries(d, {}, {.percent = 1000}).find("out of range"), std::string::npos);
  EXPECT_NE(change_batteries(d, {.percent = 30}, {.percent = 100, .charging = true}).find("full"), std::string::npos);
  EXPECT_EQ(d.power_status().battery_life_percent, 80);  // the main battery's half is not applied either

  ASSERT_EQ(change_batteries(d, {.ac = false}, {}), "");  // unplugged: both stop charging
  EXPECT_EQ(pack(), (std::pair{40, int(kBackpackValid)}));
  EXPECT_EQ(d.power_status().battery_flag, kBatteryHigh);

  EXPECT_NE(change_batteries(d, {}, {.attached = false, .percent = 3}).find("attached"), std::string::npos);
  ASSERT_EQ(change_batteries(d, {}, {.attached = false}), "");
  EXPECT_FALSE(d.backpack().attached);
}

}  // namespace
