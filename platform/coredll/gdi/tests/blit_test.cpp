// Blits: geometry (exact copies, cut and squeezed bars, mirroring, sources partly outside the
// bitmap), the raster operations, monochrome conversions and DIB sections.
#include <gtest/gtest.h>

#include <functional>

#include "gdi_test.h"

using gdi_test::MemoryBitmap;
using gdi_test::rgb;
using gdi_test::TestSurface;

namespace {

constexpr uint32_t kRed = 0xFF0000, kAmber = 0xFFBF00, kGreen = 0x00C000;

// A row of distinct colours: pixel x of row y is 0x10 * (x + 1) in red, 0x20 * (y + 1) in green.
uint32_t number(int x, int y) { return uint32_t(0x10 * (x + 1)) << 16 | uint32_t(0x20 * (y + 1)) << 8; }

struct Numbered : MemoryBitmap {
  Numbered(int w, int h) : MemoryBitmap(w, h, 0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(x, y, number(x, y));
  }
};

TEST(GdiBlit, OneToOneCopyAtAnOffsetIsExact) {
  Numbered src(4, 3);
  TestSurface dst(12, 10);
  ASSERT_TRUE(BitBlt(dst.dc(), 5, 6, 4, 3, src.dc, 0, 0, SRCCOPY));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      bool inside = x >= 5 && x < 9 && y >= 6 && y < 9;
      EXPECT_EQ(dst.at(x, y), inside ? number(x - 5, y - 6) : 0xFFFFFFu) << x << "," << y;
    }
  // StretchBlt of equal sizes is the same exact copy.
  TestSurface dst2(12, 10);
  ASSERT_TRUE(StretchBlt(dst2.dc(), 5, 6, 4, 3, src.dc, 0, 0, 4, 3, SRCCOPY));
  EXPECT_EQ(dst.pixels(), dst2.pixels());
}

