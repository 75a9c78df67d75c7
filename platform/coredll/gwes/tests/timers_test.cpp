// Timers on the virtual device clock.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace {

using namespace ce::test;

uint64_t now() { return ce::device::current().clock().now_ms(); }

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"t");
    h = CreateWindowExW(0, L"t", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
    pump_messages();
    rec.ignore(WM_PAINT);
    rec.ignore(WM_ERASEBKGND);
    rec.clear();
  }
  // (time, timer id) of every WM_TIMER seen while the clock moves on in steps.
  std::vector<std::pair<uint64_t, WPARAM>> run(uint64_t total, uint64_t step) {
    std::vector<std::pair<uint64_t, WPARAM>> ticks;
    rec.on(WM_TIMER, [&](HWND, UINT, WPARAM id, LPARAM) {
      ticks.emplace_back(now(), id);
      return std::optional<LRESULT>(0);
    });
    for (uint64_t t = 0; t < total; t += step) advance_and_pump(step);
    rec.on(WM_TIMER, nullptr);
    return ticks;
  }
  MessageRecorder rec;
  HWND h = nullptr;
};

using Ticks = std::vector<std::pair<uint64_t, WPARAM>>;

TEST_F(Timers, FireInDueOrderWithTiesInCreationOrder) {
  EXPECT_EQ(SetTimer(h, 1, 100, nullptr), 1u);
  EXPECT_EQ(SetTimer(h, 2, 250, nullptr), 2u);
  EXPECT_EQ(run(500, 50), (Ticks{{100, 1}, {200, 1}, {250, 2}, {300, 1}, {400, 1}, {500, 1}, {500, 2}}));
}

TEST_F(Timers, AnOverdueTimerIsPendingOnlyOnce) {
  SetTimer(h, 7, 100, nullptr);
  EXPECT_EQ(run(1000, 1000), (Ticks{{1000, 7}}));
  // The next period counts from the tick that was delivered.
  EXPECT_EQ(run(100, 100), (Ticks{{1100, 7}}));
}

TEST_F(Timers, KillingInsideTheHandlerStopsTheTimer) {
  SetTimer(h, 3, 100, nullptr);
  SetTimer(h, 4, 100, nullptr);
  int seen = 0;
  rec.on(WM_TIMER, [&](HWND w, UINT, WPARAM id, LPARAM) {
    ++seen;
    EXPECT_TRUE(KillTimer(w, id));
    return std::optional<LRESULT>(0);
  });
  for (int i = 0; i < 5; ++i) advance_and_pump(100);
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(KillTimer(h, 3));  // already gone
}

TEST_F(Timers, SettingAgainResetsTheTimer) {
  SetTimer(h, 1, 100, nullptr);
  ce::device::current().clock().advance(80);
  SetTimer(h, 1, 100, nullptr);
  EXPECT_EQ(run(200, 20), (Ticks{{180, 1}, {280, 1}}));
}

std::vector<std::pair<HWND, UINT_PTR>> g_proc_calls;
void CALLBACK timer_proc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
  EXPECT_EQ(msg, UINT(WM_TIMER));
  EXPECT_EQ(time, DWORD(now()));
  g_proc_calls.emplace_back(hwnd, id);
  if (!hwnd) KillTimer(hwnd, id);
}

TEST_F(Timers, TimerProceduresAndThreadTimers) {
  g_proc_calls.clear();
  SetTimer(h, 5, 100, timer_proc);
  UINT_PTR thread_timer = SetTimer(nullptr, 0, 150, timer_proc);
  EXPECT_NE(thread_timer, 0u);
  for (int i = 0; i < 4; ++i) advance_and_pump(100);
  // The window's procedure never sees WM_TIMER of a timer with its own procedure.
  EXPECT_TRUE(rec.matches({}));
  // The thread timer (due at 150) comes before the window's (due at 200), and its procedure
  // kills it on its first call.
  EXPECT_EQ(g_proc_calls, (std::vector<std::pair<HWND, UINT_PTR>>{
                              {h, 5}, {nullptr, thread_timer}, {h, 5}, {h, 5}, {h, 5}}));
  EXPECT_TRUE(KillTimer(h, 5));
  EXPECT_FALSE(KillTimer(nullptr, thread_timer));
}

TEST_F(Timers, DestroyingTheWindowKillsItsTimers) {
  SetTimer(h, 1, 100, nullptr);
  DestroyWindow(h);
  ce::device::current().clock().advance(500);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

// A message loop on its own thread blocks in the clock; advancing the clock from another
// thread runs exactly the ticks that fall due, and returns when the loop is idle again.
std::atomic<int> g_ticks{0};
LRESULT CALLBACK ticking_proc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER) {
    ++g_ticks;
    return 0;
  }
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, m, w, l);
}

TEST(TimerLoop, VirtualTimeDrivesABlockedLoopDeterministically) {
  boot_virtual_device();
  WNDCLASSW wc{};
  wc.lpfnWndProc = ticking_proc;
  wc.lpszClassName = L"ticking";
  RegisterClassW(&wc);
  std::atomic<HWND> window{nullptr};
  std::thread loop([&] {
    HWND w = CreateWindowExW(0, L"ticking", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetTimer(w, 1, 1000, nullptr);
    PostMessageW(w, WM_USER, 0, 0);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_USER) window = w;  // the loop runs, the thread takes part
      DispatchMessageW(&msg);
    }
  });
  while (!window) std::this_thread::yield();
  ce::device::Clock& clock = ce::device::current().clock();
  clock.advance(3000);
  EXPECT_EQ(g_ticks, 3);
  clock.advance(999);
  EXPECT_EQ(g_ticks, 3);
  clock.advance(1);
  EXPECT_EQ(g_ticks, 4);
  PostMessageW(window, WM_CLOSE, 0, 0);
  loop.join();
}

}  // namespace
