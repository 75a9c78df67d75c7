// The virtual clock's stepping and idle accounting, and the real clock's timeouts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace ce::device {
namespace {

using namespace std::chrono_literals;

// State a test thread waits on, with the clock's help.
struct Shared {
  std::mutex mutex;
  std::condition_variable cv;
  bool stop = false;
  int work = 0;
};

// The timer thread sets itself a new deadline 100 ms after each tick, so a single advance() has to
// stop at every deadline on its way and let the thread compute the next one.
TEST(VirtualClock, AdvanceWaitsForTimerThreadToRunAndIdleAgain) {
  auto clock = make_local_clock(true);
  Shared s;
  // The clock waits only for threads that have joined. Advancing before that could run past the
  // first deadline, so the test spins until this is set.
  std::atomic<bool> joined{false};
  int ticks = 0;
  std::vector<uint64_t> seen;
  std::thread timer([&] {
    clock->join();
    joined = true;
    std::unique_lock lock(s.mutex);
    while (!s.stop) {
      uint64_t deadline = clock->now_ms() + 100;
      if (!clock->wait_until(lock, s.cv, deadline, [&] { return s.stop; })) {
        // Real work between deadlines: advance() must not go on before it is done.
        lock.unlock();
        std::this_thread::sleep_for(5ms);
        lock.lock();
        ++ticks;
        seen.push_back(clock->now_ms());
      }
    }
    clock->leave();
  });
  while (!joined) std::this_thread::yield();

  // From 0 to 350 the deadlines 100, 200 and 300 fall due; the next one, 400, stays pending.
  clock->advance(350);
  {
    std::lock_guard lock(s.mutex);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(seen, (std::vector<uint64_t>{100, 200, 300}));
  }
  EXPECT_EQ(clock->now_ms(), 350u);
  // 350 + 50 reaches exactly 400, which shows that a deadline equal to the new time is due.
  clock->advance(50);
  {
    std::lock_guard lock(s.mutex);
    EXPECT_EQ(ticks, 4);
    // The thread now waits for 500, which never comes, so only the notify() below can end its
    // wait.
    s.stop = true;
  }
  clock->notify(s.cv);
  timer.join();
}

// The thread with the later deadline is started first, so the order found must come from the
// deadlines and not from the order of starting.
TEST(VirtualClock, DeadlinesFallDueInOrderAndNotBefore) {
  auto clock = make_local_clock(true);
  Shared s;
  std::mutex order_mutex;
  std::vector<std::pair<int, uint64_t>> order;
  std::atomic<int> joined{0};
  auto sleeper = [&](int who, uint64_t deadline) {
    clock->join();
    ++joined;
    std::unique_lock lock(s.mutex);
    bool woken = clock->wait_until(lock, s.cv, deadline, [] { return false; });
    EXPECT_FALSE(woken);
    std::lock_guard g(order_mutex);
    order.emplace_back(who, clock->now_ms());
  };
  std::thread late(sleeper, 1, 300);
  std::thread early(sleeper, 2, 100);
  while (joined < 2) std::this_thread::yield();

  // One millisecond short of the earlier deadline, so nobody may have woken.
  clock->advance(99);
  {
    std::lock_guard g(order_mutex);
    EXPECT_TRUE(order.empty());
  }
  // 99 + 301 = 400 passes both deadlines in one call, yet each thread must read its own deadline
  // as the time when it wakes.
  clock->advance(301);
  late.join();
  early.join();
  EXPECT_EQ(order, (std::vector<std::pair<int, uint64_t>>{{2, 100}, {1, 300}}));
  EXPECT_EQ(clock->now_ms(), 400u);
}

TEST(VirtualClock, NotifiedThreadCountsAsBusyUntilItWaitsAgain) {
  auto clock = make_local_clock(true);
  Shared s;
  std::atomic<bool> joined{false};
  int handled = 0;
  std::thread worker([&] {
    clock->join();
    joined = true;
    std::unique_lock lock(s.mutex);
    while (!s.stop) {
      // Without a deadline the passing of time cannot wake the worker; only notify() does.
      clock->wait_until(lock, s.cv, Clock::kNoDeadline, [&] { return s.stop || s.work > 0; });
      if (s.work > 0) {
        --s.work;
        lock.unlock();
        std::this_thread::sleep_for(5ms);
        lock.lock();
        ++handled;
      }
    }
    clock->leave();
  });
  while (!joined) std::this_thread::yield();

  {
    std::lock_guard lock(s.mutex);
    s.work = 1;
  }
  // Marks the worker busy at once, so the advance(0) that follows has something to wait for
  // although no time passes.
  clock->notify(s.cv);
  clock->advance(0);  // returns once the worker has handled the work and is idle again
  {
    std::lock_guard lock(s.mutex);
    EXPECT_EQ(handled, 1);
    s.stop = true;
  }
  clock->notify(s.cv);
  worker.join();
}

TEST(VirtualClock, ThreadEndingWithoutLeaveDoesNotBlockAdvance) {
  auto clock = make_local_clock(true);
  // The thread is gone before the clock moves. Were it still counted as a busy participant,
  // advance() would wait for it forever.
  std::thread([&] { clock->join(); }).join();
  clock->advance(10);
  EXPECT_EQ(clock->now_ms(), 10u);
}

TEST(RealClock, WaitEndsAtTheDeadline) {
  auto clock = make_local_clock(false);
  EXPECT_FALSE(clock->is_virtual());
  Shared s;
  std::unique_lock lock(s.mutex);
  uint64_t deadline = clock->now_ms() + 20;
  EXPECT_FALSE(clock->wait_until(lock, s.cv, deadline, [] { return false; }));
  EXPECT_GE(clock->now_ms(), deadline);
  // The predicate already holds, so this returns at once and not after ten seconds.
  EXPECT_TRUE(clock->wait_until(lock, s.cv, deadline + 10000, [] { return true; }));
}

}  // namespace
}  // namespace ce::device
