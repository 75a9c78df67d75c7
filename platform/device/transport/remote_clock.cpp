#include "device/transport/remote_clock.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <thread>
#include <vector>

#include "device/kernel/local.h"
#include "device/transport/remote.h"

namespace ce::device::transport {

std::unique_ptr<Clock> make_remote_real_clock(uint64_t boot_steady_ns) {
  return make_real_clock(boot_steady_ns);
}

struct Sleeper {
  std::mutex* user_mutex;
  std::condition_variable* cv;
  uint64_t deadline;
  bool participant;
  bool busy = true;
  int notifying = 0;
};

struct RemoteVirtualState {
  std::mutex mutex;
  std::condition_variable changed;  // notifications in flight
  Client* client = nullptr;         // null once the clock is gone
  uint64_t known_now = 0;           // the latest device time seen
  int participants = 0;
  int idle = 0;  // idle participants: in wait_until, or in a long call
  uint64_t handed = 0;
  uint64_t started = 0;  // waits asked of the device
  std::list<Sleeper*> sleepers;
  struct Summary {
    bool idle = false;
    uint64_t deadline = Clock::kNoDeadline;
    uint64_t handed = 0;
    uint64_t started = 0;
    bool operator==(const Summary&) const = default;
  };
  Summary sent;
  bool sent_any = false;

  void mark_busy(Sleeper& p) {
    if (p.busy) return;
    p.busy = true;
    if (p.participant) --idle;
  }

  // Tells the device when the summary changed. Called with `mutex` held, so that reports leave
  // in the order of the changes.
  void report() {
    if (!client) return;
    Summary now;
    now.idle = idle >= participants;
    now.handed = handed;
    now.started = started;
    if (now.idle) {
      for (const Sleeper* p : sleepers)
        if (!p->busy) now.deadline = std::min(now.deadline, p->deadline);
    }
    if (sent_any && now == sent) return;
    sent = now;
    sent_any = true;
    auto w = wire::message<wire::Method::ClockReport>(wire::Kind::Notice, now.idle, now.deadline, now.handed, now.started);
    client->notice(w);
  }
};

namespace {

struct Membership {
  std::shared_ptr<RemoteVirtualState> state;
  bool blocking = false;  // inside a long call, counted idle
};

// The clocks the calling thread has joined; a thread that ends without leave() leaves here.
struct Memberships {
  std::vector<Membership> joined;
  Membership* find(const RemoteVirtualState* s) {
    for (auto& m : joined)
      if (m.state.get() == s) return &m;
    return nullptr;
  }
  ~Memberships() {
    for (auto& m : joined) {
      std::lock_guard lock(m.state->mutex);
      --m.state->participants;
      if (m.blocking) --m.state->idle;
      m.state->report();
    }
  }
};

thread_local Memberships memberships;

}  // namespace

RemoteVirtualClock::RemoteVirtualClock(Client& client) : client_(client), state_(std::make_shared<RemoteVirtualState>()) {
  state_->client = &client;
}

RemoteVirtualClock::~RemoteVirtualClock() {
  std::lock_guard lock(state_->mutex);
  state_->client = nullptr;
}

uint64_t RemoteVirtualClock::now_ms() const {
  uint64_t now = call<wire::Method::ClockNow>(client_);
  std::lock_guard lock(state_->mutex);
  state_->known_now = std::max(state_->known_now, now);
  return state_->known_now;
}

bool RemoteVirtualClock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                                    const std::function<bool()>& pred) {
  RemoteVirtualState& s = *state_;
  Sleeper me{lock.mutex(), &cv, deadline_ms, memberships.find(&s) != nullptr};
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
      if (s.known_now >= deadline_ms) break;
      if (me.busy) {
        me.busy = false;
        if (me.participant) ++s.idle;
        s.report();
      }
    }
    cv.wait(lock);
  }
  // Leave with the caller's mutex released, so that a tick notifying us can finish.
  lock.unlock();
  {
    std::unique_lock g(s.mutex);
    s.changed.wait(g, [&] { return me.notifying == 0; });
    if (!me.busy && me.participant) --s.idle;
    s.sleepers.remove(&me);
    s.report();
  }
  lock.lock();
  return result || pred();
}

void RemoteVirtualClock::notify(std::condition_variable& cv) {
  {
    std::lock_guard g(state_->mutex);
    for (Sleeper* p : state_->sleepers)
      if (p->cv == &cv) state_->mark_busy(*p);
    state_->report();
  }
  cv.notify_all();
}

void RemoteVirtualClock::join() {
  if (memberships.find(state_.get())) return;
  std::lock_guard g(state_->mutex);
  memberships.joined.push_back({state_, false});
  ++state_->participants;
  state_->report();
}

void RemoteVirtualClock::leave() {
  auto& j = memberships.joined;
  auto it = std::find_if(j.begin(), j.end(), [&](const Membership& m) { return m.state == state_; });
  if (it == j.end()) return;
  bool blocking = it->blocking;
  j.erase(it);
  std::lock_guard g(state_->mutex);
  --state_->participants;
  if (blocking) --state_->idle;
  state_->report();
}

void RemoteVirtualClock::advance(uint64_t ms) {
  call<wire::Method::ClockAdvance>(client_, ms);
}

void RemoteVirtualClock::handed_over() {
  std::lock_guard g(state_->mutex);
  ++state_->handed;
  state_->report();
}

void RemoteVirtualClock::tick(uint64_t now) {
  RemoteVirtualState& s = *state_;
  std::vector<Sleeper*> due;
  {
    std::lock_guard g(s.mutex);
    s.known_now = std::max(s.known_now, now);
    for (Sleeper* p : s.sleepers) {
      if (!p->busy && p->deadline <= s.known_now) {
        s.mark_busy(*p);
        ++p->notifying;
        due.push_back(p);
      }
    }
    s.report();
  }
  for (Sleeper* p : due) {
    { std::lock_guard u(*p->user_mutex); }
    p->cv->notify_all();
  }
  std::lock_guard g(s.mutex);
  for (Sleeper* p : due) --p->notifying;
  s.changed.notify_all();
}

void RemoteVirtualClock::blocking_begins(bool counted) {
  Membership* m = memberships.find(state_.get());
  std::lock_guard g(state_->mutex);
  if (counted) ++state_->started;
  if (!m || m->blocking) {
    state_->report();
    return;
  }
  m->blocking = true;
  ++state_->idle;
  state_->report();
}

void RemoteVirtualClock::blocking_ends() {
  Membership* m = memberships.find(state_.get());
  if (!m || !m->blocking) return;
  std::lock_guard g(state_->mutex);
  m->blocking = false;
  --state_->idle;
  state_->report();
}

}  // namespace ce::device::transport
