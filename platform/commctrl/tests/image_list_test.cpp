// Image lists through GDI: bitmaps and icons read in, images drawn onto a memory bitmap each
// way, loading from resources, and refused handles and arguments.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "coredll/gwes/tests/support.h"

namespace ce::commctrl {
namespace {

// Magenta has equal red and blue bytes, so it reads 0xFF00FF both as a COLORREF (0x00BBGGRR) and
// as a bitmap pixel (0x00RRGGBB). Red and blue swap places between the two forms.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 32-bit top-down bitmap of w x h whose pixels the test reads and writes (0x00RRGGBB).
struct Target {
  // The negative height puts row 0 first in memory, and 32 bits a pixel leave no padding between
  // rows, so at() can index by y * width + x. The pixel memory belongs to the bitmap and ends with
  // it.
  Target(int w, int h) : width(w) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
  }
  ~Target() {
    // The DC goes first because GDI does not delete a bitmap that is still selected into a DC.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  uint32_t& at(int x, int y) { return pixels[y * width + x]; }
  // n counts pixels from the top left and must not exceed width times height.
  void fill(uint32_t c, int n) { std::fill(pixels, pixels + n, c); }
  int width;
  HBITMAP bitmap;
  HDC dc;
  uint32_t* pixels;
};

// A strip bitmap with the given pixels (0x00RRGGBB), w x h.
HBITMAP strip(int w, int h, const std::vector<uint32_t>& colours) {
  // There must be no more colours than w * h, as the copy below has no bound of its own.
  Target t(w, h);
  std::copy(colours.begin(), colours.end(), t.pixels);
  // Made from t.dc, which holds a 32-bit bitmap; a new memory DC holds a monochrome one, and a
  // bitmap compatible with that would lose the colours.
  HBITMAP out = CreateCompatibleBitmap(t.dc, w, h);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, out);
  BitBlt(dc, 0, 0, w, h, t.dc, 0, 0, SRCCOPY);
  // Deselected so that the caller gets a bitmap that is in no DC and can be selected elsewhere.
  // The caller owns it and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override { ce::test::boot_virtual_device(); }
};

TEST_F(ImageListTest, AddMaskedAndDrawEachWay) {
  HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 2, 2);
  ASSERT_TRUE(list);
  // Four pixels make two images of width 2: image 0 is red then magenta (clear), image 1 is green
  // throughout.
  HBITMAP bm = strip(4, 1, {0xFF0000, 0xFF00FF, 0x00FF00, 0x00FF00});
  // The result is the index of the first image added: 0, then 2. The second call also takes the
  // list past its initial size of 2.
  EXPECT_EQ(ImageList_AddMasked(list, bm, kMagenta), 0);
  EXPECT_EQ(ImageList_AddMasked(list, bm, kMagenta), 2);
  EXPECT_EQ(ImageList_GetImageCount(list), 4);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  // Both sizes in one number: 2 * 10 + 1.
  EXPECT_EQ(cx * 10 + cy, 21);

