// The trackbar as a window: its messages, what the stylus and the keys do and tell the parent,
// its painting and its line in the window-tree dump.
#include <commctrl.h>

#include <gtest/gtest.h>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/gwes/window_tree.h"

namespace ce::commctrl {
namespace {

struct Scroll {
  UINT msg;
  int code, pos;
  bool operator==(const Scroll&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Scroll& s) {
  return os << (s.msg == WM_HSCROLL ? "H" : "V") << "(" << s.code << "," << s.pos << ")";
}

class TrackbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    rec_.register_class(L"Host", true);
    host_ = CreateWindowExW(0, L"Host", nullptr, WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_TRUE(host_);
    for (UINT m : {UINT(WM_HSCROLL), UINT(WM_VSCROLL)}) {
      rec_.on(m, [this](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        EXPECT_EQ(reinterpret_cast<HWND>(lp), bar_);
        scrolls_.push_back({msg, LOWORD(wp), short(HIWORD(wp))});
        return 0;
      });
    }
  }
  HWND make(DWORD style, int x, int y, int w, int h) {
    bar_ = CreateWindowExW(0, TRACKBAR_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                           reinterpret_cast<HMENU>(uintptr_t(9)), nullptr, nullptr);
    return bar_;
  }
  LRESULT send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(bar_, m, wp, lp); }
  // A point of the trackbar's client area on the screen.
  POINT screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(bar_, &p);
    return p;
  }
  ce::test::MessageRecorder rec_;
  HWND host_ = nullptr;
  HWND bar_ = nullptr;
  std::vector<Scroll> scrolls_;
};

TEST_F(TrackbarTest, Messages) {
  ASSERT_TRUE(make(TBS_AUTOTICKS, 10, 10, 100, 24));
  EXPECT_EQ(send(TBM_GETRANGEMIN), 0);
  EXPECT_EQ(send(TBM_GETRANGEMAX), 100);
  send(TBM_SETRANGE, TRUE, MAKELONG(2, 12));
  send(TBM_SETPOS, TRUE, 40);
  EXPECT_EQ(send(TBM_GETPOS), 12);  // kept inside the range
  send(TBM_SETRANGEMAX, FALSE, 8);
  EXPECT_EQ(send(TBM_GETPOS), 8);
  send(TBM_SETRANGEMIN, FALSE, 4);
  EXPECT_EQ(send(TBM_GETRANGEMIN), 4);
  EXPECT_EQ(send(TBM_SETPAGESIZE, 0, 3), 1);  // the default: a fifth of 4..8
  EXPECT_EQ(send(TBM_GETPAGESIZE), 3);
  EXPECT_EQ(send(TBM_SETLINESIZE, 0, 2), 1);
  EXPECT_EQ(send(TBM_GETLINESIZE), 2);
  EXPECT_EQ(send(TBM_GETNUMTICS), 5);  // every position: the tic frequency is one
  send(TBM_SETTICFREQ, 2);
  EXPECT_EQ(send(TBM_GETNUMTICS), 3);
  EXPECT_TRUE(send(TBM_SETTIC, 0, 5));
  EXPECT_FALSE(send(TBM_SETTIC, 0, 8));
  EXPECT_EQ(send(TBM_GETTIC, 0), 5);
  EXPECT_EQ(send(TBM_GETTIC, 1), -1);
  EXPECT_EQ(send(TBM_GETNUMTICS), 4);
  send(TBM_CLEARTICS, TRUE);
  EXPECT_EQ(send(TBM_GETTIC, 0), -1);
  RECT thumb{}, channel{};
  send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  EXPECT_EQ(thumb.right, 98);  // at the high end
  EXPECT_EQ(channel.left, 2);
  EXPECT_EQ(channel.right, 98);
  EXPECT_TRUE(scrolls_.empty());  // nothing set by a message is told
  EXPECT_EQ(send(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS));

  ASSERT_TRUE(make(TBS_NOTICKS, 10, 40, 100, 24));
  EXPECT_EQ(send(TBM_GETNUMTICS), 0);
}

TEST_F(TrackbarTest, KeysMoveAndTellTheParent) {
  ASSERT_TRUE(make(TBS_VERT, 10, 10, 24, 120));
  send(TBM_SETRANGE, FALSE, MAKELONG(0, 10));
  send(TBM_SETPOS, FALSE, 5);
  send(TBM_SETPAGESIZE, 0, 4);
  SetFocus(bar_);
  for (UINT vk : {UINT(VK_DOWN), UINT(VK_UP), UINT(VK_UP), UINT(VK_NEXT), UINT(VK_NEXT), UINT(VK_HOME), UINT(VK_END)}) {
    ce::gwes::input::key(vk);
    ce::test::pump_messages();
  }
  ce::gwes::input::key('A');  // not the trackbar's
  ce::test::pump_messages();
  EXPECT_EQ(send(TBM_GETPOS), 10);
  const int E = TB_ENDTRACK;
  std::vector<Scroll> expected{{WM_VSCROLL, TB_LINEDOWN, 0}, {WM_VSCROLL, E, 0}, {WM_VSCROLL, TB_LINEUP, 0},
                               {WM_VSCROLL, E, 0},           {WM_VSCROLL, TB_LINEUP, 0}, {WM_VSCROLL, E, 0},
                               {WM_VSCROLL, TB_PAGEDOWN, 0}, {WM_VSCROLL, E, 0},  {WM_VSCROLL, TB_PAGEDOWN, 0},
                               {WM_VSCROLL, E, 0},           {WM_VSCROLL, TB_TOP, 0},   {WM_VSCROLL, E, 0},
                               {WM_VSCROLL, TB_BOTTOM, 0},   {WM_VSCROLL, E, 0}};
  EXPECT_EQ(scrolls_, expected);
}

