/*
 * Answers the backpack battery's status request from a programmed state. The setters write that
 * state and the device calls read it under one mutex, so a request never sees half a change. The
 * settings are independent: attaching or detaching leaves the failing and short-answer settings as
 * they were.
 */
#include "device/drivers/backpack_driver.h"

#include <algorithm>

#include "winerror.h"

namespace ce::device {
namespace {

// Low byte first: 300 (0x012C) is stored as 2C 01.
void put16(BackpackRecord& r, size_t offset, uint16_t v) {
  r[offset] = static_cast<uint8_t>(v & 0xFF);
  r[offset + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

BackpackRecord make_backpack_record(uint16_t percent, uint16_t flags, uint16_t type) {
  BackpackRecord r{};
  put16(r, 6, percent);
  put16(r, 10, flags);
  put16(r, 20, type);
  return r;
}

bool BackpackDriver::open(uint32_t, uint32_t) {
  std::lock_guard lock(mutex_);
  return state_.attached;
}

IoResult BackpackDriver::io_control(uint32_t code, const std::vector<uint8_t>&, uint32_t output_size) {
  std::lock_guard lock(mutex_);
  if (!state_.attached) return {false, ERROR_DEV_NOT_EXIST, {}};  // removed while open
  if (code != kIoctlBackpackGetStatus) return {false, ERROR_NOT_SUPPORTED, {}};
  if (state_.failing) return {false, ERROR_GEN_FAILURE, {}};
  size_t n = state_.record.size();
  // A short answer of 4 gives 4 bytes, 30 still gives the record's 22, and 0 succeeds with no
  // bytes. The buffer check below uses this reduced size, so a 4-byte buffer is then enough.
  if (state_.short_answer) n = std::min<size_t>(n, *state_.short_answer);
  if (output_size < n) return {false, ERROR_INSUFFICIENT_BUFFER, {}};
  return {true, 0, std::vector<uint8_t>(state_.record.begin(), state_.record.begin() + n)};
}

void BackpackDriver::attach(const BackpackRecord& record) {
  std::lock_guard lock(mutex_);
  state_.attached = true;
  state_.record = record;
}

void BackpackDriver::detach() {
  std::lock_guard lock(mutex_);
  state_.attached = false;
}

void BackpackDriver::set_failing(bool failing) {
  std::lock_guard lock(mutex_);
  state_.failing = failing;
}

void BackpackDriver::set_short_answer(std::optional<uint32_t> bytes) {
  std::lock_guard lock(mutex_);
  state_.short_answer = bytes;
}

BackpackState BackpackDriver::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

}  // namespace ce::device
