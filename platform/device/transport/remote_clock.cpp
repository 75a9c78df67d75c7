/*
 * Keeps the process's share of the device's virtual clock and sends the device a notice when its
 * summary changes. Waits, joins and blocking calls go to one shared state, whose changed_locked()
 * builds and sends the summary, while now_ms() and tick() bring the device's time back into it.
 * That state's mutex guards the time, the counters and the client pointer.
 */
#include "device/transport/remote_clock.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <thread>
#include <vector>

#include "device/kernel/local.h"
#include "device/kernel/participation.h"
#include "device/transport/remote.h"

namespace ce::device::transport {

std::unique_ptr<Clock> make_remote_real_clock(uint64_t boot_steady_ns) {
  return make_real_clock(boot_steady_ns);
}

// The process's side of the device's clock: what it tells the device besides its threads.
struct RemoteVirtualState final : Participation {
  Client* client = nullptr;  // null once the clock is gone
  uint64_t handed = 0;
  uint64_t started = 0;  // waits asked of the device
  struct Summary {
    bool idle = false;
    uint64_t deadline = Clock::kNoDeadline;
    uint64_t handed = 0;
    uint64_t started = 0;
    bool operator==(const Summary&) const = default;
  };
  Summary sent;
  // Lets the first summary go out even when it equals a default one, which the comparison alone
  // would drop.
  bool sent_any = false;

  // Tells the device when the summary changed. Called with `mutex` held, so that reports leave
  // in the order of the changes.
  void changed_locked() override {
    if (!client) return;
    Summary s;
    s.idle = idle_locked();
    s.handed = handed;
    s.started = started;
    // While busy the deadline stays kNoDeadline, so a deadline that moves then causes no notice.
    if (s.idle) s.deadline = next_deadline_locked();
    if (sent_any && s == sent) return;
    sent = s;
    sent_any = true;
    auto w = wire::message<wire::Method::ClockReport>(wire::Kind::Notice, s.idle, s.deadline, s.handed, s.started);
    client->notice(w);
  }
};

RemoteVirtualClock::RemoteVirtualClock(Client& client) : client_(client), state_(std::make_shared<RemoteVirtualState>()) {
  state_->client = &client;
}

RemoteVirtualClock::~RemoteVirtualClock() {
  // Waits out a report in progress; later changes find a null client and send nothing.
  std::lock_guard lock(state_->mutex);
  state_->client = nullptr;
}

uint64_t RemoteVirtualClock::now_ms() const {
  uint64_t now = call<wire::Method::ClockNow>(client_);
  std::lock_guard lock(state_->mutex);
  // The reply arrives without the mutex, so a tick may have stored a later time: with 500 stored,
  // a reply of 480 still returns 500.
  state_->now = std::max(state_->now, now);
  return state_->now;
}

bool RemoteVirtualClock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                                    const std::function<bool()>& pred) {
  return state_->wait_until(lock, cv, deadline_ms, pred);
}

void RemoteVirtualClock::notify(std::condition_variable& cv) { state_->notify(cv); }
void RemoteVirtualClock::join() { state_->join(); }
void RemoteVirtualClock::leave() { state_->leave(); }

bool RemoteVirtualClock::advance_unless(uint64_t ms, const std::function<bool()>&) {
  call<wire::Method::ClockAdvance>(client_, ms);
  return true;
}

void RemoteVirtualClock::handed_over() {
  std::lock_guard g(state_->mutex);
  ++state_->handed;
  state_->changed_locked();
}

void RemoteVirtualClock::tick(uint64_t now) {
  RemoteVirtualState& s = *state_;
  std::unique_lock g(s.mutex);
  s.now = std::max(s.now, now);
  s.wake_due(g);
}

void RemoteVirtualClock::blocking_begins(bool counted) {
  if (counted) {
    // Counted before the thread turns idle, so no report can show it idle with this wait missing
    // from the total.
    std::lock_guard g(state_->mutex);
    ++state_->started;
  }
  state_->blocking_begins();
}

void RemoteVirtualClock::blocking_ends() { state_->blocking_ends(); }

}  // namespace ce::device::transport
