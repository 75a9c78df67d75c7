// Queues: retrieval order, filters, translation, and sending between threads.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace {

using namespace ce::test;

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"m");
    h1 = make();
    h2 = make();
    pump_messages();
    rec.clear();
  }
  HWND make() {
    return CreateWindowExW(0, L"m", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  }
  MessageRecorder rec;
  HWND h1 = nullptr, h2 = nullptr;
};

TEST_F(Messages, RetrievalOrderIsPostedInputQuitPaintTimer) {
  // The five sources are set up in the reverse of the expected order, so retrieval by arrival
  // would fail the test.
  SetTimer(h2, 1, 10, nullptr);
  // Moves the device clock past the 10 ms period, so the timer is due without sleeping.
  ce::device::current().clock().advance(20);
  InvalidateRect(h2, nullptr, FALSE);
  PostQuitMessage(3);
  ce::gwes::input::key_down(VK_LEFT);
  PostMessageW(h1, WM_USER, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  // The limit is one above the five expected messages: an extra one still shows up in the
  // comparison, but a message that keeps coming back cannot loop forever.
  while (order.size() < 6 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    // WM_PAINT is generated as long as the window has an invalid area; unless it is validated, the
    // loop would get WM_PAINT again and never reach the timer.
    if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, WPARAM(3));
    }
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(Messages, FiltersAndNoRemove) {
  PostMessageW(h1, WM_USER, 0, 0);
  PostMessageW(h2, WM_USER + 1, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 2, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, h2, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&msg, h2, 0, 0, PM_NOREMOVE));  // still there
  EXPECT_EQ(msg.message, UINT(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // thread messages only
  EXPECT_EQ(msg.message, UINT(WM_USER + 2));
  EXPECT_EQ(msg.hwnd, nullptr);
  // The range skips the older WM_USER and takes h2's message. PM_REMOVE takes it out, so the same
  // call then finds nothing, and GetMessageW returns the WM_USER left behind without blocking.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER + 1));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 5, PM_REMOVE));
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, UINT(WM_USER));
  EXPECT_FALSE(PostThreadMessageW(0x7ffffff0, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
}

TEST_F(Messages, TranslateMakesCharactersForCharacterKeys) {
  SetFocus(h1);
  rec.clear();
  for (UINT vk : {UINT('A'), UINT(VK_LEFT), UINT(VK_RETURN)}) ce::gwes::input::key(vk);
  // Posted last but expected first, as posted messages come before input.
  PostMessageW(h1, WM_USER, 0, 0);
  pump_messages();
  // Without Shift, 'A' gives the character 'a'; the arrow key gives none, and Return gives '\r'. A
  // character is retrieved ahead of the key up that was already waiting.
  std::vector<ExpectedMessage> expected = {
      {WM_USER, posted},
      {WM_KEYDOWN, posted | wparam, 'A'},   {WM_CHAR, posted | wparam, 'a'},      {WM_KEYUP, posted | wparam, 'A'},
      {WM_KEYDOWN, posted | wparam, VK_LEFT}, {WM_KEYUP, posted | wparam, VK_LEFT},
      {WM_KEYDOWN, posted | wparam, VK_RETURN}, {WM_CHAR, posted | wparam, '\r'},
      {WM_KEYUP, posted | wparam, VK_RETURN}};
  EXPECT_TRUE(rec.matches(h1, expected));
}

TEST_F(Messages, MessagePositionAndTimeComeWithTheMessage) {
  ce::device::current().clock().advance(1234);
  ce::gwes::input::tap(30, 60);
  MSG msg;
  // The filter takes only the down of the tap. GetMessagePos reports screen coordinates, (30, 60),
  // whereas the message's own lParam is relative to the client area.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(30, 60)));
  EXPECT_EQ(GetMessageTime(), 1234);
  EXPECT_EQ(msg.time, 1234u);
}

// Procedures for the thread tests.
std::atomic<HWND> g_other{nullptr};
// WM_USER answers with the id of the thread the procedure runs on, which shows where a
// cross-thread send was carried out.
LRESULT CALLBACK asking_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return LRESULT(GetCurrentThreadId());
  // Asks back the thread that is waiting for this very message.
  if (m == WM_USER + 1) return SendMessageW(g_other, WM_USER + 2, 0, 0) + 1;
  return DefWindowProcW(h, m, w, l);
}
LRESULT CALLBACK answering_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 2) return 7;
  return DefWindowProcW(h, m, w, l);
}

// The main thread owns `mine` and serves the worker's sends inside its GetMessageW loop. For
// WM_USER + 1 it sends WM_USER + 2 back to the worker's window while the worker is still waiting
// in SendMessageW. The worker must serve that call during its wait, or both threads would block;
// its 7 plus 1 gives 8.
TEST(Threads, SendMessageRunsOnTheOwnerThreadAndServesCallsBack) {
  boot_virtual_device();
  WNDCLASSW wc{};
  wc.lpfnWndProc = asking_proc;
  wc.lpszClassName = L"asking";
  RegisterClassW(&wc);
  wc.lpfnWndProc = answering_proc;
  wc.lpszClassName = L"answering";
  RegisterClassW(&wc);
  HWND mine = CreateWindowExW(0, L"asking", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DWORD me = GetCurrentThreadId();
  LRESULT owner_thread = 0, nested = 0;
  std::thread worker([&] {
    g_other = CreateWindowExW(0, L"answering", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    owner_thread = SendMessageW(mine, WM_USER, 0, 0);
    nested = SendMessageW(mine, WM_USER + 1, 0, 0);
    // Done on the worker, since a window can be destroyed only by the thread that owns it.
    DestroyWindow(g_other);
    // Ends the main thread's loop, as GetMessageW returns 0 for WM_QUIT. It comes after both
    // sends, which need that loop running.
    PostThreadMessageW(me, WM_QUIT, 0, 0);
  });
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  // The results are locals written by the worker, so they are read only after the join.
  worker.join();
  EXPECT_EQ(owner_thread, LRESULT(me));
  EXPECT_EQ(nested, 8);
}

TEST(Threads, WindowsOfAnEndedThreadAreGone) {
  boot_virtual_device();
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"brief";
  RegisterClassW(&wc);
  HWND h = nullptr;
  // The handle is kept past the thread's end. The window must be gone by then, and a send to it
  // must return 0 instead of waiting for a thread that no longer runs.
  std::thread([&] {
    h = CreateWindowExW(0, L"brief", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }).join();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(SendMessageW(h, WM_USER, 0, 0), 0);
}

}  // namespace
