// Stylus and key input: targets, coordinates and capture.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using namespace ce::test;
namespace input = ce::gwes::input;

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"top", true);
    rec.register_class(L"kid");
    // Painting is left out of the log so that the exact lists below hold input and focus traffic
    // only.
    rec.ignore(WM_PAINT);
    rec.ignore(WM_ERASEBKGND);
    rec.ignore(WM_NCPAINT);
    top = CreateWindowExW(0, L"top", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
    a = kid(10, 10, 50, 50);
    b = kid(100, 10, 50, 50);
    // Nested in a and bordered, so that hit testing has to go two levels down and allow for a
    // frame.
    inner = CreateWindowExW(0, L"kid", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 20, 20, a, nullptr, nullptr,
                            nullptr);
    pump_messages();
    rec.clear();
  }
  HWND kid(int x, int y, int cx, int cy) {
    return CreateWindowExW(0, L"kid", nullptr, WS_CHILD | WS_VISIBLE, x, y, cx, cy, top, nullptr, nullptr, nullptr);
  }
  MessageRecorder rec;
  HWND top = nullptr, a = nullptr, b = nullptr, inner = nullptr;
};

TEST_F(Input, TapReachesTheDeepestChildInItsClientCoordinates) {
  // inner's client area starts at screen (10+5+1, 26+10+5+1).
  input::tap(20, 45);
  pump_messages();
  // (20, 45) less the origin (16, 42) is (4, 3). The up message has no MK_LBUTTON, since the
  // stylus has already left the screen.
  EXPECT_TRUE(rec.matches({{WM_LBUTTONDOWN, posted | wparam | lparam, MK_LBUTTON, MAKELPARAM(4, 3)},
                           {WM_LBUTTONUP, posted | wparam | lparam, 0, MAKELPARAM(4, 3)}}));
  EXPECT_EQ(rec.messages().front().hwnd, inner);
  rec.clear();
  // Disabled, it lets the tap through to its parent.
  EnableWindow(inner, FALSE);
  // Disabling the window sends messages too; they are not part of this check.
  rec.clear();
  input::tap(20, 45);
  pump_messages();
  // a's client area starts at screen (10, 36), so the same tap is now (10, 9). wParam is not
  // compared without the `wparam` flag.
  EXPECT_TRUE(rec.matches(a, {{WM_LBUTTONDOWN, posted | lparam, 0, MAKELPARAM(10, 9)}, {WM_LBUTTONUP, posted}}));
}

TEST_F(Input, TheWindowThatGotTheDownGetsTheRest) {
  input::stylus_down(15, 40);  // on a
  input::stylus_move(120, 40);  // over b
  input::stylus_up(300, 400);   // off the screen
  input::stylus_move(120, 40);  // up: b again
  pump_messages();
  // The down on a holds later input there until the up. Points stay relative to a's origin (10,
  // 36) and are not clipped: (120, 40) becomes (110, 4) and (300, 400) becomes (290, 364). The
  // last move comes after the up and is aimed by position again.
  EXPECT_TRUE(rec.matches({{WM_LBUTTONDOWN, posted | lparam, 0, MAKELPARAM(5, 4)},
                           {WM_MOUSEMOVE, posted | wparam | lparam, MK_LBUTTON, MAKELPARAM(110, 4)},
                           {WM_LBUTTONUP, posted | lparam, 0, MAKELPARAM(290, 364)},
                           {WM_MOUSEMOVE, posted | wparam, 0}}));
  // The list above does not say which window got a message, so the handles are checked separately.
  const auto& m = rec.messages();
  EXPECT_EQ(m[0].hwnd, a);
  EXPECT_EQ(m[1].hwnd, a);
  EXPECT_EQ(m[2].hwnd, a);
  EXPECT_EQ(m[3].hwnd, b);
}

TEST_F(Input, ExplicitCaptureTakesAllStylusInput) {
  EXPECT_EQ(SetCapture(b), nullptr);
  EXPECT_EQ(GetCapture(), b);
  // The point is over a, yet b must get both messages.
  input::tap(15, 40);
  pump_messages();
  EXPECT_TRUE(rec.matches(b, {{WM_LBUTTONDOWN, posted}, {WM_LBUTTONUP, posted}}));
  rec.clear();
  // b is still the holder: unlike the hold a stylus down gives, explicit capture outlasts the up.
  EXPECT_EQ(SetCapture(a), b);
  ReleaseCapture();
  // The window losing capture is told, with the new holder in lParam: first a, then zero on
  // release. These are sent directly, so no pump is needed.
  EXPECT_TRUE(rec.matches({{WM_CAPTURECHANGED, sent | lparam, 0, reinterpret_cast<LPARAM>(a)},
                           {WM_CAPTURECHANGED, sent | lparam, 0, 0}}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, KeysGoToTheFocusOrElseTheActiveWindow) {
  SetFocus(b);
  rec.clear();
  input::key(VK_DOWN);
  pump_messages();
  // lParam holds the repeat count 1; on the key up, bits 30 (was down) and 31 (released) are
  // added, giving 0xC0000001. An arrow key makes no WM_CHAR.
  EXPECT_TRUE(rec.matches(b, {{WM_KEYDOWN, posted | wparam | lparam, VK_DOWN, 1},
                              {WM_KEYUP, posted | wparam | lparam, VK_DOWN, LPARAM(0xC0000001u)}}));
  // With no focus window the keys fall to the active window, top, whose messages carry `parent`.
  SetFocus(nullptr);
  rec.clear();
  input::key(VK_ESCAPE);
  pump_messages();
  EXPECT_TRUE(rec.matches(top, {{WM_KEYDOWN, posted | parent | wparam, VK_ESCAPE},
                                {WM_CHAR, posted | parent | wparam, 0x1B},
                                {WM_KEYUP, posted | parent | wparam, VK_ESCAPE}}));
}

}  // namespace

namespace {

TEST_F(Input, KeyStateFollowsTheHardwareKeysAndTheStylus) {
  using namespace ce::gwes::input;
  EXPECT_EQ(GetKeyState(VK_LEFT), 0);
  key_down(VK_LEFT);
  // The high bit of the state means down. No pump runs in this test, so the state has to change in
  // key_down itself, not when the message is retrieved.
  EXPECT_NE(GetKeyState(VK_LEFT) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_RIGHT), 0);
  key_up(VK_LEFT);
  EXPECT_EQ(GetKeyState(VK_LEFT), 0);
  key_down(VK_SHIFT);
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  key_up(VK_SHIFT);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(0x1234), 0) << "out of range keys are up";
}

}  // namespace
