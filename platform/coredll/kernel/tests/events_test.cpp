// Events and waits through the platform calls.
#include <atomic>
#include <thread>

#include "device/kernel/objects.h"
#include "fixture.h"

namespace {

// Lets a test see through the device's event list that another thread has really begun to wait, so
// that it signals at the right moment without sleeping.
class EventsTest : public KernelTest {
 protected:
  // An event that is not in the list counts as having no waiters.
  uint32_t waiters(const std::string& name) {
    for (const auto& e : device_->objects().events()) {
      if (e.name == name) return e.waiters;
    }
    return 0;
  }
  // Spins with no time limit, so a wait that never starts hangs the test instead of failing it.
  void await_waiters(const std::string& name, uint32_t n) {
    while (waiters(name) != n) std::this_thread::yield();
  }
};

TEST_F(EventsTest, NamedEventIsSharedThroughCreateAndOpen) {
  // A stale error code, to show that creating a new event resets the last error.
  SetLastError(1234);
  HANDLE created = CreateEventW(nullptr, FALSE, FALSE, L"PowerManager/ReloadActivityTimeouts");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

  // The manual-reset and initially-set arguments differ from the first call's on purpose: for an
  // existing name they must be ignored.
  HANDLE again = CreateEventW(nullptr, TRUE, TRUE, L"PowerManager/ReloadActivityTimeouts");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_NE(again, created);
  EXPECT_EQ(WaitForSingleObject(again, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // still auto-reset, unset

  HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"PowerManager/ReloadActivityTimeouts");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(SetEvent(opened));
  EXPECT_EQ(WaitForSingleObject(created, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(again, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // auto-reset: taken once

  // The name lives while any handle is open.
  CloseHandle(created);
  CloseHandle(again);
  // Only the opened handle has kept the name alive here; after both closes below the same call
  // must fail.
  HANDLE still = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"PowerManager/ReloadActivityTimeouts");
  EXPECT_NE(still, nullptr);
  CloseHandle(still);
  CloseHandle(opened);
  SetLastError(0);
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"PowerManager/ReloadActivityTimeouts"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(EventsTest, OpenMissingOrUnnamed) {
  SetLastError(0);
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"SYSTEM/ShellAPIReady"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(EventsTest, EventModifyPulseReleasesTheWaitingThread) {
  HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, L"reload");
  std::atomic<DWORD> result{0};
  std::thread waiter([&] { result = WaitForSingleObject(ev, INFINITE); });
  // A pulse reaches only threads that are already waiting, so sending it earlier would leave the
  // waiter blocked forever.
  await_waiters("reload", 1);
  EXPECT_TRUE(EventModify(ev, EVENT_PULSE));
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  // The pulse leaves the event unset, so a later wait finds nothing.
  EXPECT_EQ(WaitForSingleObject(ev, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  EXPECT_TRUE(EventModify(ev, EVENT_SET));
  EXPECT_TRUE(EventModify(ev, EVENT_RESET));
  EXPECT_EQ(WaitForSingleObject(ev, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetLastError(0);
  // 7 is none of the pulse, reset and set actions.
  EXPECT_FALSE(EventModify(ev, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(ev);
}

TEST_F(EventsTest, WaitForMultipleAnyAndAll) {
  HANDLE h[3] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, L"second"),
                 CreateEventW(nullptr, TRUE, TRUE, nullptr)};
  // Only the third event starts out set, so waiting for any gives index 2 while waiting for all
  // times out.
  EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, h, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(h[0]);
  // Events 0 and 2 are both set now, and the lowest index is the one reported.
  EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_OBJECT_0);

  std::atomic<DWORD> result{0};
  std::thread waiter([&] { result = WaitForMultipleObjects(3, h, TRUE, INFINITE); });
  // Only h[1] has a name to look up, so its waiter count stands for the whole wait.
  await_waiters("second", 1);
  SetEvent(h[1]);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(h[1], 0), static_cast<DWORD>(WAIT_TIMEOUT));  // taken by the wait

  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(0, h, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The same handle twice is refused when waiting for all, even though the event is set.
  HANDLE twice[2] = {h[0], h[0]};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  // 0x1234 lacks the tag bit of table handles. h[0] is set and could satisfy the wait, yet the bad
  // handle makes the whole call fail.
  HANDLE with_bad[2] = {h[0], reinterpret_cast<HANDLE>(0x1234)};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, with_bad, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  for (HANDLE x : h) CloseHandle(x);
}

TEST_F(EventsTest, TimeoutEndsWhenTheVirtualClockIsAdvanced) {
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, L"SYSTEM/ShellAPIReady");
  std::atomic<DWORD> result{0};
  std::thread waiter([&] { result = WaitForSingleObject(ev, 2000); });
  // The wait must have begun before the clock moves, or its 2000 ms would be counted from a later
  // start and end too late.
  await_waiters("SYSTEM/ShellAPIReady", 1);
  // One millisecond short of the timeout; the next advance reaches it exactly.
  clock().advance(1999);
  EXPECT_EQ(result, 0u);
  clock().advance(1);
  waiter.join();
  EXPECT_EQ(result, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(GetTickCount(), 2000u);
  CloseHandle(ev);
}

// The waiting thread's lookup shares ownership of the event, so closing its handle does not
// destroy it. The second handle remains as the way to signal the event afterwards.
TEST_F(EventsTest, HandleClosedDuringAWaitKeepsTheWaitValid) {
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, L"closing");
  HANDLE other = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"closing");
  std::atomic<DWORD> result{0};
  std::thread waiter([&] { result = WaitForSingleObject(ev, INFINITE); });
  await_waiters("closing", 1);
  EXPECT_TRUE(CloseHandle(ev));
  SetEvent(other);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  CloseHandle(other);
}

}  // namespace
