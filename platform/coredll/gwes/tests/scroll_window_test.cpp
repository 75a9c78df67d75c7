// ScrollWindowEx and ScrollDC: the pixels that move, the part left to paint, what was waiting to
// be painted, the clipping rectangle, covered parts and children.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using namespace ce::test;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A window at (0, 30), 100 x 100 without a frame, red above y 50 and blue below.
class ScrollWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"plain", true, 0, nullptr);
    w = CreateWindowExW(0, L"plain", nullptr, WS_VISIBLE, 0, 30, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    pump_messages();
    HDC dc = GetDC(w);
    fill(dc, RECT{0, 0, 100, 50}, RGB(255, 0, 0));
    fill(dc, RECT{0, 50, 100, 100}, RGB(0, 0, 255));
    ReleaseDC(w, dc);
  }
  static void fill(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  // A pixel of the window's client area.
  static uint32_t at(int x, int y) {
    auto& s = ce::gdi::screen_surface();
    return s.pixels[(y + 30) * s.stride + x] & 0xFFFFFF;
  }
  RECT update() const {
    RECT r{};
    GetUpdateRect(w, &r, FALSE);
    return r;
  }
  MessageRecorder rec;
  HWND w = nullptr;
};

bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST_F(ScrollWindow, ThePixelsMoveAndWhatIsUncoveredIsToldAndLeftToPaint) {
  RECT left{};
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(ScrollWindowEx(w, 0, -20, nullptr, nullptr, rgn, &left, 0), SIMPLEREGION);
  EXPECT_EQ(at(50, 29), kRed);
  EXPECT_EQ(at(50, 30), kBlue);
  EXPECT_TRUE(same(left, RECT{0, 80, 100, 100}));
  RECT box{};
  GetRgnBox(rgn, &box);
  EXPECT_TRUE(same(box, left));
  EXPECT_TRUE(same(update(), RECT{0, 0, 0, 0}));  // told, not invalidated
  // Asked to, it is invalidated; a sideways move leaves a strip at the side.
  EXPECT_EQ(ScrollWindowEx(w, 30, 0, nullptr, nullptr, nullptr, &left, SW_INVALIDATE | SW_ERASE), SIMPLEREGION);
  EXPECT_TRUE(same(left, RECT{0, 0, 30, 100}));
  EXPECT_TRUE(same(update(), RECT{0, 0, 30, 100}));
  EXPECT_EQ(at(40, 10), kRed);
  DeleteObject(rgn);
  EXPECT_EQ(ScrollWindowEx(nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr, 0), ERROR);
}

TEST_F(ScrollWindow, OnlyTheClippingRectangleChangesAndPendingPaintMovesAlong) {
  RECT waiting{0, 70, 100, 80};
  InvalidateRect(w, &waiting, FALSE);
  RECT left{};
  RECT clip{0, 40, 100, 100};
  ScrollWindowEx(w, 0, -20, nullptr, &clip, nullptr, &left, SW_INVALIDATE);
  EXPECT_EQ(at(50, 35), kRed);   // outside the clip: as it was
  EXPECT_EQ(at(50, 45), kBlue);  // moved up from y 65
  EXPECT_TRUE(same(left, RECT{0, 80, 100, 100}));
  // The strip that waited at 70..80 waits at 50..60 now, beside the uncovered one.
  EXPECT_TRUE(same(update(), RECT{0, 50, 100, 100}));
  RECT moved{0, 50, 100, 60};
  ValidateRect(w, &moved);
  EXPECT_TRUE(same(update(), RECT{0, 80, 100, 100}));
}

TEST_F(ScrollWindow, WhatACoveringWindowHidesCannotMoveAndIsLeftToPaint) {
  HWND over = CreateWindowExW(0, L"plain", nullptr, WS_VISIBLE | WS_POPUP, 0, 30 + 80, 50, 20, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(over, nullptr);
  pump_messages();
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // Moving up 30: the hidden 0..50 x 80..100 would land at 50..70, which is left to paint too.
  EXPECT_EQ(ScrollWindowEx(w, 0, -30, nullptr, nullptr, rgn, nullptr, 0), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(rgn, 10, 55));
  EXPECT_FALSE(PtInRegion(rgn, 60, 55));
  EXPECT_TRUE(PtInRegion(rgn, 60, 75));
  DeleteObject(rgn);
}

TEST_F(ScrollWindow, ChildrenMoveWhenAsked) {
  HWND kid = CreateWindowExW(0, L"plain", nullptr, WS_CHILD | WS_VISIBLE, 10, 60, 20, 20, w, nullptr, nullptr, nullptr);
  ScrollWindowEx(w, 0, -10, nullptr, nullptr, nullptr, nullptr, 0);
  RECT r{};
  GetWindowRect(kid, &r);
  EXPECT_EQ(r.top, 30 + 60);
  ScrollWindowEx(w, 5, -10, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
  GetWindowRect(kid, &r);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 30 + 50);
}

TEST(ScrollDc, MovesTheDcsPixelsAndTellsWhatIsUncovered) {
  boot_virtual_device();
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT top{0, 0, 40, 10};
  FillRect(mem, &top, red);
  RECT left{};
  EXPECT_TRUE(ScrollDC(mem, 0, 15, nullptr, nullptr, nullptr, &left));
  EXPECT_EQ(GetPixel(mem, 5, 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 5, 5), RGB(255, 0, 0));  // uncovered pixels keep what they had
  EXPECT_TRUE(same(left, RECT{0, 0, 40, 15}));
  SelectObject(mem, old);
  DeleteObject(red);
  DeleteObject(bmp);
  DeleteDC(mem);
  EXPECT_FALSE(ScrollDC(nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
