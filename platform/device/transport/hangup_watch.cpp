/*
 * A background thread polls the watched descriptors together with an eventfd, and runs a
 * descriptor's callback when its peer hangs up. Registration and removal edit a map under the
 * mutex and then write the eventfd, so a blocked poll returns and the next round builds its list
 * afresh. A callback leaves the map before it runs, which is what makes it fire once.
 */
#include "device/transport/hangup_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace ce::device::transport {

HangupWatch::HangupWatch() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  thread_ = std::thread([this] { run(); });
}

HangupWatch::~HangupWatch() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

void HangupWatch::watch(int fd, std::function<void()> gone) {
  {
    std::lock_guard lock(mutex_);
    fds_[fd] = std::move(gone);
  }
  wake();
}

void HangupWatch::unwatch(int fd) {
  {
    std::lock_guard lock(mutex_);
    fds_.erase(fd);
  }
  wake();
}

void HangupWatch::wake() {
  uint64_t one = 1;
  if (wake_fd_ >= 0) (void)!::write(wake_fd_, &one, sizeof one);
}

void HangupWatch::run() {
  for (;;) {
    std::vector<pollfd> fds;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Slot 0 belongs to the eventfd, so the scan of the results below starts at 1.
      fds.push_back({wake_fd_, POLLIN, 0});
      for (const auto& [fd, gone] : fds_) fds.push_back({fd, POLLRDHUP, 0});
    }
    // Without an event descriptor, look again now and then.
    ::poll(fds.data(), fds.size(), wake_fd_ < 0 ? 100 : -1);
    if (wake_fd_ >= 0) {
      uint64_t n;
      (void)!::read(wake_fd_, &n, sizeof n);
    }
    std::vector<std::function<void()>> calls;
    {
      std::lock_guard lock(mutex_);
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) continue;
        auto it = fds_.find(fds[i].fd);
        if (it == fds_.end()) continue;
        calls.push_back(std::move(it->second));
        fds_.erase(it);
      }
    }
    // The mutex is released by now, so a callback may call watch() or unwatch() itself without
    // deadlock.
    for (auto& call : calls) call();
  }
}

}  // namespace ce::device::transport