TEST(GdiBlit, BarResourceIsCutOrSqueezed) {
  // bars8.bmp: 20 x 3, columns 0-4 red, 5-9 amber, 10-19 green (8 bits with a palette).
  HBITMAP bar = LoadBitmapW(nullptr, MAKEINTRESOURCEW(1));
  ASSERT_NE(bar, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(bar, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 20);
  EXPECT_EQ(bm.bmHeight, 3);
  HDC mem = CreateCompatibleDC(nullptr);
  SelectObject(mem, bar);

  // Cut: the leftmost 7 columns, 1:1, inside a one-pixel margin.
  TestSurface cut(24, 5);
  ASSERT_TRUE(StretchBlt(cut.dc(), 1, 1, 7, 3, mem, 0, 0, 7, 3, SRCCOPY));
  for (int x = 0; x < 24; ++x) {
    uint32_t want = x == 0 || x > 7 ? 0xFFFFFF : x <= 5 ? kRed : kAmber;
    EXPECT_EQ(cut.at(x, 2), want) << x;
  }
  EXPECT_EQ(cut.at(3, 0), 0xFFFFFFu);
  EXPECT_EQ(cut.at(3, 4), 0xFFFFFFu);

  // Squeezed: the whole bar into 8 columns, each taking the source pixel under its centre.
  TestSurface squeezed(16, 4);
  ASSERT_TRUE(StretchBlt(squeezed.dc(), 2, 0, 8, 3, mem, 0, 0, 20, 3, SRCCOPY));
  const uint32_t want[] = {kRed, kRed, kAmber, kAmber, kGreen, kGreen, kGreen, kGreen};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(squeezed.at(2 + i, 1), want[i]) << i;
  EXPECT_EQ(squeezed.at(10, 1), 0xFFFFFFu);
  EXPECT_EQ(squeezed.at(2, 3), 0xFFFFFFu);
  squeezed.save("blit_squeezed");
  DeleteDC(mem);
  EXPECT_TRUE(DeleteObject(bar));
}

TEST(GdiBlit, SourcePartlyOutsideCopiesOnlyWhatExists) {
  Numbered src(4, 2);
  TestSurface dst(12, 4);
  // Columns -2..7 of a 4-wide bitmap: only 0..3 exist; rows 0..3 of a 2-high one: 0..1 exist.
  ASSERT_TRUE(BitBlt(dst.dc(), 1, 0, 10, 4, src.dc, -2, 0, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      int sx = x - 1 - 2;
      bool exists = sx >= 0 && sx < 4 && y < 2;
      EXPECT_EQ(dst.at(x, y), exists ? number(sx, y) : 0xFFFFFFu) << x << "," << y;
    }
  // A bar position above 100 %: more columns than the bitmap has.
  TestSurface wide(30, 3);
  ASSERT_TRUE(StretchBlt(wide.dc(), 1, 1, 25, 2, src.dc, 0, 0, 25, 2, SRCCOPY));
  EXPECT_EQ(wide.at(4, 1), number(3, 0));
  EXPECT_EQ(wide.at(5, 1), 0xFFFFFFu);
}

TEST(GdiBlit, NegativeSizesMirrorAndStretchingRepeatsPixels) {
  Numbered src(4, 2);
  TestSurface dst(10, 6);
  // Destination from x = 3 backwards: columns 0..3 receive source columns 3..0.
  ASSERT_TRUE(StretchBlt(dst.dc(), 3, 0, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 0), number(3 - x, 0)) << x;
  // A negative source height turns the image upside down.
  ASSERT_TRUE(StretchBlt(dst.dc(), 5, 0, 1, 2, src.dc, 0, 1, 1, -2, SRCCOPY));
  EXPECT_EQ(dst.at(5, 0), number(0, 1));
  EXPECT_EQ(dst.at(5, 1), number(0, 0));
  // Twice the size: every source pixel covers 2 x 2.
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 2, 8, 4, src.dc, 0, 0, 4, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.at(x, 2 + y), number(x / 2, y / 2)) << x << "," << y;
}

TEST(GdiBlit, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  TestSurface s(5, 1);
  for (int x = 0; x < 5; ++x) SetPixel(s.dc(), x, 0, RGB(x * 10, 0, 0));
  ASSERT_TRUE(BitBlt(s.dc(), 1, 0, 4, 1, s.dc(), 0, 0, SRCCOPY));
  for (int x = 1; x < 5; ++x) EXPECT_EQ(s.at(x, 0), uint32_t((x - 1) * 10) << 16) << x;
}

TEST(GdiBlit, RasterOperations) {
  // With P = F0, S = CC and D = AA in every channel, each result bit follows the operation's
  // formula; the formulas are the platform's documented ones.
  const uint32_t P = 0xF0F0F0, S = 0xCCCCCC, D = 0xAAAAAA, M = 0xFFFFFF;
  struct Case {
    const char* name;
    DWORD rop;
    uint32_t want;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, S},           {"SRCAND", SRCAND, S & D},
      {"SRCPAINT", SRCPAINT, S | D},     {"SRCINVERT", SRCINVERT, S ^ D},
      {"NOTSRCCOPY", NOTSRCCOPY, ~S & M}, {"SRCERASE", SRCERASE, S & ~D & M},
      {"NOTSRCERASE", NOTSRCERASE, ~(S | D) & M}, {"MERGECOPY", MERGECOPY, P & S},
      {"MERGEPAINT", MERGEPAINT, (~S | D) & M}, {"PATCOPY", PATCOPY, P},
      {"PATPAINT", PATPAINT, (P | ~S | D) & M}, {"PATINVERT", PATINVERT, P ^ D},
      {"DSTINVERT", DSTINVERT, ~D & M},   {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, M},
  };
  MemoryBitmap src(1, 1, S);
  for (const Case& c : cases) {
    TestSurface dst(2, 1, D);
    HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(dst.at(0, 0), c.want) << c.name;
    EXPECT_EQ(dst.at(1, 0), D) << c.name;
    // The operations without a source work through PatBlt as well.
    if (c.rop == PATCOPY || c.rop == PATINVERT || c.rop == DSTINVERT || c.rop == BLACKNESS || c.rop == WHITENESS) {
      ASSERT_TRUE(PatBlt(dst.dc(), 1, 0, 1, 1, c.rop)) << c.name;
      EXPECT_EQ(dst.at(1, 0), c.want) << c.name;
    }
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
  }
  TestSurface dst(1, 1);
  EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 1, 1, SRCCOPY));  // needs a source
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(GdiBlit, MonochromeAndColourConvertThroughTheContextColours) {
  // 1-bit rows: 1 0 1 0 (white, black, white, black).
  const uint8_t bits[] = {0xA0, 0x00};
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  ASSERT_NE(mono, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  SelectObject(mem, mono);
  TestSurface dst(4, 1);
  SetTextColor(dst.dc(), RGB(0, 0, 255));  // for 0 bits
  SetBkColor(dst.dc(), RGB(0, 255, 0));    // for 1 bits
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.at(0, 0), 0x00FF00u);
  EXPECT_EQ(dst.at(1, 0), 0x0000FFu);

  // Colour to monochrome: the source context's background colour becomes white, all else black.
  SetPixel(dst.dc(), 2, 0, RGB(200, 10, 10));
  SetBkColor(dst.dc(), RGB(200, 10, 10));
  ASSERT_TRUE(BitBlt(mem, 0, 0, 4, 1, dst.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(mem, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 0));
  // Drawing a colour on a monochrome bitmap stores the nearer of black and white.
  SetPixel(mem, 3, 0, RGB(250, 250, 200));
  EXPECT_EQ(GetPixel(mem, 3, 0), RGB(255, 255, 255));
  DeleteDC(mem);
  DeleteObject(mono);
}

TEST(GdiBlit, MemoryContextsStartMonochromeAndABitmapLivesInOneContext) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  BITMAP bm{};
  // The first bitmap of a memory context is 1 x 1 monochrome, and so is a bitmap made to match.
  ASSERT_TRUE(GetObjectW(GetCurrentObject(a, OBJ_BITMAP), sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HBITMAP mono = CreateCompatibleBitmap(a, 8, 8);
  GetObjectW(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);

  HBITMAP colour = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ first = SelectObject(a, colour);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(SelectObject(b, colour), nullptr);  // already in a
  EXPECT_FALSE(DeleteObject(colour));           // still selected
  EXPECT_EQ(SelectObject(a, first), colour);
  EXPECT_NE(SelectObject(b, colour), nullptr);
  DeleteDC(b);
  EXPECT_TRUE(DeleteObject(colour));
  EXPECT_TRUE(DeleteObject(mono));
  DeleteDC(a);
}

TEST(GdiBlit, DibSectionBitsFollowDrawingAndTheProgram) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[4];
  } info{{sizeof(BITMAPINFOHEADER), 4, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0},
         {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}}};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  auto* b = static_cast<uint8_t*>(bits);
  HDC mem = CreateCompatibleDC(nullptr);
  SelectObject(mem, dib);
  // Drawing pure red lands as palette index 1 in the top row, which is stored last (bottom-up).
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT top{0, 0, 4, 1};
  FillRect(mem, &top, red);
  EXPECT_EQ(b[4], 1);   // row 1 in memory = top row
  EXPECT_EQ(b[0], 0);
  // What the program writes shows in the next blit.
  b[0] = 3;  // bottom-left: blue
  TestSurface dst(4, 2);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 2, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.at(0, 1), 0x0000FFu);
  EXPECT_EQ(dst.at(0, 0), 0xFF0000u);
  DeleteDC(mem);
  DeleteObject(dib);
  DeleteObject(red);

  // A 32-bit top-down section is drawn on in place.
  BITMAPINFO info32{};
  info32.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  uint32_t* px = nullptr;
  HBITMAP dib32 = CreateDIBSection(nullptr, &info32, DIB_RGB_COLORS, reinterpret_cast<void**>(&px), nullptr, 0);
  ASSERT_NE(dib32, nullptr);
  HDC mem32 = CreateCompatibleDC(nullptr);
  SelectObject(mem32, dib32);
  SetPixel(mem32, 1, 0, RGB(1, 2, 3));
  EXPECT_EQ(px[1], 0x010203u);
  DeleteDC(mem32);
  DeleteObject(dib32);
}

