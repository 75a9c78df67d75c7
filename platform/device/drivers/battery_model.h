// The arithmetic of the battery model (see BatteryModel in drivers.h).
#pragma once

#include <cstdint>

#include "device/drivers/drivers.h"

namespace ce::device {

bool valid_battery_model(const BatteryModel& model);

// Moves the main battery by `elapsed_ms` of device time. `exact_percent` carries the level with
// its fraction between calls (the record holds whole percents); the caller sets it from the
// record whenever the record is programmed.
void advance_battery(PowerStatus& status, double& exact_percent, const BatteryModel& model, uint64_t elapsed_ms);

}  // namespace ce::device
