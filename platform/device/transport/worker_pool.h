// Threads for the calls that may block (waits, sends to other processes, clock advances): each
// call gets a thread at once, so that no blocked call ever holds up another, whatever it waits
// for. Threads that finish stay for a while for the next call; a few stay for good. The number
// of threads is bounded by the calls in progress, which the server bounds (one per connection).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace ce::device::transport {

class WorkerPool {
 public:
  explicit WorkerPool(size_t keep = 4);
  // Waits for every call in progress to finish.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void run(std::function<void()> job);
  // Blocks until no call is in progress.
  void drain();

 private:
  struct Worker {
    std::thread thread;
    bool finished = false;
  };
  void work(Worker& self);
  void reap_locked();

  const size_t keep_;
  std::mutex mutex_;
  std::condition_variable jobs_cv_;
  std::condition_variable idle_cv_;
  std::deque<std::function<void()>> jobs_;
  std::list<Worker> workers_;
  size_t idle_ = 0;
  size_t running_ = 0;
  bool stopping_ = false;
};

}  // namespace ce::device::transport
