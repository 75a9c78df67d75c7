// Time: the tick count and sleeping, both on the device clock.
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/core/device.h"
#include "device/kernel/clock.h"

// Takes time from the current device's clock and not from the host, so a virtual clock governs
// both calls.
extern "C" DWORD WINAPI GetTickCount(void) {
  return static_cast<DWORD>(ce::device::current().clock().now_ms());
}

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  ce::device::Clock& clock = ce::device::current().clock();
  uint64_t deadline = dwMilliseconds == INFINITE ? ce::device::Clock::kNoDeadline : clock.now_ms() + dwMilliseconds;
  std::mutex mutex;
  std::condition_variable cv;
  std::unique_lock lock(mutex);
  // The predicate stays false, so it never ends the wait early; the mutex and cv are local and
  // shared with no other caller.
  clock.wait_until(lock, cv, deadline, [] { return false; });
}
