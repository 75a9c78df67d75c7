// Scroll bars of windows: the strips they take, their hit test, showing and hiding with the
// range, the requests a held arrow, page area or thumb sends, and how they look.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/gwes/window_tree.h"

namespace {

using namespace ce::test;
namespace input = ce::gwes::input;

// A bordered window at (20, 40), 120 x 150: the vertical bar is x 126..138, y 41..176 (arrows of
// 13 at both ends), the horizontal one y 176..188.
class ScrollBars : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"scrolled", true, 0, GetSysColorBrush(COLOR_WINDOW));
    rec.ignore(WM_PAINT);
    rec.ignore(WM_ERASEBKGND);
    rec.ignore(WM_NCPAINT);
    // The window scrolls itself as programs do: lines, pages and the dragged thumb.
    rec.on(WM_VSCROLL, [](HWND h, UINT, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
      SCROLLINFO si{sizeof si, SIF_ALL};
      GetScrollInfo(h, SB_VERT, &si);
      int pos = si.nPos;
      switch (LOWORD(wp)) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= int(si.nPage); break;
        case SB_PAGEDOWN: pos += int(si.nPage); break;
        case SB_THUMBTRACK: pos = si.nTrackPos; break;
        default: return 0;
      }
      SetScrollPos(h, SB_VERT, pos, TRUE);
      return 0;
    });
    w = CreateWindowExW(0, L"scrolled", nullptr, WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 20, 40, 120, 150,
                        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    pump_messages();
    rec.clear();
  }

  // The scroll requests the window got, as (message, code, position) triples.
  struct Request {
    UINT message;
    int code;
    int pos;
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> requests() const {
    std::vector<Request> out;
    for (const auto& m : rec.messages())
      if ((m.message == WM_VSCROLL || m.message == WM_HSCROLL) && m.hwnd == w)
        out.push_back({m.message, LOWORD(m.wp), short(HIWORD(m.wp))});
    return out;
  }
  static uint32_t pixel(int x, int y) {
    auto& s = ce::gdi::screen_surface();
    return s.pixels[y * s.stride + x] & 0xFFFFFF;
  }
  static uint32_t color(int index) {
    COLORREF c = GetSysColor(index);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  int pos() const { return GetScrollPos(w, SB_VERT); }
  // The window's fields in the window tree, as the text dump shows them.
  static std::string tree_fields(HWND h) {
    for (const auto& i : ce::gwes::window_tree())
      if (i.hwnd == h) return i.state.line();
    return "no such window";
  }

  MessageRecorder rec;
  HWND w = nullptr;
};

TEST_F(ScrollBars, TheBarsTakeStripsOfTheFrameAndAnswerTheHitTest) {
  RECT rc{};
  GetClientRect(w, &rc);
  EXPECT_EQ(rc.right, 120 - 2 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(rc.bottom, 150 - 2 - GetSystemMetrics(SM_CYHSCROLL));
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {{130, 100, HTVSCROLL}, {60, 180, HTHSCROLL}, {60, 100, HTCLIENT}, {20, 100, HTBORDER},
               {131, 181, HTBORDER}, {300, 100, HTNOWHERE}};
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(ScrollBars, TheRangeShowsHidesOrDisablesTheBar) {
  HWND plain = CreateWindowExW(0, L"scrolled", nullptr, WS_VISIBLE, 0, 30, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
  SCROLLINFO si{sizeof si, SIF_ALL};
  EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &si));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_SCROLLBARS));
  auto client_width = [&] {
    RECT rc{};
    GetClientRect(plain, &rc);
    return int(rc.right);
  };
  // A range wider than the page shows the bar, one the page covers hides it, unless asked to
  // keep it disabled.
  si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 49, 10, 45, 0};
  EXPECT_EQ(SetScrollInfo(plain, SB_VERT, &si, TRUE), 40);
  EXPECT_TRUE(GetWindowLongW(plain, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(client_width(), 100 - GetSystemMetrics(SM_CXVSCROLL));
  si = SCROLLINFO{sizeof si, SIF_PAGE, 0, 0, 50, 0, 0};
  SetScrollInfo(plain, SB_VERT, &si, TRUE);
  EXPECT_FALSE(GetWindowLongW(plain, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(client_width(), 100);
  si = SCROLLINFO{sizeof si, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(plain, SB_VERT, &si));  // a hidden bar keeps its values
  EXPECT_EQ(si.nMax, 49);
  EXPECT_EQ(si.nPage, 50u);
  si = SCROLLINFO{sizeof si, SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 50, 0, 0};
  SetScrollInfo(plain, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongW(plain, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(tree_fields(plain), "vscroll={pos=0 min=0 max=49 page=50 disabled}");
  ShowScrollBar(plain, SB_VERT, FALSE);
  EXPECT_EQ(client_width(), 100);
}

TEST_F(ScrollBars, TheWindowHearsOfTheClientSizeItsBarTakesAndGivesBack) {
  HWND plain = CreateWindowExW(0, L"scrolled", nullptr, WS_VISIBLE, 0, 30, 100, 100, nullptr, nullptr, nullptr,
                               nullptr);
  auto widths = [&] {
    std::vector<int> out;
    for (const auto& m : rec.messages())
      if (m.hwnd == plain && m.message == WM_SIZE) out.push_back(LOWORD(m.lp));
    return out;
  };
  rec.clear();
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 49, 10, 0, 0};
  SetScrollInfo(plain, SB_VERT, &si, TRUE);
  si.nPage = 50;
  SetScrollInfo(plain, SB_VERT, &si, TRUE);
  EXPECT_EQ(widths(), (std::vector<int>{100 - GetSystemMetrics(SM_CXVSCROLL), 100}));
  // A new frame that leaves the client area as it was says nothing.
  rec.clear();
  SetWindowPos(plain, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(widths().empty());
}

TEST_F(ScrollBars, BadRequestsAreRefusedAndChangeNothing) {
  SCROLLINFO si{sizeof si - 8, SIF_ALL};
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetScrollInfo(w, SB_VERT, nullptr));
  EXPECT_FALSE(SetScrollRange(w, SB_VERT, 10, 5, TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_SCROLLBAR_RANGE));
  si = SCROLLINFO{sizeof si, SIF_ALL};
  EXPECT_FALSE(GetScrollInfo(w, SB_CTL, &si));  // not a scroll bar control
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_SCROLLBARS));
  EXPECT_FALSE(GetScrollInfo(w, 7, &si));
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 30, TRUE), 0);  // the previous position
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 500, TRUE), 30);
  EXPECT_EQ(pos(), 90);
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN));
  EXPECT_FALSE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN));  // already so
}

