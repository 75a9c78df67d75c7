// The virtual clock: time moves only in advance(), which steps through the deadlines of the
// waiting threads in order and lets every participating thread run to idleness at each step.
//
// Each thread inside wait_until() has a Sleeper record. A sleeper is idle while it is blocked
// on its condition variable and nobody has woken it; it turns busy when notify() or advance()
// wakes it, and stays busy until it blocks again (or leaves wait_until and later comes back).
// A joined thread outside wait_until() is busy. advance() waits until the number of idle
// participant sleepers equals the number of participants.
//
// Waking a sleeper because time moved needs care: the time is guarded by this clock's mutex,
// not by the mutex the sleeper waits with, so advance() takes the sleeper's mutex before it
// notifies. The sleeper holds that mutex from the moment it registers until the condition
// variable releases it, so the notification cannot fall between its check and its wait. A
// sleeper does not leave while such a notification is in flight (`notifying`), so the mutex
// and the condition variable stay valid.
#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "device/kernel/local.h"

namespace ce::device {
namespace {

struct Sleeper {
  std::mutex* user_mutex;
  std::condition_variable* cv;
  uint64_t deadline;
  bool participant;
  bool busy = true;
  int notifying = 0;
};

struct State {
  std::mutex mutex;
  std::condition_variable changed;  // idle counts, notifications in flight
  uint64_t now = 0;
  int participants = 0;
  int idle = 0;
  std::list<Sleeper*> sleepers;
};

// The clocks the calling thread has joined. Holding the state keeps it valid if the clock goes
// first; a thread that ends without leave() leaves here.
struct Memberships {
  std::vector<std::shared_ptr<State>> joined;

  bool has(const State* s) const {
    return std::any_of(joined.begin(), joined.end(), [s](const auto& p) { return p.get() == s; });
  }
  ~Memberships() {
    for (auto& s : joined) {
      std::lock_guard lock(s->mutex);
      --s->participants;
      s->changed.notify_all();
    }
  }
};

thread_local Memberships memberships;

class VirtualClock final : public Clock {
 public:
  bool is_virtual() const override { return true; }

  uint64_t now_ms() const override {
    std::lock_guard lock(state_->mutex);
    return state_->now;
  }

  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                  const std::function<bool()>& pred) override {
    State& s = *state_;
    Sleeper me{lock.mutex(), &cv, deadline_ms, memberships.has(&s)};
    {
      std::lock_guard g(s.mutex);
      s.sleepers.push_back(&me);
    }
    bool result = false;
    for (;;) {
      result = pred();
      if (result) break;
      {
        std::lock_guard g(s.mutex);
        if (s.now >= deadline_ms) break;
        if (me.busy) {
          me.busy = false;
          if (me.participant) ++s.idle;
          s.changed.notify_all();
        }
      }
      cv.wait(lock);
    }
    // Leave with the caller's mutex released, so that an advance() notifying us can finish.
    lock.unlock();
    {
      std::unique_lock g(s.mutex);
      s.changed.wait(g, [&] { return me.notifying == 0; });
      if (!me.busy && me.participant) --s.idle;
      s.sleepers.remove(&me);
      s.changed.notify_all();
    }
    lock.lock();
    return result || pred();
  }

  void notify(std::condition_variable& cv) override {
    {
      std::lock_guard g(state_->mutex);
      for (Sleeper* p : state_->sleepers) {
        if (p->cv == &cv) mark_busy(*p);
      }
    }
    cv.notify_all();
  }

  void join() override {
    if (memberships.has(state_.get())) return;
    std::lock_guard g(state_->mutex);
    memberships.joined.push_back(state_);
    ++state_->participants;
  }

  void leave() override {
    auto& j = memberships.joined;
    auto it = std::find(j.begin(), j.end(), state_);
    if (it == j.end()) return;
    j.erase(it);
    std::lock_guard g(state_->mutex);
    --state_->participants;
    state_->changed.notify_all();
  }

  void advance(uint64_t ms) override {
    std::lock_guard serial(advancing_);
    State& s = *state_;
    const int self = memberships.has(&s) ? 1 : 0;
    std::unique_lock g(s.mutex);
    const uint64_t target = s.now + std::min(ms, kNoDeadline - 1 - s.now);
    for (;;) {
      s.changed.wait(g, [&] { return s.idle + self >= s.participants; });
      uint64_t next = kNoDeadline;
      for (Sleeper* p : s.sleepers) {
        if (!p->busy) next = std::min(next, p->deadline);
      }
      if (next > target) {
        s.now = target;
        return;
      }
      s.now = std::max(s.now, next);
      std::vector<Sleeper*> due;
      for (Sleeper* p : s.sleepers) {
        if (!p->busy && p->deadline <= s.now) {
          mark_busy(*p);
          ++p->notifying;
          due.push_back(p);
        }
      }
      g.unlock();
      for (Sleeper* p : due) {
        { std::lock_guard u(*p->user_mutex); }
        p->cv->notify_all();
      }
      g.lock();
      for (Sleeper* p : due) --p->notifying;
      s.changed.notify_all();
    }
  }

 private:
  void mark_busy(Sleeper& p) {
    if (p.busy) return;
    p.busy = true;
    if (p.participant) --state_->idle;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::mutex advancing_;
};

}  // namespace

std::unique_ptr<Clock> make_virtual_clock() { return std::make_unique<VirtualClock>(); }

}  // namespace ce::device
