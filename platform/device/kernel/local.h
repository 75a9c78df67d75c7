// Factories of the clock implementations behind make_local_clock().
#pragma once

#include <cstdint>
#include <memory>

#include "device/kernel/clock.h"

namespace ce::device {

std::unique_ptr<Clock> make_real_clock();
// A real clock whose zero is another process's boot, given on the host's monotonic clock in ns
// (a served device's processes share the device's time this way).
std::unique_ptr<Clock> make_real_clock(uint64_t boot_steady_ns);
std::unique_ptr<Clock> make_virtual_clock();

}  // namespace ce::device
