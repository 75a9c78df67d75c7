// The device clock. Real time in normal runs; a virtual clock that moves only when advanced, for
// tests and scripted runs, so that timers and timeouts fire deterministically.
//
// Every blocking wait of a handset thread (message loops, WaitForSingleObject, Sleep) goes
// through wait_until(), so the clock knows which threads are idle. advance() on a virtual clock
// moves time to each deadline that falls due, in order, wakes the waiter(s) of that deadline,
// and waits until every participating thread is idle again before going on; it returns when time
// has reached the target and all participants are idle with nothing due.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace ce::device {

class Clock {
 public:
  static constexpr uint64_t kNoDeadline = UINT64_MAX;

  virtual ~Clock() = default;
  virtual bool is_virtual() const = 0;
  // Milliseconds since the device booted (GetTickCount is the low 32 bits).
  virtual uint64_t now_ms() const = 0;

  // Blocks until pred() is true or the clock reaches deadline_ms. `lock` holds the mutex that
  // guards what pred() reads; whoever changes that state calls notify(cv) afterwards. The calling
  // thread counts as idle while it blocks. Returns pred() as last evaluated.
  virtual bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                          const std::function<bool()>& pred) = 0;

  // Wakes the threads waiting on cv, and marks them busy at once, so that an advance() running
  // concurrently does not take them for idle before they have run.
  virtual void notify(std::condition_variable& cv) = 0;

  // Threads that take part in the idle accounting of advance(): a handset program's GUI thread
  // registers itself when it first waits for messages, and leaves when it ends. A registered
  // thread that is not inside wait_until() counts as busy.
  virtual void join() = 0;
  virtual void leave() = 0;

  // Virtual clock: as described above. Real clock: sleeps for ms.
  void advance(uint64_t ms) { advance_unless(ms, {}); }
  // The same, giving up early once `stop` (when given) says so: it is asked now and then, with
  // no lock of the clock's held. Returns whether time reached the target.
  virtual bool advance_unless(uint64_t ms, const std::function<bool()>& stop) = 0;

  // The most the control command moves a clock in one go: 30 days.
  static constexpr uint64_t kMaxAdvanceMs = uint64_t{30} * 24 * 3600 * 1000;
  // How often a long advance asks whether to stop.
  static constexpr std::chrono::milliseconds kStopLook{50};
};

}  // namespace ce::device
