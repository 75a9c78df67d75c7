/*
 * One worker thread drives the timing: it alternates between check_locked(), which applies a
 * deadline that has passed and computes the next, and a wait on three events for at most that
 * long. Methods called from other threads change the shared state under mutex_, write to the log
 * after releasing it, and set wake_event_ when the thread's wait has to be worked out afresh.
 * Settings are re-read on the worker thread itself, when one of the two named events ends its
 * wait.
 */
#include "device/power/power_manager.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "device/drivers/drivers.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"

namespace ce::device {
namespace {

std::string describe(const SuspendTimeouts& t) {
  return "power manager: timeouts battery=" + std::to_string(t.battery_seconds) + " ac=" + std::to_string(t.ac_seconds);
}

std::string describe(const BacklightSettings& b) {
  return "power manager: backlight battery=" + std::to_string(b.battery_timeout_seconds) + "/" +
         std::to_string(b.battery_level) + " ac=" + std::to_string(b.ac_timeout_seconds) + "/" +
         std::to_string(b.ac_level);
}

}  // namespace

// The events, the settings and the starting time are in place before the thread starts, because
// run() copies the event ids and check_locked() measures from last_input_ms_.
PowerManager::PowerManager(Clock& clock, Log& log, Objects& objects, Registry& registry, Drivers& drivers)
    : clock_(clock), log_(log), objects_(objects), registry_(registry), drivers_(drivers) {
  reload_event_ = objects_.create_event(kReloadTimeoutsEvent, false, false).id;
  backlight_event_ = objects_.create_event(kBacklightChangeEvent, false, false).id;
  wake_event_ = objects_.create_event("", false, false).id;
  bool found = false, backlight_found = false;
  timeouts_ = read_suspend_timeouts(registry_, &found);
  backlight_ = read_backlight_settings(registry_, &backlight_found);
  last_input_ms_ = clock_.now_ms();
  if (found) log_.write(describe(timeouts_));
  if (backlight_found) log_.write(describe(backlight_));
  // A change of power source may bring the deadline forward: the thread looks again.
  drivers_.set_power_source_listener([this] { objects_.set_event(wake_event_); });
  thread_ = std::thread([this] { run(); });
  // Boot is over once the thread waits for its events: a pulse from then on reaches it, and an
  // advance of a virtual clock finds it among the clock's threads.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls until the reload event has a waiter. The limit is five seconds of real time, since a
  // virtual clock would not move here; past it the constructor returns anyway.
  for (;;) {
    bool waiting = false;
    for (const EventInfo& e : objects_.events()) {
      if (e.id == reload_event_) waiting = e.waiters > 0;
    }
    if (waiting || std::chrono::steady_clock::now() > give_up) break;
    std::this_thread::yield();
  }
}

// The order matters: the listener goes first so that a change of power source no longer sets the
// event, stopping_ is set before the wake so that the thread finds it at the top of its loop, and
// the events are released only after the join because the thread waits on them.
PowerManager::~PowerManager() {
  drivers_.set_power_source_listener({});
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  objects_.set_event(wake_event_);
  if (thread_.joinable()) thread_.join();
  objects_.release(wake_event_);
  objects_.release(backlight_event_);
  objects_.release(reload_event_);
}

SuspendTimeouts PowerManager::timeouts() const {
  std::lock_guard lock(mutex_);
  return timeouts_;
}

BacklightSettings PowerManager::backlight_settings() const {
  std::lock_guard lock(mutex_);
  return backlight_;
}

bool PowerManager::screen_on() const {
  std::lock_guard lock(mutex_);
  return screen_on_;
}

bool PowerManager::on_ac() const { return drivers_.power_status().ac_line_status == 1; }

Backlight PowerManager::backlight() const {
  const bool ac = on_ac();
  std::lock_guard lock(mutex_);
  Backlight b;
  b.on = screen_on_;
  b.dimmed = screen_on_ && dimmed_;
  // Off or dimmed gives 0. Otherwise, with levels of 6 for battery and 9 for external power, it
  // gives 9 on external power.
  b.level = !b.on || b.dimmed ? 0 : ac ? backlight_.ac_level : backlight_.battery_level;
  return b;
}

uint64_t PowerManager::screen_changes() const {
  std::lock_guard lock(mutex_);
  return changes_;
}

// With the screen already lit it returns without waking the thread, whose wait then merely ends
// early. With a 180 s timeout and input at 100 s, the thread wakes at 180 s, finds the deadline
// now at 280 s and waits another 100 s.
bool PowerManager::user_input() {
  bool was_off, was_dimmed;
  {
    std::lock_guard lock(mutex_);
    last_input_ms_ = clock_.now_ms();
    was_off = !screen_on_;
    was_dimmed = screen_on_ && dimmed_;
    if (!was_off && !was_dimmed) return false;
    screen_on_ = true;
    dimmed_ = false;
    ++changes_;
  }
  log_.write(was_off ? "power manager: screen on" : "power manager: backlight on");
  objects_.set_event(wake_event_);  // a deadline again
  return was_off;
}

bool PowerManager::power_key() {
  bool on;
  {
    std::lock_guard lock(mutex_);
    last_input_ms_ = clock_.now_ms();
    screen_on_ = !screen_on_;
    dimmed_ = false;
    on = screen_on_;
    ++changes_;
  }
  log_.write(on ? "power manager: screen on" : "power manager: screen off");
  objects_.set_event(wake_event_);  // a deadline again, or none while off
  return on;
}

// At most one of turned_on and lit can be true, so a single change is counted. Releasing the hold
// leaves a dark screen dark.
void PowerManager::set_awake(bool awake) {
  bool turned_on, lit;
  {
    std::lock_guard lock(mutex_);
    awake_ = awake;
    last_input_ms_ = clock_.now_ms();
    turned_on = awake && !screen_on_;
    lit = awake && screen_on_ && dimmed_;
    if (turned_on || lit) screen_on_ = true, dimmed_ = false, ++changes_;
  }
  log_.write(std::string("power manager: ") + (awake ? "held awake" : "no longer held awake"));
  if (turned_on) log_.write("power manager: screen on");
  if (lit) log_.write("power manager: backlight on");
  objects_.set_event(wake_event_);  // no deadline while held, a fresh one after
}

bool PowerManager::awake() const {
  std::lock_guard lock(mutex_);
  return awake_;
}

// Needs no wake: it runs on the worker thread, which goes straight back to check_locked() with the
// new values. The registry is read before mutex_ is taken.
void PowerManager::reload() {
  SuspendTimeouts t = read_suspend_timeouts(registry_);
  {
    std::lock_guard lock(mutex_);
    timeouts_ = t;
    last_input_ms_ = clock_.now_ms();
  }
  log_.write(describe(t));
}

void PowerManager::reload_backlight() {
  BacklightSettings b = read_backlight_settings(registry_);
  bool undimmed;
  {
    std::lock_guard lock(mutex_);
    backlight_ = b;
    last_input_ms_ = clock_.now_ms();
    // Noted before dimmed_ is cleared, so that the log line appears only if the backlight really
    // was dimmed.
    undimmed = screen_on_ && dimmed_;
    dimmed_ = false;
    ++changes_;  // the level may have changed
  }
  log_.write(describe(b));
  if (undimmed) log_.write("power manager: backlight on");
}

// With 120 s to off, 30 s to dim and the last input at 0, it returns 30000 at first, dims at 30 s
// and returns 90000, then turns the screen off at 120 s and returns kInfinite.
uint32_t PowerManager::check_locked() {
  if (!screen_on_ || awake_) return Objects::kInfinite;
  const bool ac = on_ac();
  const uint64_t now = clock_.now_ms();
  auto deadline = [&](uint32_t seconds) {
    // Widened before multiplying, as 4294968 seconds times 1000 no longer fits in 32 bits.
    return seconds ? last_input_ms_ + uint64_t(seconds) * 1000 : Clock::kNoDeadline;
  };
  const uint64_t off = deadline(ac ? timeouts_.ac_seconds : timeouts_.battery_seconds);
  // Checked before dimming, so when both deadlines have passed the screen goes off without a
  // dimming step.
  if (now >= off) {
    screen_on_ = false;
    dimmed_ = false;
    ++changes_;
    return Objects::kInfinite;
  }
  uint64_t next = off;
  if (!dimmed_) {
    const uint64_t dim = deadline(ac ? backlight_.ac_timeout_seconds : backlight_.battery_timeout_seconds);
    if (now >= dim) {
      dimmed_ = true;
      ++changes_;
    } else {
      next = std::min(next, dim);
    }
  }
  if (next == Clock::kNoDeadline) return Objects::kInfinite;
  // next is later than now here, so the subtraction cannot wrap. The cap keeps a very long wait
  // from being taken for an endless one; the thread then wakes and computes the rest.
  return uint32_t(std::min<uint64_t>(next - now, Objects::kInfinite - 1));
}

void PowerManager::run() {
  clock_.join();
  // The order fixes the indexes tested below: 0 reloads the timeouts, 1 the backlight. The wake
  // event and a plain timeout need no action beyond another round.
  const std::vector<ObjectId> ids{reload_event_, backlight_event_, wake_event_};
  for (;;) {
    uint32_t timeout = 0;
    bool turned_off = false, dimmed = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // The state is compared before and after the check, so that the changes can be logged once
      // the lock is released.
      bool was_on = screen_on_, was_dimmed = dimmed_;
      timeout = check_locked();
      turned_off = was_on && !screen_on_;
      dimmed = !was_dimmed && dimmed_;
    }
    if (dimmed) log_.write("power manager: backlight dimmed");
    if (turned_off) log_.write("power manager: screen off");
    WaitResult r = objects_.wait(ids, false, timeout);
    if (r.status == WaitResult::Status::Signalled && r.index == 0) reload();
    if (r.status == WaitResult::Status::Signalled && r.index == 1) reload_backlight();
    if (r.status == WaitResult::Status::Failed) break;
  }
  clock_.leave();
}

}  // namespace ce::device
