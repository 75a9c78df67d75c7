// Events and processes of the device: pulse and reset semantics, waits for one or all, timeouts
// on the virtual clock, names and reference counts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "device/core/device.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"

namespace ce::device {
namespace {

using Status = WaitResult::Status;

// The objects are built on the clock and the log, so the order of these members matters: they are
// made in this order and destroyed in reverse, the objects first.
class ObjectsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Log> log_ = make_local_log("");
  std::unique_ptr<Clock> clock_ = make_local_clock(true);
  std::unique_ptr<Objects> objects_ = make_local_objects(*clock_, *log_);

  // Looks in the list of named events, so a test that counts waiters has to name its event. An
  // unlisted name gives 0, the same as an event without waiters.
  uint32_t waiters(const std::string& name) {
    for (const EventInfo& e : objects_->events()) {
      if (e.name == name) return e.waiters;
    }
    return 0;
  }
  // Spins until the started threads are really inside wait(). Without it a pulse or a set could
  // come before the wait, and a pulse with nobody waiting is lost.
  void await_waiters(const std::string& name, uint32_t n) {
    while (waiters(name) != n) std::this_thread::yield();
  }
  // A wait with timeout 0 and not a mere look: it takes the signal of an auto-reset event, so a
  // second call on one gives false.
  bool signalled(ObjectId id) { return objects_->wait({id}, false, 0).status == Status::Signalled; }
};

// One row of the pulse test: the kind of event, how many threads wait on it and how many of them a
// single pulse must release.
struct PulseCase {
  bool manual_reset;
  int waiting;
  int released;
};

class PulseTest : public ObjectsTest, public ::testing::WithParamInterface<PulseCase> {};

// A pulse releases the threads waiting at that moment (all, or one for an auto-reset event)
// and leaves the event non-signalled; the others time out.
TEST_P(PulseTest, ReleasesWaitersPresentAndLeavesEventNonSignalled) {
  const PulseCase c = GetParam();
  ObjectId ev = objects_->create_event("pulse", c.manual_reset, false).id;
  std::atomic<int> released{0}, timed_out{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < c.waiting; ++i) {
    threads.emplace_back([&] {
      // The limit is device time, which stands still until the test advances the clock, so no
      // thread can time out before the pulse.
      WaitResult r = objects_->wait({ev}, false, 1000);
      (r.status == Status::Signalled ? released : timed_out)++;
    });
  }
  await_waiters("pulse", static_cast<uint32_t>(c.waiting));
  ASSERT_TRUE(objects_->pulse_event(ev));
  EXPECT_FALSE(signalled(ev));
  // For an auto-reset event with two threads this waits for 2 - 1 = 1, the thread that the pulse
  // left behind.
  await_waiters("pulse", static_cast<uint32_t>(c.waiting - c.released));
  // The waits began at time 0, so this reaches their deadline exactly and ends those not released;
  // without it the joins would hang.
  clock_->advance(1000);
  for (auto& t : threads) t.join();
  EXPECT_EQ(released, c.released);
  EXPECT_EQ(timed_out, c.waiting - c.released);
  EXPECT_FALSE(signalled(ev));
}

INSTANTIATE_TEST_SUITE_P(Events, PulseTest,
                         ::testing::Values(PulseCase{true, 1, 1}, PulseCase{true, 2, 2}, PulseCase{false, 1, 1},
                                           PulseCase{false, 2, 1}),
                         [](const ::testing::TestParamInfo<PulseCase>& info) {
                           // Gives names such as Manual2Waiting. GoogleTest wants them unique
                           // within the suite, and kind and thread count together are.
                           return std::string(info.param.manual_reset ? "Manual" : "Auto") +
                                  std::to_string(info.param.waiting) + "Waiting";
                         });

TEST_F(ObjectsTest, PulseWithNobodyWaitingIsLost) {
  ObjectId ev = objects_->create_event("", false, false).id;
  objects_->pulse_event(ev);
  EXPECT_FALSE(signalled(ev));
}

TEST_F(ObjectsTest, AutoResetReleasesOneWaitManualResetStaysSignalled) {
  ObjectId autos = objects_->create_event("", false, true).id;
  ObjectId manual = objects_->create_event("", true, true).id;
  // The first wait takes the signal of the auto-reset event and the second finds nothing, while
  // the manual-reset one passes both and needs an explicit reset.
  EXPECT_TRUE(signalled(autos));
  EXPECT_FALSE(signalled(autos));
  EXPECT_TRUE(signalled(manual));
  EXPECT_TRUE(signalled(manual));
  objects_->reset_event(manual);
  EXPECT_FALSE(signalled(manual));
  objects_->set_event(autos);
  objects_->set_event(autos);  // sets do not accumulate
  EXPECT_TRUE(signalled(autos));
  EXPECT_FALSE(signalled(autos));
}

TEST_F(ObjectsTest, SetReleasesOneAutoResetWaiterAtATime) {
  ObjectId ev = objects_->create_event("set", false, false).id;
  std::atomic<int> released{0};
  // The comparison adds 1 for a released wait and 0 for any other outcome.
  std::thread a([&] { released += objects_->wait({ev}, false, Objects::kInfinite).status == Status::Signalled; });
  std::thread b([&] { released += objects_->wait({ev}, false, Objects::kInfinite).status == Status::Signalled; });
  await_waiters("set", 2);
  objects_->set_event(ev);
  // The first waiter must be gone before the next set. Sets do not add up, so two in quick
  // succession could release just one thread and leave a join hanging.
  await_waiters("set", 1);
  EXPECT_FALSE(signalled(ev));
  objects_->set_event(ev);
  a.join();
  b.join();
  EXPECT_EQ(released, 2);
}

TEST_F(ObjectsTest, WaitForAnyReportsLowestSignalledIndex) {
  ObjectId a = objects_->create_event("", true, false).id;
  ObjectId b = objects_->create_event("", true, true).id;
  ObjectId c = objects_->create_event("", true, true).id;
  // The index is the position in this list and not the order of creation: a at 0 is not signalled,
  // c at 1 and b at 2 are, so the answer is 1.
  WaitResult r = objects_->wait({a, c, b}, false, 0);
  EXPECT_EQ(r.status, Status::Signalled);
  EXPECT_EQ(r.index, 1u);
}

TEST_F(ObjectsTest, WaitForAllNeedsEveryObjectAndTakesAutoResetOnes) {
  ObjectId autos = objects_->create_event("all", false, true).id;
  ObjectId manual = objects_->create_event("", true, false).id;
  // One of the two is missing, so the wait times out and must leave the auto-reset event
  // signalled.
  EXPECT_EQ(objects_->wait({autos, manual}, true, 0).status, Status::Timeout);
  EXPECT_TRUE(objects_->wait({autos}, false, 0).status == Status::Signalled);  // not taken by the failed wait
  // The check above took the signal, so it is set again; the thread below then lacks only the
  // manual-reset event.
  objects_->set_event(autos);

  WaitResult r;
  std::thread t([&] { r = objects_->wait({autos, manual}, true, Objects::kInfinite); });
  await_waiters("all", 1);
  objects_->set_event(manual);
  t.join();
  EXPECT_EQ(r.status, Status::Signalled);
  // A completed wait for all takes the auto-reset signal and leaves the manual-reset event as it
  // was.
  EXPECT_FALSE(signalled(autos));
  EXPECT_TRUE(signalled(manual));
}

TEST_F(ObjectsTest, RefusesBadWaitLists) {
  ObjectId ev = objects_->create_event("", true, true).id;
  EXPECT_EQ(objects_->wait({}, false, 0).status, Status::Failed);
  EXPECT_EQ(objects_->wait({ev, 999}, false, 0).status, Status::Failed);
  // The same object twice is refused when waiting for all, but accepted when waiting for any, as
  // the last check shows.
  EXPECT_EQ(objects_->wait({ev, ev}, true, 0).status, Status::Failed);
  // One more than the limit of 64. The event is signalled, so only the length can make this fail.
  EXPECT_EQ(objects_->wait(std::vector<ObjectId>(65, ev), false, 0).status, Status::Failed);
  EXPECT_EQ(objects_->wait({ev, ev}, false, 0).status, Status::Signalled);
}

TEST_F(ObjectsTest, TimeoutFollowsTheVirtualClock) {
  ObjectId ev = objects_->create_event("slow", true, false).id;
  std::atomic<bool> done{false};
  WaitResult r;
  std::thread t([&] {
    r = objects_->wait({ev}, false, 500);
    done = true;
  });
  await_waiters("slow", 1);
  // The deadline is 0 + 500, so at 499 the thread must still be waiting; the next millisecond ends
  // it.
  clock_->advance(499);
  EXPECT_FALSE(done);
  EXPECT_EQ(waiters("slow"), 1u);
  clock_->advance(1);
  t.join();
  EXPECT_EQ(r.status, Status::Timeout);
}

TEST_F(ObjectsTest, NamedEventsAreSharedAndCounted) {
  CreatedEvent first = objects_->create_event("PowerManager/ReloadActivityTimeouts", false, false);
  CreatedEvent again = objects_->create_event("PowerManager/ReloadActivityTimeouts", true, true);
  EXPECT_FALSE(first.existed);
  EXPECT_TRUE(again.existed);
  EXPECT_EQ(again.id, first.id);
  EXPECT_FALSE(signalled(first.id));  // the second create's arguments are ignored
  // Opening adds a reference too: two creates and this open make the 3 that is checked below.
  EXPECT_EQ(objects_->open_event("PowerManager/ReloadActivityTimeouts"), first.id);
  // Names are compared with regard to case.
  EXPECT_EQ(objects_->open_event("powermanager/reloadactivitytimeouts"), std::nullopt);
  // An empty name is never shared. These two events do not show up in events() either, which is
  // why it lists a single one below.
  EXPECT_NE(objects_->create_event("", false, false).id, objects_->create_event("", false, false).id);

  objects_->set_event(first.id);
  objects_->pulse_event(first.id);
  objects_->pulse_event(first.id);
  std::vector<EventInfo> events = objects_->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "PowerManager/ReloadActivityTimeouts");
  EXPECT_EQ(events[0].sets, 1u);
  EXPECT_EQ(events[0].pulses, 2u);
  EXPECT_EQ(events[0].references, 3u);

