// Icons: masks and alpha when drawing, the image picked for a size, creation and inspection.
#include <gtest/gtest.h>

#include "gdi_test.h"

using gdi_test::TestSurface;

namespace {

constexpr uint32_t W = 0xFFFFFF;

ICONINFO info_of(HICON icon) {
  ICONINFO ii{};
  EXPECT_TRUE(GetIconInfo(icon, &ii));
  return ii;
}

BITMAP bitmap_of(HBITMAP b) {
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  return bm;
}

TEST(GdiIcons, MaskKeepsOrInvertsTheBackgroundAndColourReplacesIt) {
  // Four pixels: mask 1 colour black (transparent), mask 0 colour red (opaque),
  // mask 1 colour white (inverts), mask 0 colour black (opaque black).
  const uint8_t mask_bits[] = {0xA0, 0x00};
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, mask_bits);
  HBITMAP colour = CreateBitmap(4, 1, 1, 32, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, colour);
  SetPixel(mem, 1, 0, RGB(255, 0, 0));
  SetPixel(mem, 2, 0, RGB(255, 255, 255));
  SelectObject(mem, old);
  DeleteDC(mem);
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  DeleteObject(mask);
  DeleteObject(colour);  // the icon keeps its own copy

  TestSurface s(4, 1, 0x336699);
  ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(s.at(0, 0), 0x336699u);
  EXPECT_EQ(s.at(1, 0), 0xFF0000u);
  EXPECT_EQ(s.at(2, 0), 0x336699u ^ 0xFFFFFFu);
  EXPECT_EQ(s.at(3, 0), 0u);
  TestSurface m(4, 1, 0x336699);
  DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
  EXPECT_EQ(m.at(0, 0), 0x336699u);
  EXPECT_EQ(m.at(1, 0), 0u);

  ICONINFO back = info_of(icon);
  EXPECT_TRUE(back.fIcon);
  EXPECT_EQ(bitmap_of(back.hbmMask).bmBitsPixel, 1);
  EXPECT_EQ(bitmap_of(back.hbmColor).bmWidth, 4);
  DeleteObject(back.hbmMask);
  DeleteObject(back.hbmColor);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(GdiIcons, AlphaImagesBlendOverWhatIsThere) {
  // Icon 10 at 32 pixels, 32 bits: left half red at 50 %, right half opaque green.
  HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(10), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  ASSERT_NE(icon, nullptr);
  TestSurface s(40, 40);
  ASSERT_TRUE(DrawIconEx(s.dc(), 4, 4, icon, 32, 32, 0, nullptr, DI_NORMAL));
  uint32_t half = s.at(8, 20);
  EXPECT_EQ(half >> 16, 0xFFu);
  EXPECT_NEAR(int((half >> 8) & 0xFF), 127, 1);
  EXPECT_NEAR(int(half & 0xFF), 127, 1);
  EXPECT_EQ(s.at(30, 20), 0x00FF00u);
  EXPECT_EQ(s.at(3, 20), W);
  EXPECT_EQ(s.at(36, 20), W);
  DestroyIcon(icon);
}

TEST(GdiIcons, TheImageForTheSizeIsPickedOrScaled) {
  struct Case {
    int cx;
    UINT flags;
    int width;        // of the icon loaded
    uint32_t centre;  // its colour in the middle, drawn on white
  } cases[] = {
      {16, 0, 16, 0x0000FF},                 // the 16-pixel 8-bit image
      {32, 0, 32, 0x00FF00},                 // exact size: the 32-bit image over the 4-bit one
      {24, 0, 24, 0x00FF00},                 // scaled down from the nearest larger, 32
      {64, 0, 64, 0xFFFF00},                 // none larger: scaled up from 48
      {0, 0, 32, 0x00FF00},                  // own size of the image picked for the system size
      {0, LR_DEFAULTSIZE, 32, 0x00FF00},
  };
  for (const Case& c : cases) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(10), IMAGE_ICON, c.cx, c.cx, c.flags));
    ASSERT_NE(icon, nullptr) << c.cx;
    ICONINFO ii = info_of(icon);
    EXPECT_EQ(bitmap_of(ii.hbmColor).bmWidth, c.width) << c.cx;
    EXPECT_EQ(bitmap_of(ii.hbmMask).bmHeight, c.width) << c.cx;
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);
    TestSurface s(80, 80);
    DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(s.at(c.width * 3 / 4, c.width / 2), c.centre) << c.cx;
    // Drawn with the mask: the ring of the masked images stays white.
    if (c.centre != 0x00FF00) {
      EXPECT_EQ(s.at(0, 0), W) << c.cx;
    }
    EXPECT_EQ(s.at(c.width, c.width), W) << c.cx;
    DestroyIcon(icon);
  }
}

