// The backpack battery's stream driver ("BAT2:"). It answers the status request with the
// programmed 22-byte record, or with its first bytes only, or fails it; while the pack is
// detached the device does not open.
#pragma once

#include <mutex>

#include "device/drivers/stream_driver.h"

namespace ce::device {

class BackpackDriver final : public StreamDriver {
 public:
  bool open(uint32_t access, uint32_t share) override;
  IoResult io_control(uint32_t code, const std::vector<uint8_t>& input, uint32_t output_size) override;

  void attach(const BackpackRecord& record);
  void detach();
  void set_failing(bool failing);
  void set_short_answer(std::optional<uint32_t> bytes);
  BackpackState state() const;

 private:
  mutable std::mutex mutex_;
  BackpackState state_;
};

}  // namespace ce::device
