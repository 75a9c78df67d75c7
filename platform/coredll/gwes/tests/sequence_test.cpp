// The message orders programs rely on: creation and destruction, painting, subclassing and
// activation.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using namespace ce::test;

// Each test performs window calls and compares the messages that the recorder saw, in order, with
// an expected list. The fixture boots a new device and registers two recorded classes: messages to
// "top" windows carry the parent flag in the lists and messages to "kid" windows do not, which
// shows the level a message went to. Setup steps are followed by rec.clear(), so that a list
// covers only the step under test. Messages that wait in the queue, such as WM_PAINT, show up only
// once pump_messages() runs; the rest are recorded during the call that causes them.
class Sequence : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    // A class brush may be a system colour index plus 1; the added 1 keeps index 0 from looking
    // like a null brush.
    rec.register_class(L"top", true, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    rec.register_class(L"kid");
    // Requests for the font are kept out of the record, so the lists below need not mention them.
    rec.ignore(WM_GETFONT);
  }
  HWND make_top(DWORD style = WS_VISIBLE) {
    // 26 + 294 = 320, so the window reaches the bottom of the default 240 by 320 screen. Two
    // windows made here cover each other exactly, which the activation test relies on.
    return CreateWindowExW(0, L"top", nullptr, style, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  }
  HWND make_kid(HWND parent, DWORD style = WS_VISIBLE, int y = 0) {
    return CreateWindowExW(0, L"kid", nullptr, WS_CHILD | style, 0, y, 50, 20, parent, nullptr, nullptr, nullptr);
  }
  MessageRecorder rec;
};

TEST_F(Sequence, CreatingAVisibleTopLevelWindowActivatesIt) {
  HWND h = make_top();
  // The style has no border, so the client size in WM_SIZE equals the full window size, 240 by
  // 294. Showing the window comes before activating it. WM_SETFOCUS carries defwinproc because it
  // is the default handling of WM_ACTIVATE that sets the focus; a procedure that kept WM_ACTIVATE
  // to itself would not get it this way.
  EXPECT_TRUE(rec.matches({{WM_NCCREATE, sent | parent},
                           {WM_NCCALCSIZE, sent | parent | wparam, FALSE},
                           {WM_CREATE, sent | parent},
                           {WM_SIZE, sent | parent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(240, 294)},
                           {WM_MOVE, sent | parent | lparam, 0, MAKELPARAM(0, 26)},
                           {WM_SHOWWINDOW, sent | parent | wparam, TRUE},
                           {WM_WINDOWPOSCHANGING, sent | parent},
                           {WM_WINDOWPOSCHANGED, sent | parent},
                           {WM_ACTIVATE, sent | parent | wparam | lparam, WA_ACTIVE, 0},
                           {WM_SETFOCUS, sent | parent | defwinproc}}));
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  EXPECT_EQ(GetForegroundWindow(), h);
  rec.clear();
  pump_messages();
  // Creation only leaves the window in need of painting. WM_PAINT comes out of the queue here, and
  // the erase message is sent from inside its default handling, hence the order.
  EXPECT_TRUE(rec.matches({{WM_PAINT, posted | parent}, {WM_ERASEBKGND, sent | parent | defwinproc}}));
  rec.clear();
  EXPECT_EQ(pump_messages(), 0);  // nothing repaints unless invalidated
}

