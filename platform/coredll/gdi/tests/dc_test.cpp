// Device contexts: handle checks, object selection, saved states, device capabilities,
// clipping and regions.
#include <gtest/gtest.h>

#include "device/core/device.h"
#include "gdi_test.h"

using gdi_test::TestSurface;

namespace {

// Passes handles that must not work to calls of several kinds and checks the failure value of
// each: null, FALSE, 0 or CLR_INVALID.
TEST(GdiHandles, StaleForeignAndMistypedHandlesAreRefused) {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  ASSERT_TRUE(DeleteObject(pen));
  HDC dead = CreateCompatibleDC(nullptr);
  DeleteDC(dead);
  HBRUSH brush = CreateSolidBrush(0);
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HDC live = CreateCompatibleDC(nullptr);
  // In order: a deleted pen, a deleted context, null, a made-up value, a live handle that is no
  // graphics object, and all bits set.
  const void* bad[] = {pen, dead, nullptr, reinterpret_cast<void*>(0x12345678), event,
                       reinterpret_cast<void*>(uintptr_t(-1))};
  for (const void* h : bad) {
    SetLastError(0);
    EXPECT_EQ(SelectObject(live, const_cast<void*>(h)), nullptr) << h;
    EXPECT_FALSE(DeleteObject(const_cast<void*>(h))) << h;
    EXPECT_EQ(GetObjectType(const_cast<void*>(h)), 0u) << h;
    // The error code is checked only for non-null handles; for null, just the return values count.
    if (h) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << h;
    }
    EXPECT_EQ(SetTextColor(static_cast<HDC>(const_cast<void*>(h)), 0), CLR_INVALID) << h;
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(static_cast<HDC>(const_cast<void*>(h)), &r, brush), 0) << h;
  }
  // A brush is not a context, and a context is not deleted with DeleteObject.
  EXPECT_EQ(GetBkMode(reinterpret_cast<HDC>(brush)), 0);
  EXPECT_FALSE(DeleteObject(live));
  // The refused DeleteObject must leave the context alive, so its type can still be read and
  // DeleteDC succeeds.
  EXPECT_EQ(GetObjectType(live), DWORD(OBJ_MEMDC));
  EXPECT_TRUE(DeleteDC(live));
  EXPECT_TRUE(DeleteObject(brush));
  CloseHandle(event);
}

TEST(GdiDc, SelectObjectReturnsThePreviousObjectAndStockObjectsSurviveDeletion) {
  TestSurface s(4, 4);
  EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  EXPECT_EQ(SelectObject(s.dc(), red), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(s.dc(), pen), GetStockObject(BLACK_PEN));
  // Selecting stock objects hands back red and pen, so neither is still selected when it is
  // deleted below.
  EXPECT_EQ(SelectObject(s.dc(), GetStockObject(BLACK_BRUSH)), red);
  EXPECT_EQ(SelectObject(s.dc(), GetStockObject(NULL_PEN)), pen);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(pen));

  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // ignored
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), DWORD(OBJ_BRUSH));
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectW(GetStockObject(BLACK_BRUSH), sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(0, 0, 0));
  LOGPEN lp{};
  ASSERT_EQ(GetObjectW(GetStockObject(WHITE_PEN), sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnColor, RGB(255, 255, 255));
  // With no buffer, GetObjectW returns the size the caller would need.
  EXPECT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), 0, nullptr), int(sizeof(LOGFONTW)));
  EXPECT_EQ(GetStockObject(12345), nullptr);
}

TEST(GdiDc, SaveAndRestoreLevels) {
  TestSurface s(2, 2);
  SetTextColor(s.dc(), RGB(1, 1, 1));
  // SaveDC returns the new depth of the stack of saved states, counted from 1.
  EXPECT_EQ(SaveDC(s.dc()), 1);
  SetTextColor(s.dc(), RGB(2, 2, 2));
  SetBkMode(s.dc(), TRANSPARENT);
  EXPECT_EQ(SaveDC(s.dc()), 2);
  SetTextColor(s.dc(), RGB(3, 3, 3));
  // A negative level counts back from the newest save, so -1 pops level 2 and brings back colour 2
  // and TRANSPARENT. One save remains, which is why the next SaveDC returns 2 again.
  ASSERT_TRUE(RestoreDC(s.dc(), -1));
  EXPECT_EQ(GetTextColor(s.dc()), RGB(2, 2, 2));
  EXPECT_EQ(GetBkMode(s.dc()), TRANSPARENT);
  EXPECT_EQ(SaveDC(s.dc()), 2);
  // A positive level names the save itself. Going to 1 also discards level 2, and the mode is
  // OPAQUE again because TRANSPARENT was set only after the first save.
  ASSERT_TRUE(RestoreDC(s.dc(), 1));  // back past both saves
  EXPECT_EQ(GetTextColor(s.dc()), RGB(1, 1, 1));
  EXPECT_EQ(GetBkMode(s.dc()), OPAQUE);
  EXPECT_FALSE(RestoreDC(s.dc(), 1));  // nothing saved any more
  EXPECT_FALSE(RestoreDC(s.dc(), 0));
}

