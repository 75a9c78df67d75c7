#include "device/drivers/battery_model.h"

#include <algorithm>
#include <cmath>

namespace ce::device {

bool valid_battery_model(const BatteryModel& model) {
  return std::isfinite(model.percent_per_minute) && model.percent_per_minute >= 0 &&
         model.percent_per_minute <= 6000;
}

void advance_battery(PowerStatus& status, double& exact_percent, const BatteryModel& model, uint64_t elapsed_ms) {
  if (!model.enabled || status.battery_flag == 128 || status.battery_flag == 255) return;
  if (status.battery_life_percent > 100) return;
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
  if (status.ac_line_status == 1) {
    status.battery_flag = status.battery_life_percent < 100 ? 8 : 1;
  } else {
    status.battery_flag = status.battery_life_percent < 5 ? 4 : status.battery_life_percent < 20 ? 2 : 1;
  }
}

}  // namespace ce::device
