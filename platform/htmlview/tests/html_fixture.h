// A host window with an HTML control in it, the notifications the control sends it, and the
// control's pixels on the screen.
#pragma once

#include <htmlctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace ce::htmlview {

// The target is a copy, since the control's string need not outlive the notification; a null one
// becomes empty.
struct Notice {
  UINT code;
  std::string target;
  DWORD cookie;
};

// SetUp() reads style_ once, when it creates the control, while answer_ is looked up at each
// notification and can be changed during a test.
class HtmlTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 200, kHeight = 160;

  void SetUp() override {
    ce::test::boot_virtual_device();
    ASSERT_TRUE(InitHTMLControl(nullptr));
    rec_.register_class(L"Host", true);
    host_ = CreateWindowExW(0, L"Host", nullptr, WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_TRUE(host_);
    // html_ is still null while the control is being created, so a notification sent that early
    // would fail the sender check.
    rec_.on(WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
      auto* nm = reinterpret_cast<const NM_HTMLVIEW*>(lp);
      EXPECT_EQ(nm->hdr.hwndFrom, html_);
      EXPECT_EQ(nm->hdr.idFrom, 7u);
      // Recorded before answer_ runs, so notifications that the answer itself provokes come later
      // in the list.
      notices_.push_back({nm->hdr.code, nm->szTarget ? nm->szTarget : "", nm->dwCookie});
      // With no answer_ the reply is 0, which leaves a tapped link to the control.
      return answer_ ? answer_(*nm) : 0;
    });
    html_ = CreateWindowExW(0, WC_HTML, nullptr, WS_CHILD | WS_VISIBLE | style_, 10, 10, kWidth, kHeight, host_,
                            reinterpret_cast<HMENU>(uintptr_t(7)), nullptr, nullptr);
    ASSERT_TRUE(html_);
  }
  LRESULT send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(html_, m, wp, lp); }
  void show(const char* html) {
    send(DTM_ADDTEXT, FALSE, reinterpret_cast<LPARAM>(html));
    send(DTM_ENDOFSOURCE);
    UpdateWindow(host_);
  }
  // The colour of a pixel of the control's client area, as 0xRRGGBB.
  uint32_t at(int x, int y) {
    POINT origin{0, 0};
    ClientToScreen(html_, &origin);
    const ce::gdi::Surface& s = ce::gdi::screen_surface();
    // The stride counts pixels, and the mask drops the top byte so that colours compare as plain
    // 0xRRGGBB.
    return s.pixels[(origin.y + y) * s.stride + origin.x + x] & 0xFFFFFF;
  }
  // How many pixels of the client area, or of rows top..bottom of it, `pred` holds for.
  int count(const std::function<bool(uint32_t)>& pred, int top = 0, int bottom = -1) {
    RECT r;
    GetClientRect(html_, &r);
    // A negative bottom means the client area's end. The bottom row is excluded: 20 to 40 counts
    // rows 20 through 39.
    if (bottom < 0) bottom = r.bottom;
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < r.right; ++x) n += pred(at(x, y));
    return n;
  }
  int count_row(const std::function<bool(uint32_t)>& pred, int y) { return count(pred, y, y + 1); }
  int scroll_pos() {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    GetScrollInfo(html_, SB_VERT, &si);
    return si.nPos;
  }
  // Sends no move between press and release, so the control sees a tap and not a drag.
  void tap(int x, int y) {
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }

  DWORD style_ = WS_VSCROLL;
  ce::test::MessageRecorder rec_;
  HWND host_ = nullptr;
  HWND html_ = nullptr;
  std::vector<Notice> notices_;
  std::function<LRESULT(const NM_HTMLVIEW&)> answer_;
};

inline bool is_white(uint32_t c) { return c == 0xFFFFFF; }
// Requires all three channels below 0x60: 0x505050 is dark, but 0x0000FF is not, so no pixel is
// both dark and blue.
inline bool is_dark(uint32_t c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }
inline bool is_blue(uint32_t c) { return (c & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60; }

}  // namespace ce::htmlview
