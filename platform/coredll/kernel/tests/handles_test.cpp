// Every kernel call validates its handle: stale, closed twice, garbage and foreign handles fail
// with ERROR_INVALID_HANDLE and never crash.
#include <memory>
#include <thread>

#include "coredll/kernel/handles.h"
#include "device/kernel/objects.h"
#include "fixture.h"

namespace {

// Creates handles through the Win32 calls or insert_handle, misuses them, and checks both the
// failing result and the last error. SetLastError(0) before a refused call keeps an error left by
// earlier code from passing the check. After the refusals, tests go back to a live handle to show
// that the failed calls did not disturb it. NotWaitable supplies an object that has a real handle
// but is neither an event nor something to wait for.
class NotWaitable final : public ce::kernel::KernelObject {
 public:
  NotWaitable() : KernelObject(ce::kernel::Kind::Device) {}
};

using HandlesTest = KernelTest;

TEST_F(HandlesTest, ClosedHandleIsStaleEvenWhenItsSlotIsReused) {
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(CloseHandle(first));
  HANDLE second = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // takes the freed slot
  ASSERT_NE(second, nullptr);
  // The slot is the same but the value must differ, or the old handle would reach the new event.
  EXPECT_NE(second, first);

  SetLastError(0);
  EXPECT_FALSE(SetEvent(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_FAILED);
  EXPECT_FALSE(CloseHandle(first));  // a double close
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(SetEvent(second));  // the slot's new owner is untouched
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(second));
}

TEST_F(HandlesTest, GarbageValuesAreRefused) {
  HANDLE live = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  auto v = reinterpret_cast<uintptr_t>(live);
  // The values made from `v` are near misses of a live handle: small offsets, one flipped bit, and
  // a bit above the low 32, which a lookup that truncates to 32 bits would overlook.
  const uintptr_t garbage[] = {0, 1, 0x42, static_cast<uintptr_t>(-1), 0x12345678, v + 1, v + 4, v ^ 0x10000,
                               v | (uintptr_t{1} << 40), reinterpret_cast<uintptr_t>(&v)};
  for (uintptr_t g : garbage) {
    auto h = reinterpret_cast<HANDLE>(g);
    SCOPED_TRACE(g);
    SetLastError(0);
    EXPECT_FALSE(SetEvent(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // CloseHandle accepts the current process pseudo handle, so a garbage value equal to it is
    // spared this one check.
    if (h != GetCurrentProcess()) {
      EXPECT_FALSE(CloseHandle(h));
    }
  }
  EXPECT_EQ(WaitForSingleObject(live, 0), WAIT_OBJECT_0);
  CloseHandle(live);
}

TEST_F(HandlesTest, HandleOfAnotherKindIsRefused) {
  HANDLE other = ce::kernel::insert_handle(std::make_shared<NotWaitable>());
  ASSERT_NE(other, nullptr);
  SetLastError(0);
  EXPECT_FALSE(EventModify(other, EVENT_SET));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_FAILED);  // nothing to wait on
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(ce::kernel::lookup_handle(other, ce::kernel::Kind::Event), nullptr);
  EXPECT_NE(ce::kernel::lookup_handle(other, ce::kernel::Kind::Device), nullptr);
  EXPECT_TRUE(CloseHandle(other));

  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(ce::kernel::lookup_handle(event, ce::kernel::Kind::Process), nullptr);
  CloseHandle(event);
}

TEST_F(HandlesTest, HandleOfAReplacedDeviceStandsForNothing) {
  HANDLE old = CreateEventW(nullptr, TRUE, TRUE, L"before");
  // This replaces the current device while `old` still carries a value from the former one.
  // `fresh` is then the first event of the new device, which is why events().at(0) finds it below.
  ce::device::boot_private({});
  HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, L"after");
  SetLastError(0);
  EXPECT_FALSE(SetEvent(old));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(old, 0), WAIT_FAILED);
  // Closing succeeds where signalling and waiting fail: the handle is still open, only its object
  // is gone.
  EXPECT_TRUE(CloseHandle(old));  // and does not release anything of the new device
  EXPECT_EQ(ce::device::current().objects().events().at(0).references, 1u);
  CloseHandle(fresh);
}

TEST_F(HandlesTest, CurrentProcessPseudoHandle) {
  EXPECT_EQ(GetCurrentProcess(), GetCurrentProcess());
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
  EXPECT_NE(GetCurrentProcessId(), 0u);
  EXPECT_NE(GetCurrentThreadId(), 0u);
}

TEST_F(HandlesTest, LastErrorIsPerThread) {
  SetLastError(ERROR_ALREADY_EXISTS);
  // The join orders the two threads, so the last check runs after the other thread has set its own
  // error.
  std::thread([] {
    EXPECT_EQ(GetLastError(), 0u);
    SetLastError(ERROR_INVALID_HANDLE);
  }).join();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

}  // namespace
