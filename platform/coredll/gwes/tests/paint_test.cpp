// Update regions, erasing, clipping of the window DCs and what hiding uncovers.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using namespace ce::test;

// Takes screen coordinates, so a point in a window's client area needs that window's origin added
// first. The stride is counted in pixels, not bytes. The mask drops the top byte and leaves
// 0xRRGGBB, the reverse byte order of a COLORREF. There is no bounds check, so x and y must lie on
// the screen.
uint32_t pixel(int x, int y) {
  ce::gdi::Surface& s = ce::gdi::screen_surface();
  return s.pixels[size_t(y) * size_t(s.stride) + size_t(x)] & 0xFFFFFF;
}

class Paint : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    // A class brush may be a system colour index plus one; the added one keeps index 0 distinct
    // from a null brush.
    rec.register_class(L"top", true, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    rec.register_class(L"kid", false, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    rec.register_class(L"bare");
    rec.ignore(WM_GETFONT);
  }
  // The window has no frame unless the style asks for one, so its client origin is screen (0, 26).
  // That is why the tests add 26 to each client y they hand to pixel().
  HWND make_top(DWORD style = WS_VISIBLE) {
    return CreateWindowExW(0, L"top", nullptr, style, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  }
  HWND make_kid(HWND parent, int x, int y, int cx, int cy, DWORD style = WS_VISIBLE, LPCWSTR cls = L"kid") {
    return CreateWindowExW(0, cls, nullptr, WS_CHILD | style, x, y, cx, cy, parent, nullptr, nullptr, nullptr);
  }
  // One entry per recorded WM_PAINT, in the order of arrival and with repeats kept, so comparing
  // with a list checks both the order and the number of paints.
  std::vector<HWND> painted() {
    std::vector<HWND> out;
    for (const auto& m : rec.messages())
      if (m.message == WM_PAINT) out.push_back(m.hwnd);
    return out;
  }
  MessageRecorder rec;
};

TEST_F(Paint, UpdateRegionGrowsAndShrinks) {
  HWND h = make_top();
  // The first paint has to be done with, or the update region would not be empty in the next
  // check.
  pump_messages();
  RECT r;
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(h, &a, FALSE);
  InvalidateRect(h, &b, FALSE);
  // The update rectangle is the box around both areas: left 10 and bottom 20 come from a, top 5
  // and right 40 from b.
  ASSERT_TRUE(GetUpdateRect(h, &r, FALSE));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 20);
  // Takes exactly a out of the region, so only b remains and the left edge moves from 10 to 30.
  ValidateRect(h, &a);
  GetUpdateRect(h, &r, FALSE);
  EXPECT_EQ(r.left, 30);
  RECT outside{500, 500, 600, 600};
  // Clears what is left of b, so that the final pump can only find work if the outside rectangle
  // caused it.
  ValidateRect(h, nullptr);
  InvalidateRect(h, &outside, TRUE);  // outside the client area: nothing to paint
  rec.clear();
  EXPECT_EQ(pump_messages(), 0);
}

TEST_F(Paint, BeginPaintErasesWhenAskedAndReportsIt) {
  HWND h = make_top();
  HWND bare = make_kid(h, 60, 60, 50, 50, WS_VISIBLE, L"bare");  // no class brush: erasing does nothing
  pump_messages();
  struct Case {
    HWND window;
    BOOL erase;
    // fErase tells the painter that the background is still to be erased. It is FALSE when the
    // class brush did the job or no erase was asked for, and TRUE for the window without a brush.
    BOOL expected_fErase;
  } cases[] = {{h, TRUE, FALSE}, {bare, TRUE, TRUE}, {h, FALSE, FALSE}};
  for (const Case& c : cases) {
    RECT r{5, 6, 25, 26};
    InvalidateRect(c.window, &r, c.erase);
    // Cleared after invalidating, so the count below covers only what BeginPaint itself sends: one
    // erase message, or none. WM_PAINT is not among them, because BeginPaint is called directly
    // here and not from the message loop.
    rec.clear();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(c.window, &ps);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(ps.fErase, c.expected_fErase);
    EXPECT_EQ(ps.rcPaint.left, 5);
    EXPECT_EQ(ps.rcPaint.bottom, 26);
    EXPECT_EQ(rec.messages().size(), c.erase ? 1u : 0u);
    EndPaint(c.window, &ps);
    EXPECT_FALSE(GetUpdateRect(c.window, &r, FALSE));
  }
}

