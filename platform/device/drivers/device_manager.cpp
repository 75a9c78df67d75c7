/*
 * Keeps stream drivers by name and routes each request from an open id to its device's entry,
 * which holds the driver and its counters. One mutex guards the tables and stays locked during
 * driver calls, so requests to different devices also run one after another. A driver must not
 * call back into the manager, since the mutex is not recursive.
 */
#include "device/drivers/device_manager.h"

#include "base/ascii.h"
#include "winerror.h"

namespace ce::device {
namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool DeviceManager::is_device_name(const std::string& name) {
  return name.size() == 5 && is_letter(name[0]) && is_letter(name[1]) && is_letter(name[2]) && name[3] >= '0' &&
         name[3] <= '9' && name[4] == ':';
}

std::string DeviceManager::key(const std::string& name) {
  return ascii_uppered<char>(name);
}

bool DeviceManager::add(const std::string& name, std::unique_ptr<StreamDriver> driver) {
  if (!is_device_name(name) || !driver) return false;
  std::lock_guard lock(mutex_);
  // A taken name keeps its first driver, and the one passed in is destroyed.
  return devices_.try_emplace(key(name), Entry{std::move(driver), {}}).second;
}

std::vector<std::string> DeviceManager::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, entry] : devices_) out.push_back(name);
  return out;
}

StreamOpen DeviceManager::open(const std::string& name, uint32_t access, uint32_t share) {
  std::lock_guard lock(mutex_);
  // A malformed name skips the lookup and gets the same error as an unknown one; neither has an
  // entry to count the failure on.
  auto it = is_device_name(name) ? devices_.find(key(name)) : devices_.end();
  if (it == devices_.end()) return {0, ERROR_FILE_NOT_FOUND};
  Entry& entry = it->second;
  if (!entry.driver->open(access, share)) {
    ++entry.counters.failed_opens;
    return {0, ERROR_FILE_NOT_FOUND};
  }
  ++entry.counters.opens;
  // Ids start at 1 and are not reused, so 0 can mean failure and a closed id does not reach a
  // later open.
  uint64_t id = next_open_++;
  // The pointer stays valid because entries are not removed and a std::map does not move its
  // elements on insertion.
  opens_[id] = &entry;
  return {id, 0};
}

IoResult DeviceManager::io_control(uint64_t open_id, uint32_t code, const std::vector<uint8_t>& input,
                                   uint32_t output_size) {
  std::lock_guard lock(mutex_);
  auto it = opens_.find(open_id);
  if (it == opens_.end()) return {false, ERROR_INVALID_HANDLE, {}};
  Entry& entry = *it->second;
  ++entry.counters.requests;
  IoResult r = entry.driver->io_control(code, input, output_size);
  if (!r.ok) {
    ++entry.counters.failed_requests;
    r.output.clear();
  } else if (r.output.size() > output_size) {
    r.output.resize(output_size);  // a driver never answers more than was asked for
  }
  return r;
}

bool DeviceManager::close(uint64_t open_id) {
  std::lock_guard lock(mutex_);
  auto it = opens_.find(open_id);
  if (it == opens_.end()) return false;
  Entry& entry = *it->second;
  opens_.erase(it);
  entry.driver->close();
  ++entry.counters.closes;
  return true;
}

StreamCounters DeviceManager::counters(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = devices_.find(key(name));
  // Malformed names need no check here: add() lets none in, so they find nothing and give zeros.
  return it == devices_.end() ? StreamCounters{} : it->second.counters;
}

}  // namespace ce::device