  // The name goes with the last reference.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(objects_->release(first.id));
  EXPECT_FALSE(objects_->release(first.id));
  EXPECT_EQ(objects_->open_event("PowerManager/ReloadActivityTimeouts"), std::nullopt);
  // The name is free again, so this makes a new event and does not find the old one.
  EXPECT_FALSE(objects_->create_event("PowerManager/ReloadActivityTimeouts", false, false).existed);
}

TEST_F(ObjectsTest, ReleasedWhileWaitedForStaysUntilTheWaitEnds) {
  ObjectId ev = objects_->create_event("held", true, false).id;
  WaitResult r;
  std::thread t([&] { r = objects_->wait({ev}, false, Objects::kInfinite); });
  await_waiters("held", 1);
  // Drops the only reference. The wait in progress keeps the event alive, so the id still works
  // for the set that ends the wait.
  EXPECT_TRUE(objects_->release(ev));
  EXPECT_TRUE(objects_->set_event(ev));
  t.join();
  EXPECT_EQ(r.status, Status::Signalled);
  // With the wait over nothing holds the event any more, and its id names no object.
  EXPECT_FALSE(objects_->set_event(ev));
}

TEST_F(ObjectsTest, ProcessIsSignalledWhenItEnds) {
  ObjectId p = objects_->create_process(4242, "\\windows\\battpanel.exe");
  EXPECT_FALSE(signalled(p));
  EXPECT_FALSE(objects_->set_event(p));  // not an event
  EXPECT_TRUE(objects_->end_process(p, 3));
  // A process ends once; the second call is refused and the exit code stays 3, as checked below.
  EXPECT_FALSE(objects_->end_process(p, 4));
  EXPECT_TRUE(signalled(p));
  // Waiting does not use up the signal of an ended process, so it can be waited for again.
  EXPECT_TRUE(signalled(p));
  std::optional<ProcessInfo> info = objects_->process(p);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->pid, 4242u);
  EXPECT_EQ(info->image, "\\windows\\battpanel.exe");
  EXPECT_TRUE(info->ended);
  EXPECT_EQ(info->exit_code, 3u);
  EXPECT_EQ(objects_->processes().size(), 1u);
}

}  // namespace
}  // namespace ce::device
