// Creating and destroying windows, handle validation, the tree, window longs and text.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/internal/window_manager.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using namespace ce::test;

// Window calls are checked by what they return, by the last error, and by reading the state back
// through other calls; where the order or number of messages matters, the recorder is compared as
// well. Each test starts on a newly booted device with one recorded class, "w". The helpers top()
// and child() create windows of that class, and most tests build a small tree with them, change it
// and look at it from several sides.
class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"w");
  }
  HWND top(DWORD style = WS_VISIBLE, HWND owner = nullptr, LPCWSTR title = nullptr) {
    // CW_USEDEFAULT leaves position and size to the window manager, which gives the window the
    // whole work area.
    return CreateWindowExW(0, L"w", title, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                           nullptr, nullptr, nullptr);
  }
  HWND child(HWND parent, int id, int x = 0, int y = 0, int cx = 10, int cy = 10, DWORD style = WS_VISIBLE) {
    // For a child window the menu argument carries the control id, which GetDlgCtrlID and
    // GetDlgItem use.
    return CreateWindowExW(0, L"w", nullptr, WS_CHILD | style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
  }
  MessageRecorder rec;
};

TEST_F(Windows, TopLevelDefaultFillsTheWorkArea) {
  HWND h = top();
  RECT r;
  ASSERT_TRUE(GetWindowRect(h, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 26);  // below the navigation bar
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 320);
  RECT wa = ce::gwes::work_area();
  EXPECT_EQ(wa.top, 26);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
}

TEST(WorkArea, ScalesTheNavigationBarWithDpi) {
  boot_virtual_device(480, 640, 192);
  RECT wa = ce::gwes::work_area();
  // The bar is 26 pixels high at 96 dpi, so at 192 dpi it is 26 * 192 / 96 = 52. The border
  // checked below stays at 1 pixel and does not scale.
  EXPECT_EQ(wa.top, 52);
  EXPECT_EQ(wa.bottom, 640);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 26);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
}

TEST_F(Windows, RefusedCreationLeavesNoWindow) {
  struct Case {
    UINT message;
    LRESULT answer;
    std::vector<ExpectedMessage> expected;
  };
  // How far creation got decides the clean-up. Refused at WM_NCCREATE, the window gets only
  // WM_NCDESTROY; refused at WM_CREATE, it gets WM_DESTROY as well.
  const Case cases[] = {
      {WM_NCCREATE, FALSE, {{WM_NCCREATE, sent}, {WM_NCDESTROY, sent}}},
      {WM_CREATE, -1,
       {{WM_NCCREATE, sent}, {WM_NCCALCSIZE, sent}, {WM_CREATE, sent}, {WM_DESTROY, sent}, {WM_NCDESTROY, sent}}},
  };
  for (const Case& c : cases) {
    rec.on(c.message, [&](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(c.answer); });
    rec.clear();
    HWND h = top();
    EXPECT_EQ(h, nullptr);
    EXPECT_TRUE(rec.matches(c.expected)) << MessageRecorder::name_of(c.message);
    if (!rec.messages().empty()) {
      // CreateWindowExW returned null, so the record is the one place to learn the handle the
      // window had during its creation.
      EXPECT_FALSE(IsWindow(rec.messages().front().hwnd));
    }
    // The handler refers to `c`, so it must go before this round ends. Left in place, the refusal
    // of WM_NCCREATE would also stop the second case before it reached WM_CREATE.
    rec.on(c.message, nullptr);
  }
}

