// Factories of the clock implementations behind make_local_clock().
#pragma once

#include <memory>

#include "device/kernel/clock.h"

namespace ce::device {

std::unique_ptr<Clock> make_real_clock();
std::unique_ptr<Clock> make_virtual_clock();

}  // namespace ce::device
