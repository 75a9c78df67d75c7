// Frames and client areas, coordinate mapping and finding windows by position.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using namespace ce::test;

class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"g");
    // Without a border the client area starts at the window's corner, screen (0, 26); the sums in
    // the tests below rely on that.
    main_ = CreateWindowExW(0, L"g", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  }
  // Creates a visible child, in main_ when no parent is given. The id travels in the menu
  // argument, which is where CreateWindowExW takes a child's id.
  HWND child(DWORD style, DWORD ex, int x, int y, int cx, int cy, HWND parent = nullptr, int id = 0) {
    return CreateWindowExW(ex, L"g", nullptr, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent ? parent : main_,
                           reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
  }
  MessageRecorder rec;
  HWND main_ = nullptr;
};

TEST_F(Geometry, FramesShrinkTheClientArea) {
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // The client rectangle expected for a 100 by 50 window. Frame widths add up: border 1 plus
  // client edge 2 gives 3 on each side, so {3, 3, 97, 47}. A caption adds its height at the top
  // only, inside a one-pixel border.
  struct Case {
    DWORD style, ex;
    RECT client;  // in window coordinates
  } cases[] = {
      {0, 0, {0, 0, 100, 50}},
      {WS_BORDER, 0, {1, 1, 99, 49}},
      {0, WS_EX_STATICEDGE, {1, 1, 99, 49}},
      {0, WS_EX_CLIENTEDGE, {2, 2, 98, 48}},
      {WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 97, 47}},
      {WS_DLGFRAME, 0, {3, 3, 97, 47}},
      {0, WS_EX_DLGMODALFRAME, {3, 3, 97, 47}},
      {WS_CAPTION, 0, {1, 1 + caption, 99, 49}},
  };
  for (const Case& c : cases) {
    HWND h = child(c.style, c.ex, 5, 5, 100, 50);
    RECT cr, wr;
    GetClientRect(h, &cr);
    GetWindowRect(h, &wr);
    // Client point (0, 0) in screen coordinates, less the window's corner, gives the left and top
    // frame widths. GetClientRect starts at zero, so its right and bottom are sizes: with
    // WS_BORDER, 99 - 1 = 98 and 49 - 1 = 48.
    POINT o{0, 0};
    ClientToScreen(h, &o);
    EXPECT_EQ(o.x - wr.left, c.client.left) << std::hex << c.style << " " << c.ex;
    EXPECT_EQ(o.y - wr.top, c.client.top) << std::hex << c.style << " " << c.ex;
    EXPECT_EQ(cr.right, c.client.right - c.client.left) << std::hex << c.style << " " << c.ex;
    EXPECT_EQ(cr.bottom, c.client.bottom - c.client.top) << std::hex << c.style << " " << c.ex;
    DestroyWindow(h);
  }
}

TEST_F(Geometry, MappingBetweenWindows) {
  HWND a = child(WS_BORDER, 0, 10, 20, 50, 50);
  HWND b = child(0, 0, 5, 5, 10, 10, a);
  POINT p{1, 2};
  ClientToScreen(b, &p);
  // Window positions from the outside in: main_, a, a's border, b, then the point, giving (17,
  // 54). Taking off main_'s origin (0, 26) leaves (17, 28).
  EXPECT_EQ(p.x, 0 + 10 + 1 + 5 + 1);
  EXPECT_EQ(p.y, 26 + 20 + 1 + 5 + 2);
  ScreenToClient(main_, &p);
  EXPECT_EQ(p.x, 17);
  EXPECT_EQ(p.y, 28);
  POINT pts[2] = {{0, 0}, {3, 3}};
  // b lies at (5, 5) in a's client area, so points shift by 5 both ways. The result packs the x
  // shift in the low word and the y shift in the high word.
  int r = MapWindowPoints(b, a, pts, 2);
  EXPECT_EQ(pts[0].x, 5);
  EXPECT_EQ(pts[1].y, 8);
  EXPECT_EQ(short(LOWORD(r)), 5);
  EXPECT_EQ(short(HIWORD(r)), 5);
  // With no points the shift is still returned. a's client area starts at screen (0 + 10 + 1, 26 +
  // 20 + 1) = (11, 47), so going from the screen into it subtracts 11 and 47.
  EXPECT_EQ(MapWindowPoints(nullptr, a, pts, 0), MAKELONG(WORD(-11), WORD(-47)));
}

TEST_F(Geometry, PointsFindTheDeepestVisibleEnabledWindow) {
  HWND panel = child(0, 0, 0, 0, 100, 100, nullptr, 1);
  HWND button = child(0, 0, 10, 10, 20, 20, panel, 2);
  HWND off = child(WS_DISABLED, 0, 50, 10, 20, 20, panel, 3);
  HWND hidden = child(0, 0, 10, 50, 20, 20, panel, 4);
  ShowWindow(hidden, SW_HIDE);
  struct Case {
    POINT screen;
    HWND expected;
  } cases[] = {
      {{15, 26 + 15}, button}, {{55, 26 + 15}, panel},  // a disabled child passes to its parent
      {{15, 26 + 55}, panel},  {{150, 200}, main_},     {{5, 5}, nullptr},  // on the navigation bar
  };
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.screen), c.expected) << c.screen.x << "," << c.screen.y;
  // ChildWindowFromPoint looks one level down, in client coordinates, hidden and disabled too.
  EXPECT_EQ(ChildWindowFromPoint(panel, POINT{55, 15}), off);
  EXPECT_EQ(ChildWindowFromPoint(panel, POINT{15, 55}), hidden);
  // Inside the panel but on no child gives the panel itself; x = 150 is outside its width of 100
  // and gives null.
  EXPECT_EQ(ChildWindowFromPoint(panel, POINT{90, 90}), panel);
  EXPECT_EQ(ChildWindowFromPoint(panel, POINT{150, 15}), nullptr);
}

TEST_F(Geometry, SetWindowPosSendsChangesAndSizeMessages) {
  HWND h = child(WS_BORDER, 0, 0, 0, 50, 50);
  rec.clear();
  SetWindowPos(h, nullptr, 10, 12, 60, 40, SWP_NOZORDER);
  // WM_MOVE and WM_SIZE carry `defwinproc` because the default procedure sends them while handling
  // WM_WINDOWPOSCHANGED. They report the client area: the border moves (10, 12) to (11, 13) and
  // cuts 60 by 40 to 58 by 38.
  EXPECT_TRUE(rec.matches({{WM_WINDOWPOSCHANGING, sent},
                           {WM_NCCALCSIZE, sent},
                           {WM_WINDOWPOSCHANGED, sent},
                           {WM_MOVE, sent | defwinproc | lparam, 0, MAKELPARAM(11, 13)},
                           {WM_SIZE, sent | defwinproc | lparam, 0, MAKELPARAM(58, 38)}}));
  rec.clear();
  MoveWindow(h, 20, 12, 60, 40, TRUE);  // a move without resizing: no WM_SIZE
  // The size stays 60 by 40, so WM_NCCALCSIZE is absent as well.
  EXPECT_TRUE(rec.matches({{WM_WINDOWPOSCHANGING, sent},
                           {WM_WINDOWPOSCHANGED, sent},
                           {WM_MOVE, sent | defwinproc | lparam, 0, MAKELPARAM(21, 13)}}));
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.bottom - r.top, 40);
}

}  // namespace
