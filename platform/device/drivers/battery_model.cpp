/*
 * Moves the main battery's level over time and turns requested changes into driver records. The
 * change functions work out the whole result and check it before they write, which is what lets a
 * refusal leave the record as it was. change_batteries() reads both records from the drivers, runs
 * the main battery first because the backpack depends on the resulting line status, and programs
 * the drivers last.
 */
#include "device/drivers/battery_model.h"

#include <algorithm>
#include <cmath>

namespace ce::device {

// At the top rate of 6000 a battery crosses its whole range in one second. NaN and infinity are
// refused.
bool valid_battery_model(const BatteryModel& model) {
  return std::isfinite(model.percent_per_minute) && model.percent_per_minute >= 0 &&
         model.percent_per_minute <= 6000;
}

// The limits themselves belong to the better state: 4 is critical, 5 and 19 are low, 20 is high.
uint8_t level_flag(uint8_t percent) {
  return percent < kCriticalBelow ? kBatteryCritical : percent < kLowBelow ? kBatteryLow : kBatteryHigh;
}

void advance_battery(PowerStatus& status, double& exact_percent, const BatteryModel& model, uint64_t elapsed_ms) {
  if (!model.enabled || status.battery_flag == kNoBattery || status.battery_flag == kBatteryUnknown) return;
  if (status.battery_life_percent > 100) return;
  // At 1.5 percent a minute, 20000 ms give 0.5: a discharging battery goes from 80.0 to 79.5 and
  // the record shows 79.
  double delta = model.percent_per_minute * static_cast<double>(elapsed_ms) / 60000.0;
  if (status.ac_line_status == 1) {
    exact_percent = std::min(100.0, exact_percent + delta);
  } else if (status.ac_line_status == 0) {
    exact_percent = std::max(0.0, exact_percent - delta);
  } else {
    return;
  }
  // A small tolerance keeps sums of fractions such as 0.1 from stopping just short of a whole
  // percent.
  int percent = static_cast<int>(std::floor(exact_percent + 1e-9));
  status.battery_life_percent = static_cast<uint8_t>(std::clamp(percent, 0, 100));
  // On external power 99 is still charging; at 100 the flag changes to high.
  bool charging = status.ac_line_status == 1 && status.battery_life_percent < 100;
  status.battery_flag = charging ? kBatteryCharging : level_flag(status.battery_life_percent);
}

BatteryView battery_view(const PowerStatus& s) {
  BatteryView v;
  v.ac = s.ac_line_status == 1;
  v.known = s.battery_flag != kNoBattery && s.battery_flag != kBatteryUnknown && s.battery_life_percent <= 100;
  // An unknown level (255) is shown as 0, so a reader has to look at `known` before trusting the
  // number.
  v.percent = s.battery_life_percent <= 100 ? s.battery_life_percent : 0;
  v.charging = s.battery_flag == kBatteryCharging;
  return v;
}

namespace {

std::string check_level(const std::optional<int>& percent, const char* what) {
  if (percent && (*percent < 0 || *percent > 100))
    return std::string(what) + " level " + std::to_string(*percent) + " is out of range (0 to 100 %)";
  return "";
}

}  // namespace

std::string change_battery(PowerStatus& status, const BatteryChange& change) {
  if (std::string bad = check_level(change.percent, "the battery"); !bad.empty()) return bad;
  BatteryView now = battery_view(status);
  // A battery that is absent or unknown counts as full when no level is given. Turning on external
  // power alone for such a record leaves it at 100 with the high flag, so it is known from then
  // on.
  int percent = change.percent.value_or(now.known ? now.percent : 100);
  bool ac = change.ac.value_or(now.ac);
  bool charging;
  // An explicit charging request wins, then a change of external power decides; otherwise the
  // battery goes on as it was. Setting the level to 100 while it charges therefore stops the
  // charging rather than being refused.
  if (change.charging) charging = *change.charging;
  else if (change.ac) charging = ac && percent < 100;  // plugged in: it charges unless full
  else charging = ac && now.charging && percent < 100;
  if (charging && !ac) return "the battery charges only on external power (AC off)";
  if (charging && percent >= 100) return "a full battery does not charge";
  // Nothing is written before this point. A line status of 2 or 255 becomes 0 here unless the
  // change turns external power on.
  status.ac_line_status = ac ? 1 : 0;
  status.battery_life_percent = uint8_t(percent);
  status.battery_flag = charging ? kBatteryCharging : level_flag(uint8_t(percent));
  return "";
}

// Reads a little-endian field; `at` + 1 must still lie inside the 22 bytes.
uint16_t backpack_field(const BackpackRecord& record, size_t at) { return uint16_t(record[at] | record[at + 1] << 8); }

std::string change_backpack(BackpackState& state, const BackpackChange& change, bool ac) {
  if (std::string bad = check_level(change.percent, "the backpack"); !bad.empty()) return bad;
  bool attach = change.attached.value_or(state.attached || change.percent || change.charging);
  if (!attach) {
    if (change.percent || change.charging) return "a level or charging needs the backpack attached";
    state.attached = false;
    return "";
  }
  BackpackRecord record =
      state.attached ? state.record : make_backpack_record(kDefaultBackpackPercent, kBackpackValid, kBackpackTypeLiIon);
  uint16_t flags = backpack_field(record, kBackpackFlagsAt);
  // The 16-bit field can hold more than a percentage, so a stored 300 is taken as 100.
  int percent = change.percent.value_or(std::min<int>(backpack_field(record, kBackpackPercentAt), 100));
  // Unlike the main battery, a pack does not start charging because external power came on; it
  // only keeps a charging flag it already has.
  bool charging = change.charging.value_or((flags & kBackpackCharging) && ac && percent < 100);
  if (charging && !ac) return "the backpack charges only on external power (AC off)";
  if (charging && percent >= 100) return "a full backpack does not charge";
  // Only the charging bit changes: 0x0021 becomes 0x0020, and other bits in the record survive.
  flags = uint16_t((flags & ~kBackpackCharging) | (charging ? kBackpackCharging : 0));
  record[kBackpackPercentAt] = uint8_t(percent), record[kBackpackPercentAt + 1] = 0;
  record[kBackpackFlagsAt] = uint8_t(flags), record[kBackpackFlagsAt + 1] = uint8_t(flags >> 8);
  state.attached = true;
  state.record = record;
  return "";
}

std::string change_batteries(Drivers& drivers, const BatteryChange& battery, const BackpackChange& backpack) {
  PowerStatus status = drivers.power_status();
  // This changes a local copy, so a refusal of the backpack's change further down also drops the
  // main battery's.
  if (std::string bad = change_battery(status, battery); !bad.empty()) return bad;
  BackpackState pack = drivers.backpack();
  bool ac = status.ac_line_status == 1;
  BackpackChange pack_change = backpack;
  // External power gone: the pack stops charging with the main battery.
  if (!ac && pack.attached && !pack_change.charging && (backpack_field(pack.record, kBackpackFlagsAt) & kBackpackCharging))
    pack_change.charging = false;
  bool pack_touched = pack_change.attached || pack_change.percent || pack_change.charging;
  if (pack_touched) {
    if (std::string bad = change_backpack(pack, pack_change, ac); !bad.empty()) return bad;
  }
  // A change to the backpack alone does not program the main record again.
  if (battery.percent || battery.ac || battery.charging) drivers.set_power_status(status);
  if (pack_touched) {
    if (pack.attached) drivers.attach_backpack(pack.record);
    else drivers.detach_backpack();
  }
  return "";
}

}  // namespace ce::device