TEST_F(Sequence, ChildrenAreCreatedQuietlyAndDestroyedParentFirst) {
  HWND p = make_top();
  rec.clear();
  HWND c = make_kid(p);
  // The list ends after the position messages: a visible child takes neither the activation nor
  // the focus from its parent.
  EXPECT_TRUE(rec.matches({{WM_NCCREATE, sent},
                           {WM_NCCALCSIZE, sent},
                           {WM_CREATE, sent},
                           {WM_SIZE, sent},
                           {WM_MOVE, sent},
                           {WM_SHOWWINDOW, sent | wparam, TRUE},
                           {WM_WINDOWPOSCHANGING, sent},
                           {WM_WINDOWPOSCHANGED, sent}}));
  // A third level makes the order of destruction visible: with one child alone, top down and
  // bottom up could not be told apart among descendants.
  HWND g = make_kid(c);
  rec.clear();
  DestroyWindow(p);
  // The top window is hidden and loses activation and focus first, while the whole tree still
  // exists. Only then does the first WM_DESTROY go out.
  EXPECT_TRUE(rec.matches({{WM_WINDOWPOSCHANGING, sent | parent},
                           {WM_WINDOWPOSCHANGED, sent | parent},
                           {WM_ACTIVATE, sent | parent | wparam, WA_INACTIVE},
                           {WM_KILLFOCUS, sent | parent},
                           {WM_DESTROY, sent | parent},
                           {WM_DESTROY, sent},
                           {WM_DESTROY, sent},
                           {WM_NCDESTROY, sent},
                           {WM_NCDESTROY, sent},
                           {WM_NCDESTROY, sent | parent}}));
  // WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
  std::vector<HWND> order;
  // Both descendants are of class "kid", so the list above cannot tell c from g. Comparing handles
  // settles which of them came first.
  for (const auto& m : rec.messages())
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.push_back(m.hwnd);
  EXPECT_EQ(order, (std::vector<HWND>{p, c, g, g, c, p}));
  // No other top-level window exists to take over, so activation and focus end up with none.
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Sequence, PaintingFollowsTheUpdateRegion) {
  HWND p = make_top();
  // The border gives the child a frame outside its client area, which is what WM_NCPAINT at the
  // end of this test has to paint.
  HWND c = make_kid(p, WS_VISIBLE | WS_BORDER);
  pump_messages();
  rec.clear();
  InvalidateRect(c, nullptr, TRUE);
  pump_messages();
  // InvalidateRect touches the client area only, so no WM_NCPAINT is expected here.
  EXPECT_TRUE(rec.matches({{WM_PAINT, posted}, {WM_ERASEBKGND, sent | defwinproc}}));

  rec.clear();
  InvalidateRect(c, nullptr, FALSE);  // no erasing asked for
  UpdateWindow(c);                    // painted at once, sent rather than posted
  EXPECT_TRUE(rec.matches({{WM_PAINT, sent}}));
  // The sent WM_PAINT used up the update region, so no second paint is left in the queue.
  EXPECT_EQ(pump_messages(), 0);

  // A window shown again paints its frame, then erases and paints its client area.
  ShowWindow(c, SW_HIDE);
  // Any repainting that the hiding caused is delivered now, so that it cannot mix with the
  // messages of showing the child again.
  pump_messages();
  rec.clear();
  ShowWindow(c, SW_SHOW);
  pump_messages();
  EXPECT_TRUE(rec.matches({{WM_SHOWWINDOW, sent},
                           {WM_WINDOWPOSCHANGING, sent},
                           {WM_WINDOWPOSCHANGED, sent},
                           {WM_PAINT, posted},
                           {WM_NCPAINT, sent | defwinproc},
                           {WM_ERASEBKGND, sent | defwinproc}}));
}

TEST_F(Sequence, ParentPaintsBeforeItsChildren) {
  HWND p = make_top();
  HWND c = make_kid(p);
  pump_messages();
  rec.clear();
  // Children are kept out of their parent's update, so each is invalidated on its own; the
  // parent still paints first.
  InvalidateRect(c, nullptr, TRUE);
  // The child was invalidated first on purpose: the order of the calls must not decide the order
  // of painting.
  InvalidateRect(p, nullptr, TRUE);
  pump_messages();
  ASSERT_TRUE(rec.matches({{WM_PAINT, posted | parent},
                           {WM_ERASEBKGND, sent | parent | defwinproc},
                           {WM_PAINT, posted},
                           {WM_ERASEBKGND, sent | defwinproc}}));
  // The flags only show that the third message went to a window of class "kid"; the handle shows
  // that it was this one.
  EXPECT_EQ(rec.messages()[2].hwnd, c);
}

// A subclassing procedure in the style of a window map: every message goes to it, none to the
// procedure it replaced; it answers with the default procedure.
LRESULT CALLBACK map_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Adding WM_APP marks who recorded the message: WM_USER (0x400) appears as 0x8400 from here and
  // as 0x400 from the class procedure. Without a current recorder the message is still answered.
  if (MessageRecorder* r = MessageRecorder::current()) r->record(h, WM_APP + m, w, l);
  return DefWindowProcW(h, m, w, l);
}