TEST_F(Windows, ChildNeedsAParentAndSitsInItsClientArea) {
  // A child style without a parent is refused, with an error code of its own.
  EXPECT_EQ(CreateWindowExW(0, L"w", nullptr, WS_CHILD, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));
  HWND p = CreateWindowExW(0, L"w", nullptr, WS_VISIBLE | WS_BORDER, 10, 40, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
  HWND c = child(p, 5, 3, 4, 20, 10);
  RECT r;
  GetWindowRect(c, &r);
  // The child's position counts from inside the parent's border, while GetWindowRect answers in
  // screen coordinates: 14 and 45 here.
  EXPECT_EQ(r.left, 10 + 1 + 3);  // parent's border of 1 pixel
  EXPECT_EQ(r.top, 40 + 1 + 4);
  EXPECT_EQ(GetParent(c), p);
  EXPECT_EQ(GetDlgCtrlID(c), 5);
  EXPECT_EQ(GetDlgItem(p, 5), c);
  EXPECT_EQ(GetDlgItem(p, 6), nullptr);
  EXPECT_TRUE(IsChild(p, c));
  EXPECT_FALSE(IsChild(c, p));
}

TEST_F(Windows, StaleAndGarbageHandlesFailCleanly) {
  HWND h = top();
  ASSERT_TRUE(DestroyWindow(h));
  // One handle was valid until a moment ago; the other three are made-up numbers.
  HWND bad[] = {h, reinterpret_cast<HWND>(uintptr_t(0x12345678)), reinterpret_cast<HWND>(uintptr_t(-4)),
                reinterpret_cast<HWND>(uintptr_t(3))};
  for (HWND b : bad) {
    RECT r;
    SetLastError(0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_FALSE(GetWindowRect(b, &r));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    // The error is reset again because GetWindowRect has just set the same code, which would hide
    // a SendMessageW that set none. The result 0 proves nothing alone, since a procedure may
    // return it too.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(b, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageW(b, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(b));
    EXPECT_EQ(SetWindowLongW(b, GWL_USERDATA, 1), 0);
    EXPECT_FALSE(ShowWindow(b, SW_SHOW));
  }
  // A new window in the same slot gets a different handle.
  HWND again = top();
  EXPECT_NE(again, h);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(Windows, SiblingsKeepCreationOrderAsZOrder) {
  HWND p = top();
  HWND a = child(p, 1), b = child(p, 2), c = child(p, 3);
  // A new child goes below its older siblings, so the first one created is on top. Top-level
  // windows do the opposite: the newest is topmost.
  EXPECT_EQ(GetWindow(p, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  // The two flags make the call ignore the zero position and size, so only the z-order changes.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(p, GW_CHILD), c);
  HWND q = top();
  // SetParent returns the previous parent.
  EXPECT_EQ(SetParent(b, q), p);
  EXPECT_EQ(GetParent(b), q);
  EXPECT_FALSE(IsChild(p, b));
  EXPECT_EQ(SetParent(p, b), nullptr);  // a window cannot go under its own descendant
}

TEST_F(Windows, OwnedWindowsGoWithTheirOwner) {
  HWND owner = top();
  // For a window without WS_CHILD the parent argument names the owner. GetParent and
  // GWL_HWNDPARENT report that owner in the parent's place.
  HWND popup = top(WS_VISIBLE | WS_POPUP, owner);
  HWND grand = top(WS_VISIBLE | WS_POPUP, popup);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(popup), owner);
  EXPECT_EQ(GetWindowLongW(grand, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(popup));
  rec.clear();
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_FALSE(IsWindow(grand));
  // The owned windows are destroyed before the owner's WM_DESTROY.
  std::vector<HWND> destroyed;
  for (const auto& m : rec.messages())
    if (m.message == WM_DESTROY) destroyed.push_back(m.hwnd);
  // The chain is taken down from its far end: `popup` first destroys `grand`, which it owns.
  // Children differ, as they get WM_DESTROY after their parent.
  EXPECT_EQ(destroyed, (std::vector<HWND>{grand, popup, owner}));
}

TEST_F(Windows, WindowLongs) {
  HWND p = top();
  HWND c = child(p, 42, 0, 0, 5, 5, WS_VISIBLE | WS_TABSTOP);
  EXPECT_EQ(GetWindowLongW(c, GWL_STYLE), LONG_PTR(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  EXPECT_EQ(GetWindowLongW(c, GWL_ID), 42);
  EXPECT_EQ(GetWindowLongW(c, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(p));
  // The value needs all 64 bits, so storing it in a 32-bit field would fail the next check. The
  // result 0 is the previous user data of a new window.
  EXPECT_EQ(SetWindowLongW(c, GWL_USERDATA, LONG_PTR(0x1122334455667788LL)), 0);
  EXPECT_EQ(GetWindowLongW(c, GWL_USERDATA), LONG_PTR(0x1122334455667788LL));
  EXPECT_EQ(SetWindowLongW(c, GWL_EXSTYLE, WS_EX_STATICEDGE), 0);
  EXPECT_EQ(GetWindowLongW(c, GWL_EXSTYLE), WS_EX_STATICEDGE);
  EXPECT_EQ(GetWindowLongW(c, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&MessageRecorder::class_procedure));
  // The result 0 reports the refusal, and the next check shows that the old procedure is still in
  // place.
  EXPECT_EQ(SetWindowLongW(c, GWL_WNDPROC, 0), 0);  // no procedure at all is refused
  EXPECT_EQ(GetWindowLongW(c, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&MessageRecorder::class_procedure));
}

TEST_F(Windows, TextGoesThroughTheTextMessages) {
  HWND h = top(WS_VISIBLE, nullptr, L"Hello");
  WCHAR buf[8];
  EXPECT_EQ(GetWindowTextLengthW(h), 5);
  EXPECT_EQ(GetWindowTextW(h, buf, 8), 5);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"Hello");
  // The size counts the terminating null, so a buffer of 3 holds two characters, and the returned
  // length leaves the null out.
  EXPECT_EQ(GetWindowTextW(h, buf, 3), 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"He");
  rec.clear();
  EXPECT_TRUE(SetWindowTextW(h, L"Bye"));
  EXPECT_EQ(GetWindowTextW(h, buf, 8), 3);
  // Setting and reading the text take one sent message each, so a procedure that answers them
  // decides what the text is.
  EXPECT_TRUE(rec.matches({{WM_SETTEXT, sent}, {WM_GETTEXT, sent}}));
  // A null text is accepted and leaves the window with an empty one.
  EXPECT_TRUE(SetWindowTextW(h, nullptr));
  EXPECT_EQ(GetWindowTextLengthW(h), 0);
}

TEST_F(Windows, FindWindowSearchesTheStationByClassAndTitle) {
  HWND a = top(WS_VISIBLE, nullptr, L"Alpha");
  HWND b = top(WS_VISIBLE, nullptr, L"Beta");
  EXPECT_EQ(FindWindowW(L"W", nullptr), b);  // topmost first, class ignores case
  EXPECT_EQ(FindWindowW(nullptr, L"Alpha"), a);
  EXPECT_EQ(FindWindowW(L"w", L"Beta"), b);
  EXPECT_EQ(FindWindowW(L"w", L"alpha"), nullptr);  // titles match exactly
  EXPECT_EQ(FindWindowW(L"nothing", nullptr), nullptr);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(a, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
}

TEST_F(Windows, ShowAndEnableReportThePreviousState) {
  HWND p = top();
  // The style 0 leaves out WS_VISIBLE, which the helper would otherwise set.
  HWND c = child(p, 1, 0, 0, 5, 5, 0);
  EXPECT_FALSE(IsWindowVisible(c));
  // The result tells whether the window was visible before, not whether the call worked, so two
  // equal calls give different answers.
  EXPECT_FALSE(ShowWindow(c, SW_SHOW));
  EXPECT_TRUE(ShowWindow(c, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(c));
  ShowWindow(p, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(c));  // an ancestor is hidden
  // Hiding the parent leaves the child's own style bit set, so the bit alone does not tell whether
  // the child can be seen.
  EXPECT_TRUE(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE);

  rec.clear();
  EXPECT_FALSE(EnableWindow(c, FALSE));  // was enabled
  EXPECT_TRUE(EnableWindow(c, FALSE));   // was disabled; no second WM_ENABLE
  EXPECT_FALSE(IsWindowEnabled(c));
  EXPECT_TRUE(EnableWindow(c, TRUE));
  EXPECT_TRUE(IsWindowEnabled(c));
  // Three calls to EnableWindow give two messages, since only a real change is announced. wParam
  // holds the new state.
  EXPECT_TRUE(rec.matches({{WM_ENABLE, sent | wparam, FALSE}, {WM_ENABLE, sent | wparam, TRUE}}));
}

}  // namespace
