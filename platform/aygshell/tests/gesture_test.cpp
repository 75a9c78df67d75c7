// Tap and hold: SHRecognizeGesture called from a stylus down, as programs call it, with the
// stylus then held, lifted or moved away.
#include <windows.h>
#include <aygshell.h>

#include <gtest/gtest.h>

#include <vector>

#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/support.h"

namespace {

namespace input = ce::gwes::input;

// Filled by the two window procedures and read by the tests. It is a global because a window
// procedure is a plain function with no way to reach the fixture.
struct Seen {
  std::vector<UINT> stylus;  // what reached the child after the down
  std::vector<NMRGINFO> notified;
};
Seen g_seen;

LRESULT CALLBACK parent_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Copied whole, since the sender's record need not outlive the message.
  if (m == WM_NOTIFY) g_seen.notified.push_back(*reinterpret_cast<NMRGINFO*>(lp));
  return DefWindowProcW(h, m, wp, lp);
}
LRESULT CALLBACK child_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONUP || m == WM_MOUSEMOVE) g_seen.stylus.push_back(m);
  return DefWindowProcW(h, m, wp, lp);
}

// A parent and a child with separate procedures, so a test can tell a notification to the parent
// from stylus messages that reach the child.
class TapAndHold : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = L"Parent";
    RegisterClassW(&wc);
    wc.lpfnWndProc = child_proc;
    wc.lpszClassName = L"Child";
    RegisterClassW(&wc);
    parent = CreateWindowExW(0, L"Parent", nullptr, WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    child = CreateWindowExW(0, L"Child", nullptr, WS_VISIBLE | WS_CHILD, 10, 10, 200, 200, parent,
                            reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // Cleared last, so messages from creating the windows do not count.
    g_seen = Seen{};
  }
  // The stylus goes down at (50, 50) of the child, `then` runs, and the gesture is asked for.
  DWORD hold(DWORD flags, void (*then)()) {
    // The same point on the screen: the parent's 0,26 plus the child's 10,10 plus 50,50 gives
    // 60,86.
    input::stylus_down(60, 86);
    MSG msg;
    // Empties the queue, so the stylus messages the gesture call finds come from `then`. The down
    // is taken out but not dispatched, as hold() itself plays the program handling it.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_LBUTTONDOWN) DispatchMessageW(&msg);  // the down is the program's
    // Runs before the gesture is asked for, so a lift or a move is already waiting when the call
    // starts.
    if (then) then();
    SHRGINFO info{sizeof info, child, POINT{50, 50}, flags};
    DWORD result = 0;
    // A hold is told by time passing, so the call is made while the device's clock is moved on.
    ce::test::while_clock_moves([&] { result = SHRecognizeGesture(&info); });
    return result;
  }
  HWND parent = nullptr;
  HWND child = nullptr;
};

TEST_F(TapAndHold, HeldStillItIsAContextMenu) {
  EXPECT_EQ(hold(SHRG_RETURNCMD, nullptr), DWORD(GN_CONTEXTMENU));
  // Without SHRG_NOTIFYPARENT the answer comes back as the result alone.
  EXPECT_TRUE(g_seen.notified.empty());
  // Lifting after the gesture was recognised is still an ordinary button up for the child.
  input::stylus_up(60, 86);
  ce::test::pump_messages();
  EXPECT_EQ(g_seen.stylus, (std::vector<UINT>{WM_LBUTTONUP}));

  // The parent is told, with the point on the screen.
  g_seen = Seen{};
  // The move is 2 pixels across and 1 down from 60,86, and the menu point below is still that of
  // the down.
  EXPECT_EQ(hold(SHRG_NOTIFYPARENT | SHRG_LONGDELAY, [] { input::stylus_move(62, 87); }), DWORD(GN_CONTEXTMENU))
      << "a small move keeps the hold";
  ASSERT_EQ(g_seen.notified.size(), 1u);
  EXPECT_EQ(g_seen.notified[0].hdr.code, UINT(GN_CONTEXTMENU));
  EXPECT_EQ(g_seen.notified[0].hdr.hwndFrom, child);
  // The 7 is the child's id, passed in the menu argument when it was created.
  EXPECT_EQ(g_seen.notified[0].hdr.idFrom, 7u);
  EXPECT_EQ(g_seen.notified[0].ptAction.x, 60);
  EXPECT_EQ(g_seen.notified[0].ptAction.y, 86);
  input::stylus_up(62, 87);
  ce::test::pump_messages();
}

// `reaches` is the one message the child must have received. The move goes from x 60 to 90, far
// enough to end the hold, unlike the 2 pixels of the test above.
TEST_F(TapAndHold, LiftingOrMovingAwayCancelsAndTheProgramGetsTheStylus) {
  struct Case {
    const char* what;
    void (*then)();
    UINT reaches;
  } cases[] = {
      {"lifted", [] { input::stylus_up(60, 86); }, WM_LBUTTONUP},
      {"moved away", [] { input::stylus_move(90, 86); }, WM_MOUSEMOVE},
  };
  for (const Case& c : cases) {
    g_seen = Seen{};
    EXPECT_EQ(hold(SHRG_RETURNCMD, c.then), 0u) << c.what;
    // Checked before the lift and the pumping below, so the message must have reached the child by
    // the time hold() returns.
    EXPECT_EQ(g_seen.stylus, (std::vector<UINT>{c.reaches})) << c.what;
    // Leaves the stylus up for the next case, which begins with a new down.
    input::stylus_up(90, 86);
    ce::test::pump_messages();
  }
}

TEST_F(TapAndHold, BadRequestsAreRefused) {
  // One fault at a time: first a size 4 bytes short, then the right size with no window, and last
  // no record.
  SHRGINFO info{sizeof info - 4, child, POINT{1, 1}, 0};
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  info.cbSize = sizeof info;
  info.hwndClient = nullptr;
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(SHRecognizeGesture(nullptr), 0u);
}

}  // namespace
