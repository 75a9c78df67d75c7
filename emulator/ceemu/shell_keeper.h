// Keeps the shell running: starts it, and starts it again when it ends (the device log says so,
// with its exit code), at most kRestartsPerMinute times within a minute; a shell that keeps
// ending waits for the minute to pass before it is started again, so it never spins.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "device/core/device.h"
#include "device/kernel/objects.h"
#include "device/transport/server.h"

namespace ceemu {

class ShellKeeper {
 public:
  static constexpr int kRestartsPerMinute = 3;

  // `program` is the shell's device path.
  ShellKeeper(ce::device::Device& device, ce::device::transport::Server& server, std::string program);
  ~ShellKeeper();
  ShellKeeper(const ShellKeeper&) = delete;
  ShellKeeper& operator=(const ShellKeeper&) = delete;

  // Starts the shell and keeps it; false (with the launch error in `error`) when it did not start.
  bool start(uint32_t& error);
  // From now on a shell that ends stays ended (the device is shutting down).
  void stop();
  // Whether the shell runs and shows a window.
  bool up() const;

 private:
  // The shell started now, or 0 when it did not start; logs a failure.
  ce::device::ObjectId launch(uint32_t& error);
  void keep(ce::device::ObjectId process);
  // Waits (real time) until `until` or stop(); false when stopped.
  bool pause_until(std::chrono::steady_clock::time_point until);

  ce::device::Device& device_;
  ce::device::transport::Server& server_;
  std::string program_;
  ce::device::ObjectId stop_event_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  uint32_t pid_ = 0;  // of the shell started last
  bool stopping_ = false;
  std::deque<std::chrono::steady_clock::time_point> restarts_;  // within the last minute
  std::thread thread_;
};

}  // namespace ceemu
