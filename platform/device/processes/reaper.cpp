/*
 * Collects ended children on one background thread and hands each wait status to the callback
 * given with the pid. watch() adds to the list under the mutex and wakes the thread, which
 * rebuilds its poll set on every round. Poll only decides when to look; waitpid() decides which
 * children have ended.
 */
#include "device/processes/reaper.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace ce::device {
namespace {

constexpr int kPollMs = 50;  // only when some child has no process descriptor

// Gives -1 when the system call is unknown at build time or fails at run time; run() then polls
// for that child.
int open_process_fd(pid_t pid) {
#ifdef SYS_pidfd_open
  long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  (void)pid;
  return -1;
}

}  // namespace

Reaper::Reaper() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) { thread_ = std::thread([this] { run(); }); }

// The flag is set before the wake-up so the thread sees it on its next look. After join() nothing
// else uses the list, so it is read without the lock.
Reaper::~Reaper() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
  for (const Child& c : children_) {
    if (c.fd >= 0) ::close(c.fd);
  }
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

// A child that ended before this call is still found, as it stays a zombie until waitpid()
// collects it.
void Reaper::watch(pid_t pid, Ended ended) {
  int fd = open_process_fd(pid);
  {
    std::lock_guard lock(mutex_);
    children_.push_back({pid, fd, std::move(ended)});
  }
  wake();
}

void Reaper::wake() {
  uint64_t one = 1;
  if (wake_fd_ >= 0) (void)!::write(wake_fd_, &one, sizeof one);
}

void Reaper::run() {
  for (;;) {
    std::vector<pollfd> fds;
    bool polling = wake_fd_ < 0;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (wake_fd_ >= 0) fds.push_back({wake_fd_, POLLIN, 0});
      for (const Child& c : children_) {
        if (c.fd >= 0) {
          fds.push_back({c.fd, POLLIN, 0});
        } else {
          polling = true;
        }
      }
    }
    // With no timeout only a descriptor ends the wait, so a change to the list or the flag must be
    // followed by wake().
    int n = ::poll(fds.data(), fds.size(), polling ? kPollMs : -1);
    if (n < 0 && errno != EINTR) polling = true;
    if (wake_fd_ >= 0) {
      // Resets the counter, or poll would return at once forever; the descriptor is non-blocking,
      // so this does not hang when a child's exit caused the return.
      uint64_t count;
      (void)!::read(wake_fd_, &count, sizeof count);
    }

    // Collect the children that ended, then report them outside the lock.
    std::vector<std::pair<Ended, int>> ended;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        pid_t r = ::waitpid(it->pid, &status, WNOHANG);
        if (r == it->pid || (r < 0 && errno == ECHILD)) {
          if (r < 0) status = 0;  // reaped elsewhere: its status is lost
          if (it->fd >= 0) ::close(it->fd);
          ended.emplace_back(std::move(it->ended), status);
          it = children_.erase(it);
        } else {
          ++it;
        }
      }
    }
    // Without the lock held, a callback may itself call watch(). A slow one delays the reports
    // after it.
    for (auto& [callback, status] : ended) callback(status);
  }
}

}  // namespace ce::device
