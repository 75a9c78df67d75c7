// Watches the connections of callers blocked in long calls, so that a caller that dies while
// the device holds it is noticed at once (its session thread is not reading then).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace ce::device::transport {

class HangupWatch {
 public:
  HangupWatch();
  ~HangupWatch();
  HangupWatch(const HangupWatch&) = delete;
  HangupWatch& operator=(const HangupWatch&) = delete;

  // Calls `gone` (on the watch's thread, once) when the peer of fd hangs up; until unwatch().
  void watch(int fd, std::function<void()> gone);
  void unwatch(int fd);

 private:
  void run();
  void wake();

  std::mutex mutex_;
  std::map<int, std::function<void()>> fds_;
  bool stopping_ = false;
  int wake_fd_ = -1;
  std::thread thread_;
};

// Watches fd for as long as it lives.
class HangupScope {
 public:
  HangupScope(HangupWatch& w, int fd, std::function<void()> gone) : w_(w), fd_(fd) { w_.watch(fd_, std::move(gone)); }
  ~HangupScope() { w_.unwatch(fd_); }
  HangupScope(const HangupScope&) = delete;
  HangupScope& operator=(const HangupScope&) = delete;

 private:
  HangupWatch& w_;
  int fd_;
};

}  // namespace ce::device::transport
