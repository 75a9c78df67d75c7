// MessageBoxW: its layout, and the answer of each button set to keys and clicks.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "coredll/gwes/tests/support.h"
#include "base/utf.h"

namespace {

// What the test does to the box, run from inside its modal loop.
std::function<void(HWND box)> g_act;

// The box's modal loop dispatches the WM_APP that show() posted to this procedure. The box is then
// the active window, which is how the act gets its handle while MessageBoxW is still blocked.
LRESULT CALLBACK helper_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) {
    g_act(GetActiveWindow());
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// The keys are posted, not sent, so they pass through the box's message loop, where a dialog turns
// Enter and Escape into answers. A sent message would go straight to the focused control and skip
// that step.
void press(UINT vk) {
  HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, vk, 0);
  PostMessageW(focus, WM_KEYUP, vk, 0);
}

// At most 255 characters are returned, as the last place of the buffer is kept for the terminating
// zero.
std::string text_of(HWND w) {
  WCHAR buffer[256] = {};
  GetWindowTextW(w, buffer, 256);
  return ce::to_utf8(ce::view16(buffer));
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = helper_proc;
    wc.lpszClassName = L"BoxHelper";
    RegisterClassW(&wc);
    // The owner spans y 26 to 320 (26 + 294) and x 0 to 240, the same limits that the layout tests
    // below hold the box to.
    owner_ = CreateWindowExW(0, L"BoxHelper", L"Owner", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(owner_); }

  // Shows a box whose answer comes from `act`.
  int show(UINT type, std::function<void(HWND)> act, LPCWSTR caption = L"Caption", LPCWSTR text = L"Text") {
    // Both steps must come before MessageBoxW, which returns only once the box is answered. An act
    // must therefore end the box, or the test hangs. It runs before show() returns, so it may
    // capture the caller's locals by reference.
    g_act = std::move(act);
    PostMessageW(owner_, WM_APP, 0, 0);
    return MessageBoxW(owner_, text, caption, type);
  }

  HWND owner_ = nullptr;
};

TEST_F(MessageBoxTest, EachButtonSetAnswersItsKeysAndClicks) {
  struct Case {
    const char* what;
    UINT type;
    std::vector<UINT> keys;  // pressed in turn; 0 clicks button `click`
    int click;
    int answer;
  };
  // Where Escape should do nothing, a click follows it in the same list. With {VK_ESCAPE, 0} and
  // IDYES, a box that closed on Escape would give some other answer than IDYES and fail the case.
  const Case cases[] = {
      {"ok: action key", MB_OK, {VK_RETURN}, 0, IDOK},
      {"ok: escape", MB_OK, {VK_ESCAPE}, 0, IDOK},
      {"ok cancel: escape", MB_OKCANCEL, {VK_ESCAPE}, 0, IDCANCEL},
      {"ok cancel: second default", MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, 0, IDCANCEL},
      {"yes no: click", MB_YESNO | MB_ICONQUESTION, {0}, IDNO, IDNO},
      {"yes no: escape does nothing", MB_YESNO, {VK_ESCAPE, 0}, IDYES, IDYES},
      {"yes no cancel: second default", MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, 0, IDNO},
      {"yes no cancel: escape", MB_YESNOCANCEL, {VK_ESCAPE}, 0, IDCANCEL},
      {"retry cancel: click", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {0}, IDRETRY, IDRETRY},
      {"abort retry ignore: third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONHAND, {VK_RETURN}, 0,
       IDIGNORE},
      {"abort retry ignore: escape does nothing", MB_ABORTRETRYIGNORE, {VK_ESCAPE, 0}, IDABORT, IDABORT},
      {"default beyond the set is the first", MB_OK | MB_DEFBUTTON3, {VK_RETURN}, 0, IDOK},
  };
  for (const Case& c : cases) {
    int answer = show(c.type, [&](HWND box) {
      for (UINT key : c.keys) {
        if (key)
          press(key);
        else
          PostMessageW(GetDlgItem(box, c.click), BM_CLICK, 0, 0);
      }
    });
    EXPECT_EQ(answer, c.answer) << c.what;
    // The owner is disabled while the box is up, so this checks that each way of answering enables
    // it again.
    EXPECT_TRUE(IsWindowEnabled(owner_)) << c.what;
  }
}

