#include "device/power/power_manager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "device/drivers/drivers.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

namespace ce::device {
namespace {

constexpr int32_t kSuccess = 0;
constexpr uint32_t kRegDword = 4;

uint32_t read_dword(Registry& registry, KeyId key, std::u16string_view name) {
  uint32_t type = 0;
  std::vector<uint8_t> data;
  if (registry.query_value(key, name, type, data) != kSuccess || data.size() != 4) return 0;
  uint32_t v = 0;
  std::memcpy(&v, data.data(), 4);
  return v;
}

}  // namespace

SuspendTimeouts read_suspend_timeouts(Registry& registry, bool* found) {
  SuspendTimeouts t;
  KeyId key = 0;
  bool exists = registry.open_key(kLocalMachine, kTimeoutsKey, key) == kSuccess;
  if (found) *found = exists;
  if (!exists) return t;
  t.battery_seconds = read_dword(registry, key, u"BattSuspendTimeout");
  t.ac_seconds = read_dword(registry, key, u"ACSuspendTimeout");
  return t;
}

PowerManager::PowerManager(Clock& clock, Log& log, Objects& objects, Registry& registry, Drivers& drivers)
    : clock_(clock), log_(log), objects_(objects), registry_(registry), drivers_(drivers) {
  reload_event_ = objects_.create_event(kReloadTimeoutsEvent, false, false).id;
  wake_event_ = objects_.create_event("", false, false).id;
  bool found = false;
  timeouts_ = read_suspend_timeouts(registry_, &found);
  last_input_ms_ = clock_.now_ms();
  if (found) {
    log_.write("power manager: timeouts battery=" + std::to_string(timeouts_.battery_seconds) +
               " ac=" + std::to_string(timeouts_.ac_seconds));
  }
  // A change of power source may bring the deadline forward: the thread looks again.
  drivers_.set_power_source_listener([this] { objects_.set_event(wake_event_); });
  thread_ = std::thread([this] { run(); });
  // Boot is over once the thread waits for its event: a pulse from then on reaches it, and an
  // advance of a virtual clock finds it among the clock's threads.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    bool waiting = false;
    for (const EventInfo& e : objects_.events()) {
      if (e.id == reload_event_) waiting = e.waiters > 0;
    }
    if (waiting || std::chrono::steady_clock::now() > give_up) break;
    std::this_thread::yield();
  }
}

PowerManager::~PowerManager() {
  drivers_.set_power_source_listener({});
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  objects_.set_event(wake_event_);
  if (thread_.joinable()) thread_.join();
  objects_.release(wake_event_);
  objects_.release(reload_event_);
}

SuspendTimeouts PowerManager::timeouts() const {
  std::lock_guard lock(mutex_);
  return timeouts_;
}

bool PowerManager::screen_on() const {
  std::lock_guard lock(mutex_);
  return screen_on_;
}

uint64_t PowerManager::screen_changes() const {
  std::lock_guard lock(mutex_);
  return changes_;
}

bool PowerManager::user_input() {
  {
    std::lock_guard lock(mutex_);
    last_input_ms_ = clock_.now_ms();
    if (screen_on_) return false;
    screen_on_ = true;
    ++changes_;
  }
  log_.write("power manager: screen on");
  objects_.set_event(wake_event_);  // a deadline again
  return true;
}

bool PowerManager::power_key() {
  bool on;
  {
    std::lock_guard lock(mutex_);
    last_input_ms_ = clock_.now_ms();
    screen_on_ = !screen_on_;
    on = screen_on_;
    ++changes_;
  }
  log_.write(on ? "power manager: screen on" : "power manager: screen off");
  objects_.set_event(wake_event_);  // a deadline again, or none while off
  return on;
}

void PowerManager::reload() {
  SuspendTimeouts t = read_suspend_timeouts(registry_);
  {
    std::lock_guard lock(mutex_);
    timeouts_ = t;
    last_input_ms_ = clock_.now_ms();
  }
  log_.write("power manager: timeouts battery=" + std::to_string(t.battery_seconds) +
             " ac=" + std::to_string(t.ac_seconds));
}

uint32_t PowerManager::check_locked() {
  if (!screen_on_) return Objects::kInfinite;
  const bool on_ac = drivers_.power_status().ac_line_status == 1;
  const uint64_t now = clock_.now_ms();
  auto deadline = [&](uint32_t seconds) {
    return seconds ? last_input_ms_ + uint64_t(seconds) * 1000 : Clock::kNoDeadline;
  };
  const uint64_t mine = deadline(on_ac ? timeouts_.ac_seconds : timeouts_.battery_seconds);
  if (now >= mine) {
    screen_on_ = false;
    ++changes_;
    return Objects::kInfinite;
  }
  if (mine == Clock::kNoDeadline) return Objects::kInfinite;
  return uint32_t(std::min<uint64_t>(mine - now, Objects::kInfinite - 1));
}

void PowerManager::run() {
  clock_.join();
  const std::vector<ObjectId> ids{reload_event_, wake_event_};
  for (;;) {
    uint32_t timeout = 0;
    bool turned_off = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      bool was_on = screen_on_;
      timeout = check_locked();
      turned_off = was_on && !screen_on_;
    }
    if (turned_off) log_.write("power manager: screen off");
    WaitResult r = objects_.wait(ids, false, timeout);
    if (r.status == WaitResult::Status::Signalled && r.index == 0) reload();
    if (r.status == WaitResult::Status::Failed) break;
  }
  clock_.leave();
}

}  // namespace ce::device
