// Tick count and Sleep on the device clock.
#include <atomic>
#include <thread>

#include "fixture.h"

namespace {

using TimeTest = KernelTest;

TEST_F(TimeTest, SleepReturnsWhenTheVirtualClockPassesIt) {
  std::atomic<bool> joined{false};
  std::atomic<DWORD> woke_at{0};
  std::thread sleeper([&] {
    clock().join();
    joined = true;
    Sleep(500);
    woke_at = GetTickCount();
    clock().leave();
  });
  while (!joined) std::this_thread::yield();
  clock().advance(499);
  EXPECT_EQ(woke_at, 0u);
  clock().advance(100);  // the sleeper is a participant: it has run when advance returns
  EXPECT_EQ(woke_at, 500u);
  EXPECT_EQ(GetTickCount(), 599u);
  sleeper.join();
}

TEST_F(TimeTest, TickCountIsTheLow32BitsOfDeviceTime) {
  EXPECT_EQ(GetTickCount(), 0u);
  clock().advance(0x100000005ull);
  EXPECT_EQ(GetTickCount(), 5u);
  Sleep(0);  // yields, no wait
}

}  // namespace
