// Drawing with pens and brushes, the window drawing helpers, system colours and rectangles.
#include <gtest/gtest.h>

#include "gdi_test.h"

using gdi_test::TestSurface;

namespace {

// Draws on small white surfaces and reads pixels back to pin down which ones each call touches,
// above all at the edges of a shape. W is the untouched background and K the black of the default
// pen and of black brushes. Surface pixels are 0x00RRGGBB while GetSysColor returns a COLORREF, so
// system colours pass through gdi_test::rgb before they are compared. Pens and brushes made by a
// test are swapped out of every context before they are deleted.
constexpr uint32_t W = 0xFFFFFF, K = 0;

TEST(GdiFill, FillRectCoversLeftTopButNotRightBottomAndTakesSystemColourIndexes) {
  TestSurface s(6, 4);
  // Covers x 1 to 3 and y 1 to 2. ink_box() also reports right and bottom as one past the last
  // pixel, so its edges equal those of the rectangle.
  RECT r{1, 1, 4, 3};
  // (HBRUSH)(COLOR_WINDOWTEXT + 1), with the platform's index flag and without.
  ASSERT_EQ(FillRect(s.dc(), &r, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOWTEXT + 1))), 1);
  EXPECT_EQ(s.ink_box().left, 1);
  EXPECT_EQ(s.ink_box().right, 4);
  EXPECT_EQ(s.ink_box().bottom, 3);
  EXPECT_EQ(s.at(1, 1), K);
  RECT r2{0, 0, 1, 1};
  ASSERT_EQ(FillRect(s.dc(), &r2, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_ACTIVECAPTION & 0xFF) + 1)), 1);
  // The active caption colour is RGB(0, 0, 156), and 156 is 0x9C in the blue byte.
  EXPECT_EQ(s.at(0, 0), 0x00009Cu);
  // 500 stands for index 499, which is no system colour, so the call fails instead of using the
  // value as a handle.
  EXPECT_EQ(FillRect(s.dc(), &r2, reinterpret_cast<HBRUSH>(uintptr_t(500))), 0);

  TestSurface f(5, 5);
  RECT all{0, 0, 5, 5};
  ASSERT_TRUE(FrameRect(f.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(f.at(x, y), (x == 0 || y == 0 || x == 4 || y == 4) ? K : W) << x << "," << y;
}

TEST(GdiSysColors, DefaultSchemeFlagAndBrushes) {
  // 0x40000002 and 2 name the same colour, with and without the platform's flag. An index out of
  // range, such as 200, gives 0, which cannot be told from black.
  struct Case {
    int index;
    COLORREF want;
  } cases[] = {
      {COLOR_WINDOW, RGB(255, 255, 255)},     {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {0x40000002, RGB(0, 0, 156)},           {2, RGB(0, 0, 156)},
      {COLOR_BTNFACE, RGB(192, 192, 192)},    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_STATIC, RGB(255, 255, 255)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},   {0x40000000 | 200, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSysColor(c.index), c.want) << std::hex << c.index;

  HBRUSH b = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE & 0xFF), b);
  EXPECT_TRUE(DeleteObject(b));  // a stock brush: nothing happens
  LOGBRUSH lb{};
  // Reading the brush back shows that it outlived DeleteObject.
  ASSERT_TRUE(GetObjectW(b, sizeof lb, &lb));
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
  // A changed colour changes its brush.
  int index = COLOR_BTNFACE;
  COLORREF value = RGB(10, 20, 30);
  ASSERT_TRUE(SetSysColors(1, &index, &value));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), value);
  // The handle obtained before the change is read again: the brush follows the colour, so handles
  // already given out stay usable.
  GetObjectW(b, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, value);
  // Unlike GetSysColor, which returns 0, an unknown index can be told apart here by the null
  // handle.
  EXPECT_EQ(GetSysColorBrush(0x40000000 | 99), nullptr);
}

