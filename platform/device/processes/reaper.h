// Watches the child processes a device started and reports how each one ended. One thread waits
// on a process descriptor per child (and on a wake-up descriptor for new children and for
// stopping); where process descriptors are not available it polls.
#pragma once

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ce::device {

class Reaper {
 public:
  // Receives the child's exit status as waitpid() reports it. Called on the reaper's thread.
  using Ended = std::function<void(int wait_status)>;

  Reaper();
  // Stops watching; children still running are left to run and are no longer reported.
  ~Reaper();
  Reaper(const Reaper&) = delete;
  Reaper& operator=(const Reaper&) = delete;

  void watch(pid_t pid, Ended ended);

 private:
  struct Child {
    pid_t pid;
    int fd;  // process descriptor, or -1
    Ended ended;
  };

  void run();
  void wake();

  std::mutex mutex_;
  std::vector<Child> children_;
  bool stopping_ = false;
  int wake_fd_ = -1;
  std::thread thread_;
};

}  // namespace ce::device