TEST_F(Sequence, SubclassingReplacesTheProcedure) {
  HWND p = make_top();
  HWND c = make_kid(p);
  pump_messages();
  // The returned value is the procedure being replaced, and it is kept because the test puts it
  // back later.
  auto old = SetWindowLongW(c, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&map_proc));
  EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(&MessageRecorder::class_procedure));
  rec.clear();
  SendMessageW(c, WM_USER, 1, 2);
  InvalidateRect(c, nullptr, TRUE);
  pump_messages();
  // Every entry has the WM_APP offset, so the class procedure saw none of them. That holds for
  // WM_ERASEBKGND too: the default procedure sends it to the window's current procedure.
  EXPECT_TRUE(rec.matches({{WM_APP + WM_USER, sent | wparam | lparam, 1, 2},
                           {WM_APP + WM_PAINT, posted},
                           {WM_APP + WM_ERASEBKGND, sent | defwinproc}}));
  // Put back, the class procedure gets the messages again.
  EXPECT_EQ(SetWindowLongW(c, GWL_WNDPROC, old), reinterpret_cast<LONG_PTR>(&map_proc));
  rec.clear();
  SendMessageW(c, WM_USER, 0, 0);
  EXPECT_TRUE(rec.matches({{WM_USER, sent}}));

  // A chained subclass sees each message before the procedure it calls on.
  rec.subclass(c);
  rec.clear();
  SendMessageW(c, WM_USER + 1, 0, 0);
  // One message gives two records with the same number, one from the subclass and one from the
  // class procedure behind it.
  EXPECT_TRUE(rec.matches({{WM_USER + 1, sent}, {WM_USER + 1, sent}}));
}

TEST_F(Sequence, ActivationMovesBetweenTopLevelWindows) {
  HWND a = make_top();
  rec.clear();
  HWND b = make_top();
  // The old window is deactivated before the new one is activated. The focus moves last, from the
  // default handling of the new window's WM_ACTIVATE. This must be an ASSERT, since the checks
  // below index into the record.
  ASSERT_TRUE(rec.matches({{WM_NCCREATE, sent | parent},
                           {WM_NCCALCSIZE, sent | parent},
                           {WM_CREATE, sent | parent},
                           {WM_SIZE, sent | parent},
                           {WM_MOVE, sent | parent},
                           {WM_SHOWWINDOW, sent | parent},
                           {WM_WINDOWPOSCHANGING, sent | parent},
                           {WM_WINDOWPOSCHANGED, sent | parent},
                           {WM_ACTIVATE, sent | parent | wparam, WA_INACTIVE},
                           {WM_ACTIVATE, sent | parent | wparam, WA_ACTIVE},
                           {WM_KILLFOCUS, sent | parent | defwinproc},
                           {WM_SETFOCUS, sent | parent | defwinproc}}));
  const auto& m = rec.messages();
  // Entries 8 and 9 are the two WM_ACTIVATE messages, and entry 10 is WM_KILLFOCUS.
  EXPECT_EQ(m[8].hwnd, a);
  EXPECT_EQ(m[8].lp, reinterpret_cast<LPARAM>(b));  // the other window
  EXPECT_EQ(m[9].lp, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(m[10].hwnd, a);
  // B's first paint is delivered here, so that it stays out of the next list.
  pump_messages();

  // B covers A completely; hiding B uncovers A, which repaints and takes the activation.
  rec.clear();
  ShowWindow(b, SW_HIDE);
  pump_messages();
  EXPECT_TRUE(rec.matches({{WM_SHOWWINDOW, sent | parent | wparam, FALSE},
                           {WM_WINDOWPOSCHANGING, sent | parent},
                           {WM_WINDOWPOSCHANGED, sent | parent},
                           {WM_ACTIVATE, sent | parent | wparam, WA_INACTIVE},
                           {WM_ACTIVATE, sent | parent | wparam, WA_ACTIVE},
                           {WM_KILLFOCUS, sent | parent | defwinproc},
                           {WM_SETFOCUS, sent | parent | defwinproc},
                           {WM_PAINT, posted | parent},
                           {WM_ERASEBKGND, sent | parent | defwinproc}}));
  EXPECT_EQ(GetActiveWindow(), a);

  // A tap on an inactive window activates it with WA_CLICKACTIVE before it gets the tap.
  ShowWindow(b, SW_SHOWNA);
  SetWindowPos(b, HWND_TOP, 0, 200, 240, 120, SWP_NOACTIVATE);
  pump_messages();
  rec.clear();
  ce::gwes::input::tap(10, 250);
  pump_messages();
  // The button messages come last because they are posted, while the question about activation and
  // the changes that follow from it are sent.
  EXPECT_TRUE(rec.matches({{WM_MOUSEACTIVATE, sent | parent},
                           {WM_ACTIVATE, sent | parent | wparam, WA_INACTIVE},
                           {WM_ACTIVATE, sent | parent | wparam, WA_CLICKACTIVE},
                           {WM_KILLFOCUS, sent | parent | defwinproc},
                           {WM_SETFOCUS, sent | parent | defwinproc},
                           {WM_LBUTTONDOWN, posted | parent},
                           {WM_LBUTTONUP, posted | parent}}));
  EXPECT_EQ(GetActiveWindow(), b);
}

}  // namespace
