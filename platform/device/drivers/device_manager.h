// The device manager: the stream drivers by name ("BAT2:") and the opens made on them, with the
// counters of each device.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/drivers/stream_driver.h"

namespace ce::device {

class DeviceManager {
 public:
  // Whether `name` has the form of a stream device name: three letters, a digit and a colon.
  static bool is_device_name(const std::string& name);

  // Registers a driver under a device name; false when the name is malformed or taken.
  bool add(const std::string& name, std::unique_ptr<StreamDriver> driver);

  std::vector<std::string> names() const;
  StreamOpen open(const std::string& name, uint32_t access, uint32_t share);
  IoResult io_control(uint64_t open_id, uint32_t code, const std::vector<uint8_t>& input, uint32_t output_size);
  bool close(uint64_t open_id);
  StreamCounters counters(const std::string& name) const;

 private:
  struct Entry {
    std::unique_ptr<StreamDriver> driver;
    StreamCounters counters;
  };

  static std::string key(const std::string& name);  // upper case

  mutable std::mutex mutex_;
  std::map<std::string, Entry> devices_;   // by key()
  std::map<uint64_t, Entry*> opens_;
  uint64_t next_open_ = 1;
};

}  // namespace ce::device