TEST(GdiIcons, DrawIconExScalesToTheRequestedSize) {
  HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(10), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(icon, nullptr);
  TestSurface s(40, 40);
  ASSERT_TRUE(DrawIconEx(s.dc(), 2, 2, icon, 32, 32, 0, nullptr, DI_NORMAL));
  RECT box = s.ink_box();
  // The 16-pixel image has a 2-pixel clear ring: 4 pixels at twice the size.
  RECT want{6, 6, 30, 30};
  EXPECT_TRUE(EqualRect(&box, &want)) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
  // A brush behind the icon fills the whole cell first.
  TestSurface t(40, 40);
  DrawIconEx(t.dc(), 2, 2, icon, 16, 16, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), DI_NORMAL);
  EXPECT_EQ(t.at(2, 2), 0u);
  EXPECT_EQ(t.at(8, 8), 0x0000FFu);
  DestroyIcon(icon);
}

TEST(GdiIcons, SharedIconsAreLoadedOnceAndOutliveDestroyIcon) {
  HICON a = LoadIconW(nullptr, MAKEINTRESOURCEW(10));
  HICON b = LoadIconW(nullptr, MAKEINTRESOURCEW(10));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(DestroyIcon(a));
  TestSurface s(40, 40);
  EXPECT_TRUE(DrawIcon(s.dc(), 0, 0, a));
  HICON app = LoadIconW(nullptr, IDI_APPLICATION);
  ASSERT_NE(app, nullptr);
  TestSurface t(40, 40);
  EXPECT_TRUE(DrawIcon(t.dc(), 0, 0, app));
  EXPECT_NE(t.ink_box().right, 0);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(11)), nullptr);
  EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(10), 7, 0, 0, 0), nullptr);
}

TEST(GdiIcons, ThePlatformsMessageIconsComeAtEverySize) {
  TestSurface s(4 * 72, 72, 0xFFFFFF);
  int x = 4;
  for (LPCWSTR name : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    HICON shared = LoadIconW(nullptr, name);
    ASSERT_NE(shared, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(shared, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    HICON big = static_cast<HICON>(LoadImageW(nullptr, name, IMAGE_ICON, 64, 64, 0));
    ASSERT_NE(big, nullptr);
    TestSurface one(64, 64, 0xFFFFFF);
    EXPECT_TRUE(DrawIconEx(one.dc(), 0, 0, big, 0, 0, 0, nullptr, DI_NORMAL));
    const RECT ink = one.ink_box();
    EXPECT_LE(ink.right - ink.left, 64);
    EXPECT_GE(ink.right - ink.left, 56);  // the picture fills its square
    DrawIconEx(s.dc(), x, 4, big, 0, 0, 0, nullptr, DI_NORMAL);
    DestroyIcon(big);
    x += 72;
  }
  s.save("message_icons");
}

TEST(GdiIcons, LookAtThem) {
  // Every image of icon 10 and the application icon at 16, 24, 32 and 48 pixels, for the eye.
  TestSurface s(4 * 56, 2 * 56, 0xC0C0C0);
  int x = 4;
  for (int size : {16, 24, 32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(10), IMAGE_ICON, size, size, 0));
    HICON app = static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, size, size, 0));
    EXPECT_TRUE(DrawIconEx(s.dc(), x, 4, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(DrawIconEx(s.dc(), x, 60, app, 0, 0, 0, nullptr, DI_NORMAL));
    DestroyIcon(icon);
    DestroyIcon(app);
    x += 56;
  }
  s.save("icons");
}

}  // namespace
