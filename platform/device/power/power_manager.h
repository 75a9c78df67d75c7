// The power manager: dims the backlight after a stretch of time without user input, turns the
// screen off after a longer one, and brings both back at the next tap or key.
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
// The backlight's settings (settings.h: a timeout and a brightness level for each power source)
// are read the same way, from HKCU "\ControlPanel\Backlight" at boot and whenever the
// auto-reset event "BackLightChangeEvent" is set, each reload logged as
// "power manager: backlight battery=T/L ac=T/L". The screen shows at the current source's level;
// after that source's backlight timeout without input it dims to the lowest level ("power
// manager: backlight dimmed"), and input brings the level back ("power manager: backlight on").
//
// Its thread measures time on the device clock and joins the clock's idle accounting, so on a
// virtual clock the backlight dims and the screen goes off exactly at the deadline, within the
// advance() that reaches it; the thread counts as idle whenever it waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "device/kernel/objects.h"
#include "device/power/settings.h"

namespace ce::device {

class Clock;
class Log;
class Registry;
class Drivers;

inline constexpr char kReloadTimeoutsEvent[] = "PowerManager/ReloadActivityTimeouts";
class PowerManager {
 public:
  PowerManager(Clock& clock, Log& log, Objects& objects, Registry& registry, Drivers& drivers);
  ~PowerManager();
  PowerManager(const PowerManager&) = delete;
  PowerManager& operator=(const PowerManager&) = delete;

  SuspendTimeouts timeouts() const;
  BacklightSettings backlight_settings() const;
  bool screen_on() const;
  // The backlight now: off with the screen, dimmed, or at the current source's level.
  Backlight backlight() const;
  // Counts the screen's turns off and on (and the backlight's dimming and coming back) since
  // boot, so that a watcher sees a change it missed.
  uint64_t screen_changes() const;

  // A tap or a key reached the device: the count restarts. True when the screen was off: the
  // input turned it on and must go no further.
  bool user_input();
  // The power key: turns the screen off when it is on (until the next input or press), on when
  // it is off. Returns whether the screen is on now.
  bool power_key();
  // Held awake, the screen stays on and lit whatever the timeouts say (it is turned on when it was
  // off or dimmed); the power key still turns it off. Released, the count starts again from now.
  void set_awake(bool awake);
  bool awake() const;

 private:
  void run();
  void reload();
  void reload_backlight();
  // With mutex_ held: dims the backlight and turns the screen off when their time has come;
  // returns how long the thread may wait before it must look again (Objects::kInfinite: until
  // woken).
  uint32_t check_locked();
  bool on_ac() const;

  Clock& clock_;
  Log& log_;
  Objects& objects_;
  Registry& registry_;
  Drivers& drivers_;
  ObjectId reload_event_ = 0;
  ObjectId backlight_event_ = 0;
  ObjectId wake_event_ = 0;

  mutable std::mutex mutex_;
  SuspendTimeouts timeouts_;
  BacklightSettings backlight_;
  bool dimmed_ = false;
  uint64_t last_input_ms_ = 0;
  bool screen_on_ = true;
  bool awake_ = false;
  uint64_t changes_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ce::device
