/*
 * Keeps count of how many joined threads are idle, so that a virtual clock can tell when all of
 * them are. A thread-local list records the clocks a thread has joined, and each wait_until() call
 * links a record on its own stack into the clock's list of sleepers. notify() and wake_due() mark
 * a sleeper busy before its thread runs, so the idle count drops at the wake-up and not when the
 * scheduler gets to the thread. A caller's mutex is taken before the clock's, so wake_due() must
 * let go of the clock's mutex before it takes a sleeper's.
 */
#include "device/kernel/participation.h"

#include <algorithm>
#include <vector>

namespace ce::device {

struct Participation::Sleeper {
  std::mutex* user_mutex;
  std::condition_variable* cv;
  uint64_t deadline;
  bool participant;
  // Starts busy because the thread still has its predicate to check; it counts as idle from the
  // moment it is about to block.
  bool busy = true;
  // Calls of wake_due() that still use this record without holding the clock's mutex; the record
  // must not be unlinked before this is 0 again.
  int notifying = 0;
};

// The clocks the calling thread has joined. Holding each keeps it valid if its clock goes first;
// a thread that ends without leave() leaves here.
struct ParticipantsOfThread {
  struct Joined {
    std::shared_ptr<Participation> clock;
    bool blocking = false;  // inside a blocking call, counted idle
  };
  std::vector<Joined> joined;

  Joined* find(const Participation* p) {
    for (auto& j : joined)
      if (j.clock.get() == p) return &j;
    return nullptr;
  }
  ~ParticipantsOfThread() {
    for (auto& j : joined) {
      std::lock_guard lock(j.clock->mutex);
      --j.clock->participants_;
      if (j.blocking) --j.clock->idle_;
      j.clock->signal_locked();
    }
  }
};

namespace {
thread_local ParticipantsOfThread participants_of_thread;
}

void Participation::signal_locked() {
  changed.notify_all();
  changed_locked();
}

void Participation::mark_busy(Sleeper& p) {
  // Two wake-ups may arrive before the sleeper runs; only the first may take it out of the idle
  // count.
  if (p.busy) return;
  p.busy = true;
  if (p.participant) --idle_;
}

bool Participation::joined_by_caller() const { return participants_of_thread.find(this) != nullptr; }

bool Participation::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                               const std::function<bool()>& pred) {
  Sleeper me{lock.mutex(), &cv, deadline_ms, joined_by_caller()};
  {
    std::lock_guard g(mutex);
    sleepers_.push_back(&me);
  }
  bool result = false;
  for (;;) {
    result = pred();
    if (result) break;
    {
      std::lock_guard g(mutex);
      // Checking the time and turning idle under one lock leaves no gap: either this thread sees
      // the new time, or wake_due() finds it idle.
      if (now >= deadline_ms) break;
      if (me.busy) {
        me.busy = false;
        if (me.participant) ++idle_;
        signal_locked();
      }
    }
    cv.wait(lock);
  }
  // Leave with the caller's mutex released, so that a wake_due() notifying us can finish.
  lock.unlock();
  {
    std::unique_lock g(mutex);
    changed.wait(g, [&] { return me.notifying == 0; });
    // Still idle here means that the condition variable woke without notify() or wake_due(), so
    // the count is put right now.
    if (!me.busy && me.participant) --idle_;
    sleepers_.remove(&me);
    signal_locked();
  }
  lock.lock();
  // The caller's mutex was free for a moment, so after a timeout the predicate gets a last look.
  return result || pred();
}

void Participation::notify(std::condition_variable& cv) {
  {
    std::lock_guard g(mutex);
    for (Sleeper* p : sleepers_)
      if (p->cv == &cv) mark_busy(*p);
    signal_locked();
  }
  cv.notify_all();
}

void Participation::join() {
  if (joined_by_caller()) return;
  participants_of_thread.joined.push_back({shared_from_this(), false});
  std::lock_guard g(mutex);
  ++participants_;
  signal_locked();
}

void Participation::leave() {
  auto& j = participants_of_thread.joined;
  auto it = std::find_if(j.begin(), j.end(), [&](const auto& m) { return m.clock.get() == this; });
  if (it == j.end()) return;
  const bool blocking = it->blocking;
  // The list may hold the last reference to this clock; the copy outlives the lock guard below, so
  // the mutex is unlocked before it can be destroyed.
  std::shared_ptr<Participation> keep = std::move(it->clock);
  j.erase(it);
  std::lock_guard g(mutex);
  --participants_;
  if (blocking) --idle_;
  signal_locked();
}

void Participation::blocking_begins() {
  ParticipantsOfThread::Joined* m = participants_of_thread.find(this);
  std::lock_guard g(mutex);
  // A flag and not a depth: a nested call is not counted twice, and the first blocking_ends()
  // makes the thread busy again.
  if (m && !m->blocking) {
    m->blocking = true;
    ++idle_;
  }
  signal_locked();
}

void Participation::blocking_ends() {
  ParticipantsOfThread::Joined* m = participants_of_thread.find(this);
  if (!m || !m->blocking) return;
  std::lock_guard g(mutex);
  m->blocking = false;
  --idle_;
  signal_locked();
}

uint64_t Participation::next_deadline_locked() const {
  uint64_t next = kNoDeadline;
  for (const Sleeper* p : sleepers_)
    if (!p->busy) next = std::min(next, p->deadline);
  return next;
}

void Participation::wake_due(std::unique_lock<std::mutex>& g) {
  std::vector<Sleeper*> due;
  for (Sleeper* p : sleepers_) {
    // With now at 300, idle sleepers due at 100 and 300 are collected and one due at 301 stays
    // idle.
    if (!p->busy && p->deadline <= now) {
      mark_busy(*p);
      ++p->notifying;
      due.push_back(p);
    }
  }
  signal_locked();
  g.unlock();
  for (Sleeper* p : due) {
    { std::lock_guard u(*p->user_mutex); }
    p->cv->notify_all();
  }
  g.lock();
  for (Sleeper* p : due) --p->notifying;
  changed.notify_all();
}

}  // namespace ce::device