TEST_F(Paint, ChildrenAreAlwaysKeptOutOfTheParentsUpdate) {
  // Every window clips its children, with or without WS_CLIPCHILDREN.
  for (DWORD clip : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
    // Destroyed at the end of each pass, so the second style starts without the first parent and
    // its child on the screen.
    HWND p = make_top(WS_VISIBLE | clip);
    HWND c = make_kid(p, 10, 10, 20, 20);
    pump_messages();
    // Mark the child's pixels, then have the parent repaint.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HDC dc = GetDC(c);
    RECT all{0, 0, 20, 20};
    // Red is neither the parent's white nor the child's black class brush. If it survives, the
    // parent did not erase over the child and the child did not erase itself either.
    FillRect(dc, &all, red);
    ReleaseDC(c, dc);
    DeleteObject(red);
    rec.clear();
    InvalidateRect(p, nullptr, TRUE);
    pump_messages();
    EXPECT_EQ(painted(), std::vector<HWND>{p}) << std::hex << clip;
    EXPECT_EQ(pixel(15, 26 + 15), 0xFF0000u) << std::hex << clip;  // the child is left alone
    EXPECT_EQ(pixel(5, 26 + 5), 0xFFFFFFu);
    DestroyWindow(p);
  }
}

TEST_F(Paint, ALowerSiblingNeverPaintsOverAnUpperOne) {
  // The page templates stack a label exactly under another: the upper one must stay on top even
  // when only the lower one is shown or repainted.
  HWND p = make_top();
  HWND upper = make_kid(p, 10, 10, 40, 20, WS_VISIBLE, L"bare");
  HWND lower = make_kid(p, 10, 10, 30, 20, WS_VISIBLE, L"bare");
  // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored and only the stacking order changes.
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  pump_messages();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HDC dc = GetDC(lower);
  RECT all{0, 0, 30, 20};
  // The lower window spans x 10..40 and the upper one x 10..50 with the same top and height, so
  // every pixel of this fill is covered. The lower window has no WS_CLIPSIBLINGS, so the clipping
  // must not depend on that style.
  FillRect(dc, &all, red);
  ReleaseDC(lower, dc);
  DeleteObject(red);
  EXPECT_NE(pixel(15, 26 + 15), 0xFF0000u) << "the upper sibling covers the lower one";
}

TEST_F(Paint, WindowDCsAreClippedToWhatShows) {
  HWND p = make_top();
  // In the parent this window covers 0..100 both ways and the next one 50..150, so they share the
  // square 50..100. The point (60, 60) tested below lies in it, while (10, 10) belongs to this
  // window alone.
  HWND below = make_kid(p, 0, 0, 100, 100, WS_VISIBLE | WS_CLIPSIBLINGS, L"bare");
  HWND above = make_kid(p, 50, 50, 100, 100, WS_VISIBLE, L"bare");
  SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  pump_messages();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HDC dc = GetDC(below);
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, red);
  ReleaseDC(below, dc);
  EXPECT_EQ(pixel(10, 26 + 10), 0xFF0000u);
  EXPECT_EQ(pixel(60, 26 + 60), 0xFFFFFFu);   // under the sibling above
  EXPECT_EQ(pixel(120, 26 + 10), 0xFFFFFFu);  // outside the window
  // A hidden window draws nothing.
  ShowWindow(p, SW_HIDE);
  // Only the parent was hidden; this child keeps its own WS_VISIBLE style, yet its DC must not
  // draw.
  dc = GetDC(below);
  RECT r{0, 0, 5, 5};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &r, blue);
  ReleaseDC(below, dc);
  // Client point (1, 1) is inside the blue rectangle, so red left from the first fill shows that
  // the second one drew nothing.
  EXPECT_EQ(pixel(1, 27), 0xFF0000u);
  DeleteObject(red);
  DeleteObject(blue);
}

