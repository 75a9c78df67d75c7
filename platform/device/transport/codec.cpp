#include "device/transport/codec.h"

#include <cmath>
#include <cstdint>

namespace ce::device::wire {

// The rate travels in millionths of a percent per minute, so that it is exact both ways for
// every rate a person types. A rate beyond that range (or not a number) travels as the nearest
// end, which the device refuses as it refuses the rate itself.
void Codec<BatteryModel>::put(Writer& w, const BatteryModel& v) {
  const double micro = v.percent_per_minute * 1e6;
  int64_t n = micro < 0 ? INT64_MIN : INT64_MAX;
  if (std::fabs(micro) < 9.2e18) n = static_cast<int64_t>(micro + (micro < 0 ? -0.5 : 0.5));
  w.boolean(v.enabled).i64(n);
}

BatteryModel Codec<BatteryModel>::get(Reader& r, const char*) {
  BatteryModel m;
  m.enabled = r.boolean("enabled");
  m.percent_per_minute = double(r.i64("micro_percent_per_minute")) / 1e6;
  return m;
}

}  // namespace ce::device::wire
