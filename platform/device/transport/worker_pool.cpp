/*
 * Runs each job on an idle thread when enough are waiting, otherwise on a new one. run() queues
 * the job under mutex_, work() takes it out and runs it unlocked, and both jobs_ and running_ must
 * be empty before drain() or the destructor goes on.
 */
#include "device/transport/worker_pool.h"

#include <chrono>

namespace ce::device::transport {
namespace {

// A thread beyond those kept for good ends after this long without a call.
constexpr auto kLinger = std::chrono::seconds(5);

}  // namespace

WorkerPool::WorkerPool(size_t keep) : keep_(keep) {}

WorkerPool::~WorkerPool() {
  std::list<Worker> workers;
  {
    std::unique_lock lock(mutex_);
    idle_cv_.wait(lock, [&] { return jobs_.empty() && running_ == 0; });
    stopping_ = true;
    jobs_cv_.notify_all();
    workers.swap(workers_);
  }
  // Joined without the lock, since a worker must retake mutex_ to leave its wait.
  for (Worker& w : workers) w.thread.join();
}

void WorkerPool::run(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  reap_locked();
  jobs_.push_back(std::move(job));
  // A woken thread counts as idle until it holds the lock, so queued jobs are compared too: two
  // idle threads and a third queued job give 3 > 2, a new thread.
  if (idle_ >= jobs_.size()) {
    jobs_cv_.notify_one();
    return;
  }
  Worker& w = workers_.emplace_back();
  w.thread = std::thread([this, &w] { work(w); });
}

void WorkerPool::drain() {
  std::unique_lock lock(mutex_);
  idle_cv_.wait(lock, [&] { return jobs_.empty() && running_ == 0; });
}

void WorkerPool::reap_locked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->finished) {
      it->thread.join();  // it has returned from work(): joining does not wait
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void WorkerPool::work(Worker& self) {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    bool woken = jobs_cv_.wait_for(lock, kLinger, [&] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (stopping_) return;
    if (!woken && workers_.size() > keep_) {
      self.finished = true;
      return;
    }
    if (jobs_.empty()) continue;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    lock.unlock();
    job();
    // Destroys the job's captures before it counts as done, and outside the lock.
    job = nullptr;
    lock.lock();
    --running_;
    if (jobs_.empty() && running_ == 0) idle_cv_.notify_all();
  }
}

}  // namespace ce::device::transport