TEST(GdiLines, EndPointIsNotDrawnAndPolylineClosesTheBarFrame) {
  TestSurface s(250, 90);
  MoveToEx(s.dc(), 0, 24, nullptr);
  ASSERT_TRUE(LineTo(s.dc(), 240, 24));
  EXPECT_EQ(s.at(0, 24), K);
  EXPECT_EQ(s.at(239, 24), K);
  EXPECT_EQ(s.at(240, 24), W);
  POINT previous{};
  MoveToEx(s.dc(), 5, 5, &previous);
  EXPECT_EQ(previous.x, 240);  // LineTo moved the position
  // The frame of the backpack bar: five points, back to the start.
  const POINT frame[] = {{30, 65}, {194, 65}, {194, 78}, {30, 78}, {30, 65}};
  // Each segment leaves out its end point, but the next one starts there, so all corners are
  // drawn; the fifth point closes the left side.
  ASSERT_TRUE(Polyline(s.dc(), frame, 5));
  for (POINT corner : {POINT{30, 65}, POINT{194, 65}, POINT{194, 78}, POINT{30, 78}})
    EXPECT_EQ(s.at(corner.x, corner.y), K) << corner.x << "," << corner.y;
  EXPECT_EQ(s.at(100, 65), K);
  // Lines run on the coordinates themselves, so the right side is at x = 194, not one to the left
  // as with Rectangle.
  EXPECT_EQ(s.at(194, 70), K);
  EXPECT_EQ(s.at(100, 70), W);  // nothing inside
  EXPECT_EQ(s.at(195, 70), W);
  // One point makes no line and is refused.
  EXPECT_FALSE(Polyline(s.dc(), frame, 1));
}

TEST(GdiLines, PenStylesAndWidths) {
  TestSurface s(60, 20);
  HPEN thick = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  // The original pen is kept so that both created pens can be deselected before they are deleted.
  HGDIOBJ old = SelectObject(s.dc(), thick);
  MoveToEx(s.dc(), 5, 5, nullptr);
  LineTo(s.dc(), 50, 5);
  // A width of 3 is centred on the line: y = 5 covers rows 4 to 6, and rows 3 and 7 stay white.
  for (int y = 3; y <= 7; ++y) EXPECT_EQ(s.at(20, y), (y >= 4 && y <= 6) ? 0xFF0000u : W) << y;
  SelectObject(s.dc(), dash);
  MoveToEx(s.dc(), 0, 15, nullptr);
  LineTo(s.dc(), 60, 15);
  int on = 0, off = 0;
  for (int x = 0; x < 60; ++x) (s.at(x, 15) == 0x0000FFu ? on : off)++;
  // Only the character of the pattern is checked, more dash than gap, not the exact dash lengths.
  EXPECT_GT(on, 30);
  EXPECT_GT(off, 5);
  SelectObject(s.dc(), GetStockObject(NULL_PEN));
  MoveToEx(s.dc(), 0, 10, nullptr);
  LineTo(s.dc(), 60, 10);
  EXPECT_EQ(s.at(30, 10), W);
  SelectObject(s.dc(), old);
  DeleteObject(thick);
  DeleteObject(dash);
  EXPECT_EQ(CreatePen(77, 1, 0), nullptr);
}

