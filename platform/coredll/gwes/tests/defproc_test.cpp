// The default window procedure's answers, and bringing windows to the front.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "device/station/station.h"

namespace {

using namespace ce::test;

class DefProc : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    // Class d has the parent role and k does not, so in the shared log the `parent` flag tells
    // messages to top from messages to kid.
    rec.register_class(L"d", true);
    rec.register_class(L"k");
    top = CreateWindowExW(0, L"d", nullptr, WS_VISIBLE | WS_CAPTION, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                          nullptr);
    kid = CreateWindowExW(0, L"k", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top, nullptr, nullptr, nullptr);
    pump_messages();
    // Creating the windows causes messages of its own; draining the queue before clearing keeps
    // late ones out of the test's log.
    rec.clear();
  }
  MessageRecorder rec;
  HWND top = nullptr, kid = nullptr;
};

TEST_F(DefProc, ControlColoursAreTheWindowColours) {
  HDC dc = GetDC(kid);
  // A colour other than black, so that the zero read back after the first call must come from the
  // default procedure and not from the DC's initial state.
  SetTextColor(dc, RGB(1, 2, 3));
  for (UINT m : {UINT(WM_CTLCOLORSTATIC), UINT(WM_CTLCOLORBTN), UINT(WM_CTLCOLORDLG), UINT(WM_CTLCOLOREDIT)}) {
    LRESULT brush = DefWindowProcW(top, m, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(kid));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW))) << m;
    EXPECT_EQ(GetTextColor(dc), COLORREF(0)) << m;  // black text
  }
  ReleaseDC(kid, dc);
  EXPECT_EQ(DefWindowProcW(kid, WM_SETFONT, 1234, TRUE), 0);  // fonts are the controls' business
  EXPECT_EQ(DefWindowProcW(kid, WM_GETFONT, 0, 0), 0);
}

TEST_F(DefProc, HitTestsByArea) {
  RECT wr;
  GetWindowRect(top, &wr);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  // The window starts at y = 26 with a one-pixel border, so 26 + 1 + caption is the first client
  // row and 5 more lies inside it. 26 + 5 falls in the caption band, x = 0 is the left border
  // column, and y = 10 is above the window.
  struct Case {
    POINT p;
    LRESULT expected;
  } cases[] = {{{100, 26 + 1 + caption + 5}, HTCLIENT},
               {{100, 26 + 5}, HTCAPTION},
               {{0, 200}, HTBORDER},
               {{100, 10}, HTNOWHERE}};
  // WM_NCHITTEST takes screen coordinates, hence the 26 in the points.
  for (const Case& c : cases)
    EXPECT_EQ(DefWindowProcW(top, WM_NCHITTEST, 0, MAKELPARAM(c.p.x, c.p.y)), c.expected) << c.p.x << "," << c.p.y;
}

TEST_F(DefProc, MouseActivationAsksTheParentFirst) {
  // kid's own procedure is bypassed by this direct call, so the single recorded row is the message
  // forwarded to top, and MA_ACTIVATE is top's default answer handed back.
  EXPECT_EQ(DefWindowProcW(kid, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
  EXPECT_TRUE(rec.matches({{WM_MOUSEACTIVATE, sent | parent | defwinproc}}));
  // The handler answers for top before its procedure reaches DefWindowProcW; the child's call must
  // return that answer unchanged.
  rec.on(WM_MOUSEACTIVATE, [](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(MA_NOACTIVATEANDEAT); });
  EXPECT_EQ(DefWindowProcW(kid, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATEANDEAT);
}

TEST_F(DefProc, CloseDestroysAndCaptionTextRepaintsTheFrame) {
  SetWindowTextW(top, L"Title");
  // Drops what SetWindowTextW sends at once; the frame repaint is delivered later, by the pump.
  rec.clear();
  pump_messages();
  EXPECT_TRUE(rec.matches({{WM_NCPAINT, sent | parent}}));
  // Posted, so nothing is destroyed until the pump runs. The child goes with its parent.
  PostMessageW(top, WM_CLOSE, 0, 0);
  pump_messages();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(kid));
}

TEST_F(DefProc, ForegroundWithTheLowBitPicksTheLastActivePopup) {
  // With WS_POPUP the parent argument names an owner: sheet is a top-level window owned by top.
  // other has no owner and, created last, takes the foreground.
  HWND sheet = CreateWindowExW(0, L"d", nullptr, WS_VISIBLE | WS_POPUP, 0, 26, 240, 294, top, nullptr, nullptr, nullptr);
  HWND other = CreateWindowExW(0, L"d", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetForegroundWindow(), other);
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(top) | 1)));
  EXPECT_EQ(GetForegroundWindow(), sheet);
  EXPECT_EQ(GetActiveWindow(), sheet);
  EXPECT_EQ(GetWindow(sheet, GW_HWNDFIRST), sheet);
  // Without the bit, the window itself; the sheet it owns stays above it.
  SetForegroundWindow(top);
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetWindow(top, GW_HWNDFIRST), sheet);
  EXPECT_EQ(GetWindow(sheet, GW_HWNDNEXT), top);
  // No window has this handle here, so the call fails; the next test registers one under the same
  // value.
  EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(uintptr_t(0x7e000004))));
}

TEST_F(DefProc, ForegroundOfAnotherProcessIsRequestedThroughTheStation) {
  // Entered straight into the station, with no window procedure behind it in this process.
  ce::device::TopLevelWindow foreign;
  foreign.hwnd = 0x7e000004;  // another process's tag
  foreign.process_id = 4242;
  foreign.class_name = u"CPL_Power";
  foreign.visible = true;
  ce::device::station().add_window(foreign);
  HWND found = FindWindowW(L"CPL_Power", nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(found), 0x7e000004u);
  EXPECT_TRUE(IsWindow(found));
  DWORD pid = 0;
  GetWindowThreadProcessId(found, &pid);
  EXPECT_EQ(pid, 4242u);
  // The low bit is removed before the lookup: the foreground becomes found itself, not found | 1.
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(found) | 1)));
  EXPECT_EQ(GetForegroundWindow(), found);
  // Another process's window cannot be activated from here, so the station holds one request for
  // process 4242, naming the caller.
  auto requests = ce::device::station().take_foreground_requests(4242);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requested_by, GetCurrentProcessId());
  ce::device::station().detach_process(4242);
}

}  // namespace
