// What a virtual clock knows of the threads that take part in it, kept once for the device's own
// clock (virtual_clock.cpp) and for a served device's process (transport/remote_clock.cpp).
//
// A participant is a thread that joined. Each thread inside wait_until() has a sleeper record; a
// sleeper is idle while it is blocked on its condition variable and nobody has woken it, turns
// busy when notify() or wake_due() wakes it, and stays busy until it blocks again. A joined thread
// outside wait_until() is busy, unless it is in a blocking call (blocking_begins/ends), which
// counts as idle. The clock is idle when every participant is.
//
// Waking a sleeper because time moved needs care: the time is guarded by this mutex, not by the
// mutex the sleeper waits with, so wake_due() takes the sleeper's mutex before it notifies. The
// sleeper holds that mutex from the moment it registers until the condition variable releases
// it, so the notification cannot fall between its check and its wait. A sleeper does not leave
// while such a notification is in flight, so its mutex and condition variable stay valid.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace ce::device {

class Participation : public std::enable_shared_from_this<Participation> {
  // Made with std::make_shared (join() keeps it alive for the threads that joined).
 public:
  static constexpr uint64_t kNoDeadline = UINT64_MAX;

  virtual ~Participation() = default;

  // The clock's wait_until(), with `now` as the time the deadline is measured against.
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                  const std::function<bool()>& pred);
  void notify(std::condition_variable& cv);
  void join();
  void leave();
  // The calling participant is in a call that blocks for long: idle until it ends.
  void blocking_begins();
  void blocking_ends();

  // Wakes the idle sleepers whose deadline is at or before `now`. `g` holds `mutex`; it is
  // released while they are notified and held again on return.
  void wake_due(std::unique_lock<std::mutex>& g);
  // The earliest deadline of an idle sleeper. `mutex` held.
  uint64_t next_deadline_locked() const;
  // Whether every participant is idle, counting `extra` more as idle. `mutex` held.
  bool idle_locked(int extra = 0) const { return idle_ + extra >= participants_; }
  bool joined_by_caller() const;

  std::mutex mutex;               // guards everything below
  std::condition_variable changed;  // idle counts, notifications in flight
  uint64_t now = 0;               // the time as this clock knows it

 protected:
  // Something the clock's idleness depends on changed. `mutex` held.
  virtual void changed_locked() {}

 private:
  struct Sleeper;
  friend struct ParticipantsOfThread;
  void mark_busy(Sleeper& p);
  void signal_locked();

  int participants_ = 0;
  int idle_ = 0;  // idle participants: in wait_until, or in a blocking call
  std::list<Sleeper*> sleepers_;
};

}  // namespace ce::device