TEST(GdiFigures, RectangleEllipseRoundRectAndPolygonStayInTheirBoxes) {
  TestSurface s(40, 40);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  SelectObject(s.dc(), grey);
  ASSERT_TRUE(Rectangle(s.dc(), 2, 2, 8, 6));
  EXPECT_EQ(s.at(2, 2), K);
  EXPECT_EQ(s.at(7, 5), K);     // the border lies inside the box
  EXPECT_EQ(s.at(8, 5), W);
  EXPECT_EQ(s.at(4, 3), 0x808080u);

  ASSERT_TRUE(Ellipse(s.dc(), 10, 10, 30, 20));
  // A second surface, because the rectangle already on the first would widen the ink box.
  TestSurface e(40, 40);
  SelectObject(e.dc(), grey);
  Ellipse(e.dc(), 10, 10, 30, 20);
  RECT box = e.ink_box();
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 20);
  EXPECT_EQ(e.at(10, 10), W);  // corners stay clear
  EXPECT_EQ(e.at(20, 15), 0x808080u);
  // The box spans columns 10 to 29, so column x mirrors to 39 - x: 10 pairs with 29 and 19 with
  // 20.
  for (int y = 10; y < 20; ++y)  // left-right symmetric
    for (int x = 10; x < 20; ++x) EXPECT_EQ(e.at(x, y), e.at(39 - x, y)) << x << "," << y;

  TestSurface r(20, 20);
  RoundRect(r.dc(), 0, 0, 20, 20, 8, 8);
  EXPECT_EQ(r.at(0, 0), W);
  EXPECT_EQ(r.at(10, 0), K);
  EXPECT_EQ(r.at(0, 10), K);

  TestSurface p(20, 20);
  SelectObject(p.dc(), grey);
  // Without an outline only the fill is left to test. The slanted side runs along x + y = 10, so
  // (1, 1) is inside and (8, 8) well outside.
  SelectObject(p.dc(), GetStockObject(NULL_PEN));
  const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
  ASSERT_TRUE(Polygon(p.dc(), triangle, 3));
  EXPECT_EQ(p.at(1, 1), 0x808080u);
  EXPECT_EQ(p.at(8, 8), W);
  // The grey brush is still selected in three contexts; each gets a stock brush before the delete.
  SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(e.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(p.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(grey));
}

TEST(GdiEdges, DrawEdgeColoursAndAdjustAndFocusRectUndoesItself) {
  TestSurface s(10, 10);
  RECT r{0, 0, 10, 10};
  // The edge is two pixels thick, and BF_ADJUST shrinks r by that much on each side: 0 becomes 2
  // and 10 becomes 8.
  ASSERT_TRUE(DrawEdge(s.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 8);
  // Rows 0 and 9 belong to the outer ring, 1 and 8 to the inner one. The expected values are read
  // from the current scheme, so the test holds even after SetSysColors.
  EXPECT_EQ(s.at(5, 0), gdi_test::rgb(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(s.at(5, 9), gdi_test::rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(s.at(5, 1), gdi_test::rgb(GetSysColor(COLOR_3DDKSHADOW)));
  EXPECT_EQ(s.at(5, 8), gdi_test::rgb(GetSysColor(COLOR_3DLIGHT)));
  EXPECT_EQ(s.at(5, 5), W);

  TestSurface f(8, 6);
  std::vector<uint32_t> before = f.pixels();
  RECT fr{1, 1, 7, 5};
  ASSERT_TRUE(DrawFocusRect(f.dc(), &fr));
  EXPECT_NE(f.pixels(), before);
  EXPECT_EQ(f.at(3, 3), W);
  // Drawing the same rectangle again must restore every pixel, which is how a focus mark is
  // removed without a repaint.
  ASSERT_TRUE(DrawFocusRect(f.dc(), &fr));
  EXPECT_EQ(f.pixels(), before);
}

TEST(GdiRects, Arithmetic) {
  RECT a{0, 0, 10, 10}, b{5, 5, 15, 20}, far{20, 20, 30, 30}, out{};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  RECT want{5, 5, 10, 10};
  EXPECT_TRUE(EqualRect(&out, &want));
  // Rectangles that do not meet return false and also leave the output empty, rather than keeping
  // the previous result.
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  want = RECT{0, 0, 15, 20};
  EXPECT_TRUE(EqualRect(&out, &want));
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));  // right edge is outside
  // Inflating by 2 and 1 turns {0, 0, 10, 10} into {-2, -1, 12, 11}; the offset by 1 then gives
  // {-1, 0, 13, 12}.
  InflateRect(&a, 2, 1);
  OffsetRect(&a, 1, 1);
  want = RECT{-1, 0, 13, 12};
  EXPECT_TRUE(EqualRect(&a, &want));
  SetRectEmpty(&a);
  EXPECT_TRUE(IsRectEmpty(&a));
  EXPECT_TRUE(IsRectEmpty(nullptr));
}

}  // namespace
