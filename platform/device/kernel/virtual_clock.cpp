// The virtual clock: time moves only in advance(), which steps through the deadlines of the
// waiting threads in order and lets every participating thread run to idleness at each step
// (participation.h keeps who takes part and who is idle).
#include <algorithm>
#include <memory>

#include "device/kernel/local.h"
#include "device/kernel/participation.h"

namespace ce::device {
namespace {

class VirtualClock final : public Clock {
 public:
  bool is_virtual() const override { return true; }

  uint64_t now_ms() const override {
    std::lock_guard lock(state_->mutex);
    return state_->now;
  }

  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                  const std::function<bool()>& pred) override {
    return state_->wait_until(lock, cv, deadline_ms, pred);
  }
  void notify(std::condition_variable& cv) override { state_->notify(cv); }
  void join() override { state_->join(); }
  void leave() override { state_->leave(); }

  bool advance_unless(uint64_t ms, const std::function<bool()>& stop) override {
    std::lock_guard serial(advancing_);
    Participation& s = *state_;
    const int self = s.joined_by_caller() ? 1 : 0;
    std::unique_lock g(s.mutex);
    const uint64_t target = s.now + std::min(ms, kNoDeadline - 1 - s.now);
    auto idle = [&] { return s.idle_locked(self); };
    // Asked without the clock's lock, every kStopLook of real time, while it waits and between steps.
    auto stopped = [&] {
      g.unlock();
      const bool yes = stop();
      g.lock();
      return yes;
    };
    auto look = std::chrono::steady_clock::now() + kStopLook;
    for (;;) {
      if (!stop) {
        s.changed.wait(g, idle);
      } else {
        while (!s.changed.wait_until(g, look, idle)) {
          if (stopped()) return false;
          look = std::chrono::steady_clock::now() + kStopLook;
        }
        if (std::chrono::steady_clock::now() >= look) {
          if (stopped()) return false;
          look = std::chrono::steady_clock::now() + kStopLook;
          continue;  // idle again first
        }
      }
      uint64_t next = s.next_deadline_locked();
      if (next > target) {
        s.now = target;
        return true;
      }
      s.now = std::max(s.now, next);
      s.wake_due(g);
    }
  }

 private:
  std::shared_ptr<Participation> state_ = std::make_shared<Participation>();
  std::mutex advancing_;
};

}  // namespace

std::unique_ptr<Clock> make_virtual_clock() { return std::make_unique<VirtualClock>(); }

}  // namespace ce::device