TEST(GdiDc, DeviceCapsComeFromTheDeviceScreen) {
  struct Case {
    int width, height, dpi;
  } cases[] = {{240, 320, 96}, {480, 640, 192}};
  for (const Case& c : cases) {
    ce::device::BootOptions options;
    options.screen = ce::device::Screen{c.width, c.height, c.dpi, 0};
    // The device is booted anew for each case, before the context is created. Width, height and
    // DPI all differ between the two cases, so fixed answers could not pass both.
    ce::device::boot_private(options);
    HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(GetDeviceCaps(display, HORZRES), c.width);
    EXPECT_EQ(GetDeviceCaps(display, VERTRES), c.height);
    EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSX), c.dpi);
    EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSY), c.dpi);
    EXPECT_EQ(GetDeviceCaps(display, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(display, PLANES), 1);
    // The platform reports -1 colours for devices with more than 8 bits per pixel.
    EXPECT_EQ(GetDeviceCaps(display, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(display, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(GetDeviceCaps(display, RASTERCAPS) & RC_STRETCHBLT);
    DeleteDC(display);
  }
  EXPECT_EQ(CreateDCW(L"PRINTER", nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
}

TEST(GdiClip, SurfaceClipOriginAndClipCallsCombine) {
  // A context with its origin at (2, 1) that may draw in two separate strips of the surface.
  TestSurface s(12, 8, 0xFFFFFF, POINT{2, 1}, {RECT{2, 1, 6, 7}, RECT{8, 1, 12, 7}});
  RECT box{};
  EXPECT_EQ(GetClipBox(s.dc(), &box), COMPLEXREGION);
  // The box is in context coordinates: the strips span (2,1) to (12,7) on the surface, and
  // subtracting the origin (2,1) gives (0,0) to (10,6).
  RECT want{0, 0, 10, 6};
  EXPECT_TRUE(EqualRect(&box, &want));
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Larger than the surface on each side, so only clipping limits what gets painted.
  RECT all{-5, -5, 50, 50};
  FillRect(s.dc(), &all, black);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      // Columns 6 and 7 lie inside the clip box but between the strips, so they must stay white.
      bool visible = y >= 1 && y < 7 && ((x >= 2 && x < 6) || (x >= 8 && x < 12));
      EXPECT_EQ(s.at(x, y), visible ? 0u : 0xFFFFFFu) << x << "," << y;
    }

  TestSurface t(10, 10);
  EXPECT_EQ(IntersectClipRect(t.dc(), 2, 2, 8, 8), SIMPLEREGION);
  // Cutting (4,4) to (6,6) out of the middle leaves a ring, which no single rectangle can
  // describe. Right and bottom edges are exclusive: (7,7) is painted and (8,8) is not.
  EXPECT_EQ(ExcludeClipRect(t.dc(), 4, 4, 6, 6), COMPLEXREGION);
  FillRect(t.dc(), &all, black);
  EXPECT_EQ(t.at(1, 1), 0xFFFFFFu);
  EXPECT_EQ(t.at(2, 2), 0u);
  EXPECT_EQ(t.at(5, 5), 0xFFFFFFu);
  EXPECT_EQ(t.at(7, 7), 0u);
  EXPECT_EQ(t.at(8, 8), 0xFFFFFFu);
  // A clip region replaces the limits; removing it gives the whole surface back.
  HRGN r = CreateRectRgn(0, 0, 1, 10);
  EXPECT_EQ(SelectClipRgn(t.dc(), r), SIMPLEREGION);
  DeleteObject(r);  // the context keeps its own copy
  GetClipBox(t.dc(), &box);
  // The region is one pixel wide; had it been combined with the earlier limits, which start at x =
  // 2, nothing would be left.
  EXPECT_EQ(box.right, 1);
  EXPECT_EQ(SelectClipRgn(t.dc(), nullptr), SIMPLEREGION);
  GetClipBox(t.dc(), &box);
  EXPECT_EQ(box.right, 10);
  // An empty clip list draws nothing.
  TestSurface none(4, 4, 0xFFFFFF, POINT{0, 0}, {RECT{1, 1, 1, 1}});
  EXPECT_EQ(GetClipBox(none.dc(), &box), NULLREGION);
  FillRect(none.dc(), &all, black);
  EXPECT_EQ(none.ink_box().right, 0);
}

TEST(GdiRegions, CombineModes) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so an empty one is made first.
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode, type;
    RECT box;
    POINT in, out;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 7}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
  };
  // The squares overlap in (5,5) to (10,10). The outside points test the shape and not just its
  // box: for RGN_OR, (12,2) is within the box but in neither square, and for RGN_XOR and RGN_DIFF,
  // (7,7) lies in the overlap that is removed. RGN_COPY takes a alone, whose exclusive edge leaves
  // (10,10) out.
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.mode;
    RECT box{};
    EXPECT_EQ(GetRgnBox(out, &box), c.type) << c.mode;
    EXPECT_TRUE(EqualRect(&box, &c.box)) << c.mode << ": " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
  }
  HRGN far = CreateRectRgn(20, 20, 30, 30);
  // The squares do not meet, so the result is an empty region, which is distinct from the ERROR
  // that an unknown mode returns.
  EXPECT_EQ(CombineRgn(out, a, far, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(out, a, b, 99), ERROR);
  for (HRGN r : {a, b, out, far}) EXPECT_TRUE(DeleteObject(r));
}

}  // namespace
