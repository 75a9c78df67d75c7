// The battery model: the arithmetic that moves the main battery over time (see BatteryModel in
// drivers.h), and the rules by which a person's changes to the batteries become records as the
// drivers report them. The emulator's device panel and `cectl battery` / `cectl backpack set`
// both go through change_battery() and change_backpack(), so they keep the records alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "device/drivers/drivers.h"

namespace ce::device {

bool valid_battery_model(const BatteryModel& model);

// Moves the main battery by `elapsed_ms` of device time. `exact_percent` carries the level with
// its fraction between calls (the record holds whole percents); the caller sets it from the
// record whenever the record is programmed.
void advance_battery(PowerStatus& status, double& exact_percent, const BatteryModel& model, uint64_t elapsed_ms);

// Battery flags as the power driver reports them: one state, never a combination.
inline constexpr uint8_t kBatteryHigh = 1, kBatteryLow = 2, kBatteryCritical = 4, kBatteryCharging = 8,
                         kNoBattery = 128, kBatteryUnknown = 255;
inline constexpr int kLowBelow = 20, kCriticalBelow = 5;  // percent

// The flag of a battery at this level that is not charging: high, low under 20 %, critical
// under 5 %.
uint8_t level_flag(uint8_t percent);

// A change to the main battery; what is not given keeps its value. Turning external power on
// starts charging a battery that is not full, turning it off stops it.
struct BatteryChange {
  std::optional<int> percent{};  // 0..100
  std::optional<bool> ac{};
  std::optional<bool> charging{};
};

// The main battery as a person sees it (derived from the record).
struct BatteryView {
  bool known = false;  // false: no battery, or its state unknown
  int percent = 0;
  bool ac = false;
  bool charging = false;
};
BatteryView battery_view(const PowerStatus& status);

// Applies a change to the record: the level, the line status (1 on external power, 0 off) and
// the flag that follows from them (charging, or the level's flag). Returns "" or the reason it
// is refused (the record is then unchanged): a level out of 0..100, charging without external
// power, charging a full battery.
std::string change_battery(PowerStatus& status, const BatteryChange& change);

// The backpack battery's record fields and flags.
inline constexpr size_t kBackpackPercentAt = 6, kBackpackFlagsAt = 10, kBackpackTypeAt = 20;
inline constexpr uint16_t kBackpackCharging = 0x0001, kBackpackValid = 0x0020, kBackpackTypeLiIon = 0x0040;
// The pack that is attached when nothing else is said: 70 %, valid, lithium-ion.
inline constexpr uint16_t kDefaultBackpackPercent = 70;

uint16_t backpack_field(const BackpackRecord& record, size_t at);

// A change to the backpack battery; what is not given keeps its value. Like the main battery it
// charges only on external power (`ac` is the main record's line status).
struct BackpackChange {
  std::optional<bool> attached{};
  std::optional<int> percent{};  // 0..100
  std::optional<bool> charging{};
};

// Applies a change to the backpack's state. A pack attached anew starts from the default pack;
// a level or charging given for a detached pack attaches it. Returns "" or the reason it is
// refused (nothing changes): a level out of 0..100, charging without external power, charging
// a full pack, a level or charging given with attached off.
std::string change_backpack(BackpackState& state, const BackpackChange& change, bool ac);

// Applies both rules on the drivers, including that the pack stops charging when external power
// goes. Returns "" or the reason (nothing changes).
std::string change_batteries(Drivers& drivers, const BatteryChange& battery, const BackpackChange& backpack);

}  // namespace ce::device