// Reorders a COLORREF, which has red in its low byte, into the 0xRRGGBB form that pixel() returns:
// 0x00332211 becomes 0x112233.
uint32_t sys_pixel(int index) {
  COLORREF c = GetSysColor(index);
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

TEST_F(Paint, TheDefaultProcedurePaintsFramesAndCaptions) {
  HWND p = make_top();
  HWND border = CreateWindowExW(0, L"bare", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 30, 30, p, nullptr,
                                nullptr, nullptr);
  HWND edge = CreateWindowExW(WS_EX_STATICEDGE, L"bare", nullptr, WS_CHILD | WS_VISIBLE, 50, 10, 30, 30, p, nullptr,
                              nullptr, nullptr);
  HWND caption = CreateWindowExW(0, L"bare", L"", WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 100, 100, 60, p, nullptr,
                                 nullptr, nullptr);
  (void)border;
  (void)edge;
  (void)caption;
  pump_messages();
  // Screen y of the two upper children. The samples sit 5 rows further down, away from the
  // corners, and a child 30 wide at x 10 has its last column at 39.
  const int y0 = 26 + 10;
  EXPECT_EQ(pixel(10, y0 + 5), sys_pixel(COLOR_WINDOWFRAME));  // left border line
  EXPECT_EQ(pixel(39, y0 + 5), sys_pixel(COLOR_WINDOWFRAME));  // right border line
  EXPECT_EQ(pixel(50, y0 + 5), sys_pixel(COLOR_BTNSHADOW));    // static edge: shadow top and left
  EXPECT_EQ(pixel(79, y0 + 5), sys_pixel(COLOR_BTNHIGHLIGHT)); // highlight bottom and right
  EXPECT_EQ(pixel(10, 26 + 100 + 5), sys_pixel(COLOR_WINDOWFRAME));
  // The captioned window is a child, so its colour follows whether its top-level parent is the
  // active window.
  EXPECT_EQ(pixel(60, 26 + 100 + 5), sys_pixel(GetActiveWindow() == p ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

TEST_F(Paint, HidingOrMovingUncoversWhatWasBelow) {
  HWND p = make_top();
  HWND c = make_kid(p, 20, 30, 40, 50);
  pump_messages();
  rec.clear();
  ShowWindow(c, SW_HIDE);
  RECT r;
  // Checked before pumping, while the uncovered area is still waiting. It is the child's old
  // rectangle in parent coordinates: 20 + 40 = 60 and 30 + 50 = 80.
  ASSERT_TRUE(GetUpdateRect(p, &r, FALSE));
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 60);
  EXPECT_EQ(r.bottom, 80);
  pump_messages();
  EXPECT_EQ(painted(), (std::vector<HWND>{p}));
  EXPECT_EQ(pixel(30, 26 + 40), 0xFFFFFFu);  // the parent's background again

  ShowWindow(c, SW_SHOW);
  pump_messages();
  rec.clear();
  // The new place, x 100..140, does not touch the old one, x 20..60. The whole old rectangle is
  // therefore uncovered, and the parent's update stops at 60 because the child covers its new
  // place.
  MoveWindow(c, 100, 30, 40, 50, TRUE);
  ASSERT_TRUE(GetUpdateRect(p, &r, FALSE));
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right, 60);
  pump_messages();
  // The order counts: the parent paints before the child.
  EXPECT_EQ(painted(), (std::vector<HWND>{p, c}));
  EXPECT_EQ(pixel(110, 26 + 40), 0x000000u);
  EXPECT_EQ(pixel(30, 26 + 40), 0xFFFFFFu);
}

}  // namespace
