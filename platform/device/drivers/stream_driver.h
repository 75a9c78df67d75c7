// A stream device driver as the device manager sees it. Drivers keep their own state and lock;
// the device manager serialises the calls of one open.
#pragma once

#include <cstdint>
#include <vector>

#include "device/drivers/drivers.h"

namespace ce::device {

class StreamDriver {
 public:
  virtual ~StreamDriver() = default;
  // False when the driver refuses the open (its hardware is not there).
  virtual bool open(uint32_t access, uint32_t share) = 0;
  virtual IoResult io_control(uint32_t code, const std::vector<uint8_t>& input, uint32_t output_size) = 0;
  virtual void close() {}
};

}  // namespace ce::device