TEST_F(MessageBoxTest, TheBoxShowsItsCaptionWrappedTextAndButtonsInsideTheScreen) {
  // The act fills this in while the box exists, and the checks run after it is gone, when its
  // handles can no longer be asked. The flags start at the failing values, so an act that never
  // ran cannot pass.
  struct Seen {
    std::string caption;
    bool owner_enabled = true;
    RECT box{};
    std::vector<std::pair<std::string, RECT>> children;
    bool ok_is_default = false;
  } seen;
  const wchar_t* text = L"A long message that cannot fit on one line of the box and so is wrapped at its words.";
  int answer = show(
      MB_OKCANCEL | MB_ICONASTERISK,
      [&](HWND box) {
        seen.caption = text_of(box);
        seen.owner_enabled = IsWindowEnabled(owner_);
        GetWindowRect(box, &seen.box);
        // Children come in z-order, and the checks below depend on it: text, OK, Cancel. The icon
        // is not expected among them, hence a count of three.
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          RECT r;
          GetWindowRect(c, &r);
          seen.children.emplace_back(text_of(c), r);
        }
        // The low four bits of a button's style hold its kind, so the mask drops the other style
        // bits before comparing.
        seen.ok_is_default = (GetWindowLongW(GetDlgItem(box, IDOK), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      },
      L"Power", text);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(seen.caption, "Power");
  EXPECT_FALSE(seen.owner_enabled);  // the box is modal to its owner
  EXPECT_TRUE(seen.ok_is_default);
  // This has to stop the test on failure, because the lines below index three children.
  ASSERT_EQ(seen.children.size(), 3u);
  EXPECT_EQ(seen.children[0].first, ce::to_utf8(ce::view16(text)));
  EXPECT_EQ(seen.children[1].first, "OK");
  EXPECT_EQ(seen.children[2].first, "Cancel");
  EXPECT_GE(seen.box.left, 0);
  EXPECT_LE(seen.box.right, 240);
  const RECT label = seen.children[0].second, ok = seen.children[1].second, cancel = seen.children[2].second;
  EXPECT_GT(label.bottom - label.top, 20);           // more than one line
  EXPECT_GE(label.left, seen.box.left + 32);         // beside the icon
  EXPECT_GE(ok.top, label.bottom);                   // buttons below the text
  EXPECT_EQ(ok.top, cancel.top);                     // in one row
  EXPECT_LT(ok.right, cancel.left);
  EXPECT_LE(cancel.bottom, seen.box.bottom);
}

TEST_F(MessageBoxTest, ATextTooLongForTheScreenLeavesTheButtonsOnIt) {
  std::wstring text;
  // Sixty copies of 28 characters make 1680, far more than the screen can show, so the box has to
  // limit its height and still keep room for the button.
  for (int i = 0; i < 60; ++i) text += L"A line of the long message. ";
  RECT box{}, ok{};
  show(MB_OK, [&](HWND b) {
    GetWindowRect(b, &box);
    GetWindowRect(GetDlgItem(b, IDOK), &ok);
    press(VK_RETURN);
  }, L"Long", text.c_str());
  EXPECT_GE(box.top, 26);  // below the navigation bar
  EXPECT_LE(box.bottom, 320);
  EXPECT_LE(ok.bottom, box.bottom);
  EXPECT_GT(ok.top, box.top);
}

TEST_F(MessageBoxTest, NoCaptionSaysErrorAndBadArgumentsAreRefused) {
  std::string caption;
  show(MB_OK, [&](HWND box) {
    caption = text_of(box);
    press(VK_RETURN);
  }, nullptr);
  EXPECT_EQ(caption, "Error");

  // Each value breaks one field of the type: 6 is one past MB_RETRYCANCEL, 0x50 is past
  // MB_ICONASTERISK (0x40), and 0x400 is past MB_DEFBUTTON3 (0x200). No act is posted, so a box
  // that did open here would block the test.
  for (UINT bad : {UINT(6), UINT(MB_OK | 0x50), UINT(MB_OK | 0x400)}) {
    // Clearing the error keeps the code left by the previous round from satisfying the check.
    SetLastError(0);
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", bad), 0) << bad;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << bad;
  }
  // Creating and destroying a window gives a handle that was once valid but no longer names a
  // window.
  HWND gone = CreateWindowExW(0, L"BoxHelper", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(MessageBoxW(gone, L"x", L"y", MB_OK), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