TEST(GdiBlit, BadArgumentsFailWithoutDrawing) {
  TestSurface dst(4, 4);
  MemoryBitmap src(2, 2, 0);
  HDC stale = CreateCompatibleDC(nullptr);
  DeleteDC(stale);
  SetLastError(0);
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, stale, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(BitBlt(stale, 0, 0, 2, 2, src.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(StretchBlt(dst.dc(), 0, 0, 2, 2, src.dc, 0, 0, 0, 2, SRCCOPY));
  // Nothing to draw is not an error (a bar at 0 %).
  EXPECT_TRUE(StretchBlt(dst.dc(), 1, 1, 0, 2, src.dc, 0, 0, 0, 2, SRCCOPY));
  EXPECT_EQ(dst.ink_box().right, 0);
}

}  // namespace

namespace {

// A 2 x 2 source: red and the key colour on top, green and the key colour below.
constexpr uint32_t kKey = 0xFF00FF;
struct Keyed : MemoryBitmap {
  Keyed() : MemoryBitmap(2, 2, kKey) {
    set(0, 0, kRed);
    set(0, 1, kGreen);
  }
};

TEST(GdiTransparentImage, TheKeyColourLeavesTheDestinationFromADcOrABitmap) {
  Keyed src;
  for (bool from_bitmap : {false, true}) {
    TestSurface dst(4, 4);
    HANDLE source = src.dc;
    if (from_bitmap) {
      SelectObject(src.dc, src.previous);  // a bitmap is drawn from while selected nowhere
      source = src.bitmap;
    }
    ASSERT_TRUE(TransparentImage(dst.dc(), 0, 0, 4, 4, source, 0, 0, 2, 2, RGB(0xFF, 0x00, 0xFF))) << from_bitmap;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        uint32_t expected = x < 2 ? (y < 2 ? kRed : kGreen) : 0xFFFFFFu;  // stretched 2:1, the key column kept out
        EXPECT_EQ(dst.at(x, y), expected) << x << "," << y << (from_bitmap ? " from the bitmap" : " from the DC");
      }
    if (from_bitmap) SelectObject(src.dc, src.bitmap);
  }
}

TEST(GdiTransparentImage, RefusesSizesThatAreNotPositiveAndBadSources) {
  Keyed src;
  TestSurface dst(4, 4);
  EXPECT_FALSE(TransparentImage(dst.dc(), 0, 0, 4, 4, src.dc, 0, 0, 0, 2, 0));
  EXPECT_FALSE(TransparentImage(dst.dc(), 0, 0, -4, 4, src.dc, 0, 0, 2, 2, 0));
  EXPECT_FALSE(TransparentImage(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, 2, 2, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  EXPECT_FALSE(TransparentImage(dst.dc(), 0, 0, 4, 4, pen, 0, 0, 2, 2, 0));
  DeleteObject(pen);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, y), 0xFFFFFFu) << x << "," << y;
}

}  // namespace