TEST_F(ScrollBars, ArrowsAndPageAreasScrollAndRepeatWhileHeld) {
  // A tap on the down arrow: one line and the end.
  input::tap(132, 170);
  pump_messages();
  EXPECT_EQ(requests(), (std::vector<Request>{{WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  EXPECT_EQ(pos(), 1);

  // Held: again after a pause, then steadily, until lifted.
  rec.clear();
  input::stylus_down(132, 170);
  pump_messages();
  advance_and_pump(399);
  EXPECT_EQ(pos(), 2);
  advance_and_pump(1);
  EXPECT_EQ(pos(), 3);
  for (int i = 0; i < 3; ++i) advance_and_pump(100);
  EXPECT_EQ(pos(), 6);
  // Off the arrow it pauses; back on it goes on.
  input::stylus_move(60, 100);
  advance_and_pump(100);
  advance_and_pump(100);
  EXPECT_EQ(pos(), 6);
  input::stylus_move(132, 170);
  advance_and_pump(100);
  EXPECT_EQ(pos(), 7);
  input::stylus_up(132, 170);
  pump_messages();
  advance_and_pump(500);
  EXPECT_EQ(pos(), 7);
  EXPECT_EQ(requests().back(), (Request{WM_VSCROLL, SB_ENDSCROLL, 0}));

  // The track below the thumb pages, and stops once the thumb reaches the stylus.
  rec.clear();
  input::stylus_down(132, 150);
  pump_messages();
  for (int i = 0; i < 30; ++i) advance_and_pump(100);
  input::stylus_up(132, 150);
  pump_messages();
  auto r = requests();
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r.front(), (Request{WM_VSCROLL, SB_PAGEDOWN, 0}));
  EXPECT_EQ(r.back(), (Request{WM_VSCROLL, SB_ENDSCROLL, 0}));
  // Not to the end: the thumb stopped under the stylus (track 54..163, thumb 11 long).
  EXPECT_GT(pos(), 7);
  EXPECT_LT(pos(), 90);
  EXPECT_LE(54 + (pos() * 98 + 45) / 90, 150);
  EXPECT_GT(54 + (pos() * 98 + 45) / 90 + 11, 150 - 11);

  // The horizontal bar asks for its own direction; a disabled arrow asks nothing.
  rec.clear();
  input::tap(30, 182);
  pump_messages();
  EXPECT_EQ(requests(), (std::vector<Request>{{WM_HSCROLL, SB_LINELEFT, 0}, {WM_HSCROLL, SB_ENDSCROLL, 0}}));
  EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN);
  rec.clear();
  input::tap(132, 170);
  pump_messages();
  EXPECT_TRUE(requests().empty());
  // The taps on the bars never reach the window as clicks.
  for (const auto& m : rec.messages()) EXPECT_NE(m.message, UINT(WM_LBUTTONDOWN));
}

TEST_F(ScrollBars, TheThumbFollowsTheStylusAndDropsWhereLifted) {
  // Track y 54..163 (109 long), thumb 11 long at the top: positions 0..90 over 98 pixels.
  input::stylus_down(132, 58);
  pump_messages();
  EXPECT_TRUE(requests().empty());
  input::stylus_move(132, 107);  // 49 pixels down: half way
  pump_messages();
  SCROLLINFO si{sizeof si, SIF_ALL};
  GetScrollInfo(w, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, 45);
  EXPECT_EQ(tree_fields(w), "vscroll={pos=45 min=0 max=99 page=10} hscroll={pos=0 min=0 max=100 page=0}");
  input::stylus_move(132, 400);  // past the end
  pump_messages();
  input::stylus_up(132, 400);
  pump_messages();
  EXPECT_EQ(requests(), (std::vector<Request>{{WM_VSCROLL, SB_THUMBTRACK, 45},
                                              {WM_VSCROLL, SB_THUMBTRACK, 90},
                                              {WM_VSCROLL, SB_THUMBPOSITION, 90},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  EXPECT_EQ(pos(), 90);
}

TEST_F(ScrollBars, TheBarIsPaintedWithArrowsTrackAndThumb) {
  SetScrollPos(w, SB_VERT, 45, TRUE);
  pump_messages();
  // The thumb sits half way down the track, white inside its frame; the track around it has the
  // scroll bar colour; the arrows are button faces with a dark triangle.
  EXPECT_EQ(pixel(132, 108), color(COLOR_WINDOW));
  EXPECT_EQ(pixel(126, 108), color(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixel(132, 70), color(COLOR_SCROLLBAR));
  EXPECT_EQ(pixel(132, 150), color(COLOR_SCROLLBAR));
  EXPECT_EQ(pixel(128, 43), color(COLOR_BTNFACE));
  EXPECT_EQ(pixel(132, 47), color(COLOR_BTNTEXT));
  EXPECT_EQ(pixel(132, 182), color(COLOR_BTNFACE));  // the corner
}

}  // namespace