  Target t(2, 1);
  struct Case {
    const char* what;
    UINT style;
    COLORREF bk;
    uint32_t first, second;
  };
  // All cases draw image 0, whose second pixel is clear. That pixel keeps the target's 0x123456,
  // takes the given background, is white in the mask, or is black in the bare image, where the
  // mask colour no longer shows.
  const Case cases[] = {
      {"transparent", ILD_TRANSPARENT, CLR_DEFAULT, 0xFF0000, 0x123456},
      {"normal without a background colour", ILD_NORMAL, CLR_DEFAULT, 0xFF0000, 0x123456},
      {"normal on a given background", ILD_NORMAL, RGB(0, 0, 255), 0xFF0000, 0x0000FF},
      {"the mask", ILD_MASK, CLR_DEFAULT, 0x000000, 0xFFFFFF},
      {"the image part", ILD_IMAGE, CLR_DEFAULT, 0xFF0000, 0x000000},
  };
  for (const Case& c : cases) {
    // Refilled each time, or a clear pixel would show what the previous case drew.
    t.fill(0x123456, 2);
    EXPECT_TRUE(ImageList_DrawEx(list, 0, t.dc, 0, 0, 0, 0, c.bk, CLR_DEFAULT, c.style)) << c.what;
    EXPECT_EQ(t.at(0, 0), c.first) << c.what;
    EXPECT_EQ(t.at(1, 0), c.second) << c.what;
  }
  // The list's own background colour serves ILD_NORMAL; ILD_TRANSPARENT ignores it.
  EXPECT_EQ(ImageList_SetBkColor(list, RGB(255, 255, 255)), CLR_NONE);
  t.fill(0x123456, 2);
  ImageList_Draw(list, 0, t.dc, 0, 0, ILD_NORMAL);
  EXPECT_EQ(t.at(1, 0), 0xFFFFFFu);
  t.fill(0x123456, 2);
  ImageList_Draw(list, 0, t.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(t.at(1, 0), 0x123456u);
  // Selected: half the highlight colour mixed into the opaque pixels.
  t.fill(0x123456, 2);
  // Image 1 is green, 0x00FF00, and the highlight blue, 0x0000FF: green and blue each come to half
  // of 255, rounded up to 0x80.
  ImageList_DrawEx(list, 1, t.dc, 0, 0, 0, 0, CLR_NONE, RGB(0, 0, 255), ILD_SELECTED);
  EXPECT_EQ(t.at(0, 0), 0x008080u);

  // Removing one index leaves three of the four images; -1 stands for all of them.
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  DeleteObject(bm);
}

TEST_F(ImageListTest, MaskBitmapAndIcons) {
  HIMAGELIST list = ImageList_Create(2, 1, ILC_MASK, 1, 1);
  // The green pixel lies under the white part of the mask, so it must not show up in the draw
  // below.
  HBITMAP image = strip(2, 1, {0x00FF00, 0x0000FF});
  HBITMAP mask = strip(2, 1, {0xFFFFFF, 0x000000});  // white: transparent
  EXPECT_EQ(ImageList_Add(list, image, mask), 0);
  Target t(2, 1);
  t.fill(0x111111, 2);
  ImageList_Draw(list, 0, t.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(t.at(0, 0), 0x111111u);
  EXPECT_EQ(t.at(1, 0), 0x0000FFu);

  // An icon with that mask (and black where it is clear, as icons are) comes in with the same
  // transparency.
  HBITMAP icon_image = strip(2, 1, {0x000000, 0x0000FF});
  // The icon gets its own copies of both bitmaps, so they are still deleted separately at the end.
  ICONINFO info{TRUE, 0, 0, mask, icon_image};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_TRUE(icon);
  // An added icon goes to the end, index 1. Replacing returns the index it was given, and 5 is
  // past the two images present.
  EXPECT_EQ(ImageList_AddIcon(list, icon), 1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
  t.fill(0x111111, 2);
  ImageList_Draw(list, 1, t.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(t.at(0, 0), 0x111111u);
  EXPECT_EQ(t.at(1, 0), 0x0000FFu);
  DestroyIcon(icon);
  DeleteObject(icon_image);
  ImageList_Destroy(list);
  DeleteObject(image);
  DeleteObject(mask);
}

TEST_F(ImageListTest, LoadBitmapFromResourcesWithAMaskColour) {
  // Only the image width, 4, is passed: the count of 3 and the height come from the bitmap itself.
  HIMAGELIST list = ImageList_LoadBitmap(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(300), 4, 1, kMagenta);
  ASSERT_TRUE(list);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(list, &cx, &cy);
  EXPECT_EQ(cy, 4);
  Target t(4, 4);
  t.fill(0x777777, 16);
  ImageList_Draw(list, 2, t.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(t.at(3, 0), 0x777777u);  // the clear top row
  EXPECT_EQ(t.at(3, 1), 0x0000FFu);
  ImageList_Destroy(list);

  // Without a mask colour every pixel is drawn.
  list = ImageList_LoadImage(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(300), 4, 0, CLR_NONE, IMAGE_BITMAP, 0);
  // The target still holds the previous draw, so it is refilled.
  t.fill(0x777777, 16);
  ImageList_Draw(list, 0, t.dc, 0, 0, ILD_TRANSPARENT);
  // This pixel has the colour that served as the mask above; with CLR_NONE it is drawn even under
  // ILD_TRANSPARENT.
  EXPECT_EQ(t.at(0, 0), 0xFF00FFu);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, RefusesBadHandlesAndArguments) {
  EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(ImageList_Create(16, 16, ILC_MASK, -1, 1), nullptr);

  HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 1);
  HBITMAP narrow = strip(3, 1, {0, 0, 0});
  EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1);  // narrower than one image
  EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
  // The failed adds left nothing behind, so index 0 is already out of range for the draw and the
  // removal below.
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  Target t(4, 4);
  EXPECT_FALSE(ImageList_Draw(list, 0, t.dc, 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_LoadBitmap(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(999), 4, 1, kMagenta), nullptr);
  // Resource 300 exists, but one image of 13 pixels is wider than its bitmap.
  EXPECT_EQ(ImageList_LoadBitmap(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(300), 13, 1, kMagenta), nullptr);
  EXPECT_EQ(ImageList_LoadImage(nullptr, MAKEINTRESOURCEW(300), 4, 1, kMagenta, IMAGE_ICON, 0), nullptr);

  EXPECT_TRUE(ImageList_Destroy(list));
  // A destroyed list is no list.
  EXPECT_FALSE(ImageList_Destroy(list));
  // Read straight after the failed call, before another call can set the last error.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  int cx = 0, cy = 0;
  EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_FALSE(ImageList_Draw(list, 0, t.dc, 0, 0, ILD_NORMAL));
  DeleteObject(narrow);
}

}  // namespace
}  // namespace ce::commctrl
