/*
 * Picks a device's clock: virtual when asked for, else real time.
 */
#include "device/core/device.h"
#include "device/kernel/local.h"

namespace ce::device {

std::unique_ptr<Clock> make_local_clock(bool virtual_clock) {
  return virtual_clock ? make_virtual_clock() : make_real_clock();
}

}  // namespace ce::device