TEST_F(TrackbarTest, TheStylusDragsTheThumbAndPagesTowardsATap) {
  ASSERT_TRUE(make(TBS_HORZ, 10, 10, 100, 24));  // thumb centres 7 .. 93 for 0 .. 10
  send(TBM_SETRANGE, FALSE, MAKELONG(0, 10));
  send(TBM_SETPOS, FALSE, 5);  // the thumb covers 45 .. 54
  POINT grab = screen(52, 10);  // 2 right of the thumb's centre
  ce::gwes::input::stylus_down(grab.x, grab.y);
  ce::test::pump_messages();
  EXPECT_NE(ce::gwes::window_tree_text().find("{position=5 range=[0,10] line=1 page=2 dragging}"), std::string::npos)
      << ce::gwes::window_tree_text();
  POINT p = screen(80, 12);  // the centre to 78: position 8
  ce::gwes::input::stylus_move(p.x, p.y);
  ce::test::pump_messages();
  p = screen(300, 40);  // far outside: the high end
  ce::gwes::input::stylus_move(p.x, p.y);
  ce::test::pump_messages();
  ce::gwes::input::stylus_up(p.x, p.y);
  ce::test::pump_messages();
  EXPECT_EQ(send(TBM_GETPOS), 10);
  std::vector<Scroll> drag{{WM_HSCROLL, TB_THUMBTRACK, 8}, {WM_HSCROLL, TB_THUMBTRACK, 10},
                           {WM_HSCROLL, TB_THUMBPOSITION, 10}, {WM_HSCROLL, TB_ENDTRACK, 0}};
  EXPECT_EQ(scrolls_, drag);
  EXPECT_EQ(GetFocus(), bar_);

  // Held left of the thumb: a page at once, then one each repeat until the thumb is over the
  // stylus; lifted, the track ends.
  scrolls_.clear();
  send(TBM_SETPAGESIZE, 0, 2);
  p = screen(20, 10);  // position 1.5
  ce::gwes::input::stylus_down(p.x, p.y);
  ce::test::pump_messages();
  EXPECT_EQ(send(TBM_GETPOS), 8);
  for (int i = 0; i < 8; ++i) ce::test::advance_and_pump(300);
  EXPECT_EQ(send(TBM_GETPOS), 2);  // the thumb (2: 19 .. 28) covers the stylus: no further
  ce::gwes::input::stylus_up(p.x, p.y);
  ce::test::pump_messages();
  std::vector<Scroll> paging{{WM_HSCROLL, TB_PAGEUP, 0}, {WM_HSCROLL, TB_PAGEUP, 0}, {WM_HSCROLL, TB_PAGEUP, 0},
                             {WM_HSCROLL, TB_PAGEUP, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}};
  EXPECT_EQ(scrolls_, paging);

  // A tap beside the channel, off the thumb's row, does nothing.
  scrolls_.clear();
  p = screen(80, 22);
  ce::gwes::input::tap(p.x, p.y);
  ce::test::pump_messages();
  EXPECT_TRUE(scrolls_.empty());
  EXPECT_EQ(send(TBM_GETPOS), 2);
}

TEST_F(TrackbarTest, PaintsChannelThumbAndTics) {
  ASSERT_TRUE(make(TBS_AUTOTICKS, 10, 10, 100, 24));
  send(TBM_SETRANGE, FALSE, MAKELONG(0, 10));
  send(TBM_SETTICFREQ, 5);
  send(TBM_SETPOS, TRUE, 5);
  UpdateWindow(host_);
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  POINT origin = screen(0, 0);
  auto at = [&](int x, int y) { return s.pixels[(origin.y + y) * s.stride + origin.x + x] & 0xFFFFFF; };
  auto rgb = [](COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); };
  const uint32_t face = rgb(GetSysColor(COLOR_BTNFACE)), text = rgb(GetSysColor(COLOR_WINDOWTEXT));
  const uint32_t back = at(0, 0);
  EXPECT_EQ(at(50, 5), face);   // the thumb (45 .. 54 by 1 .. 18) points down at the tics:
  EXPECT_EQ(at(49, 16), face);  // its point is filled
  EXPECT_EQ(at(46, 17), back);  // and its corners cut
  EXPECT_EQ(at(7, 21), text);   // tics at 0, 5 and 10 below the thumb, none between
  EXPECT_EQ(at(50, 21), text);
  EXPECT_EQ(at(93, 21), text);
  EXPECT_EQ(at(30, 21), back);
  EXPECT_NE(at(30, 8), back);   // the channel's sunken edge
  EXPECT_NE(at(30, 8), face);
}

}  // namespace
}  // namespace ce::commctrl
