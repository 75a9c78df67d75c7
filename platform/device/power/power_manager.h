// The power manager: turns the screen off after a stretch of time without user input, and on
// again at the next tap or key.
//
// It keeps two suspend timeouts, in seconds (0: never), one for battery power and one for
// external power; which applies is decided by the power driver's line status at the moment
// (1 online: external power, anything else: battery). It reads them from HKLM
// "\System\CurrentControlSet\Control\Power\Timeouts" ("BattSuspendTimeout", "ACSuspendTimeout")
// at boot and again whenever its auto-reset event "PowerManager/ReloadActivityTimeouts" is set
// or pulsed; it creates that event at boot. Every reload writes
// "power manager: timeouts battery=N ac=M" to the device log (at boot only when the key is
// there, so a device without power settings boots silently). A reload restarts the count.
//
// Its thread measures time on the device clock and joins the clock's idle accounting, so on a
// virtual clock the screen goes off exactly at the deadline, within the advance() that reaches
// it; the thread counts as idle whenever it waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "device/kernel/objects.h"

namespace ce::device {

class Clock;
class Log;
class Registry;
class Drivers;

inline constexpr char kReloadTimeoutsEvent[] = "PowerManager/ReloadActivityTimeouts";
inline constexpr char16_t kTimeoutsKey[] = u"\\System\\CurrentControlSet\\Control\\Power\\Timeouts";

struct SuspendTimeouts {
  uint32_t battery_seconds = 0;
  uint32_t ac_seconds = 0;
  bool operator==(const SuspendTimeouts&) const = default;
};

// Reads the timeouts from the registry; `found` tells whether the key exists. A value that is
// missing or not four bytes long counts as 0.
SuspendTimeouts read_suspend_timeouts(Registry& registry, bool* found = nullptr);

class PowerManager {
 public:
  PowerManager(Clock& clock, Log& log, Objects& objects, Registry& registry, Drivers& drivers);
  ~PowerManager();
  PowerManager(const PowerManager&) = delete;
  PowerManager& operator=(const PowerManager&) = delete;

  SuspendTimeouts timeouts() const;
  bool screen_on() const;
  // Counts the screen's turns off and on since boot, so that a watcher sees a change it missed.
  uint64_t screen_changes() const;

  // A tap or a key reached the device: the count restarts. True when the screen was off: the
  // input turned it on and must go no further.
  bool user_input();
  // The power key: turns the screen off when it is on (until the next input or press), on when
  // it is off. Returns whether the screen is on now.
  bool power_key();

 private:
  void run();
  void reload();
  // With mutex_ held: turns the screen off when its time has come; returns how long the thread
  // may wait before it must look again (Objects::kInfinite: until woken).
  uint32_t check_locked();

  Clock& clock_;
  Log& log_;
  Objects& objects_;
  Registry& registry_;
  Drivers& drivers_;
  ObjectId reload_event_ = 0;
  ObjectId wake_event_ = 0;

  mutable std::mutex mutex_;
  SuspendTimeouts timeouts_;
  uint64_t last_input_ms_ = 0;
  bool screen_on_ = true;
  uint64_t changes_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ce::device
