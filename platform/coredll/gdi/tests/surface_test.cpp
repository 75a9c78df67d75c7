// The screen surface, surface contexts, shared pixel stores and PNG output.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

#include "coredll/gdi/pixel_store.h"
#include "coredll/gdi/screen.h"
#include "device/core/device.h"
#include "gdi_test.h"

using namespace ce::gdi;

namespace {

// A RECT larger than the screen is filled on purpose, so the fill must be clipped to the surface,
// and the checks look at the last pixel of each size. Pixels are indexed as x + y * stride, so
// stride counts pixels, not bytes.
TEST(GdiScreen, SizedFromTheDeviceAndResizedWhite) {
  ce::device::BootOptions options;
  options.screen = ce::device::Screen{320, 240, 96, 90};
  ce::device::boot_private(options);
  Surface& screen = screen_surface();
  EXPECT_EQ(screen.width, 320);
  EXPECT_EQ(screen.height, 240);
  EXPECT_EQ(screen.pixels[0], 0xFFFFFFu);
  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  RECT all{0, 0, 1000, 1000};
  FillRect(display, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(screen.pixels[319 + 239 * screen.stride], 0u);
  resize_screen_surface(240, 320);
  EXPECT_EQ(screen.width, 240);
  // The surface was black before the resize, so white in the last pixel shows that resizing
  // repaints it instead of keeping old content.
  EXPECT_EQ(screen.pixels[239 + 319 * screen.stride], 0xFFFFFFu);
  // The display context follows the new size.
  FillRect(display, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(screen.pixels[239 + 319 * screen.stride], 0u);
  DeleteDC(display);
}

TEST(GdiScreen, SurfaceContextsDrawAtTheirOriginAndAreReleased) {
  // The context's origin is (3, 4), while the clip rectangle is in surface coordinates. It leaves
  // context coordinates 0 to 3 on both axes.
  gdi_test::TestSurface s(10, 10, 0xFFFFFF, POINT{3, 4}, {RECT{3, 4, 7, 8}});
  SetPixel(s.dc(), 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(s.at(3, 4), 0xFF0000u);
  EXPECT_EQ(GetPixel(s.dc(), 0, 0), RGB(255, 0, 0));
  // Context x = 4 is surface x = 7, the clip's exclusive right edge.
  EXPECT_EQ(SetPixel(s.dc(), 4, 0, 0), CLR_INVALID);  // outside the clip
  EXPECT_FALSE(DeleteDC(s.dc()));                      // goes back through release_surface_dc
  HDC dc = create_surface_dc(s.surface(), POINT{0, 0}, {RECT{0, 0, 10, 10}});
  release_surface_dc(dc);
  // A released handle no longer names a context, so the query returns 0.
  EXPECT_EQ(GetBkMode(dc), 0);
}

TEST(GdiScreen, SharedStoreIsSeenThroughASecondMapping) {
  // The process id keeps test runs at the same time from sharing one object.
  std::string name = "/ce-gdi-test-" + std::to_string(getpid());
  std::string error;
  ASSERT_TRUE(share_screen_surface(name, &error)) << error;
  EXPECT_TRUE(screen_store().is_shared());
  PixelStore other = PixelStore::shared(name, screen_store().size(), &error);
  ASSERT_NE(other.data(), nullptr) << error;
  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  SetPixel(display, 5, 0, RGB(1, 2, 3));
  // COLORREF holds red in its low byte and a surface pixel holds it in the high one, so RGB(1, 2,
  // 3) reads back as 0x010203.
  EXPECT_EQ(other.data()[5], 0x010203u);
  DeleteDC(display);
  // A rotation keeps the surface in the same shared object.
  resize_screen_surface(screen_surface().height, screen_surface().width);
  EXPECT_TRUE(screen_store().is_shared());
  // Unlinking removes just the name; mappings that exist stay valid until they are unmapped.
  shm_unlink(name.c_str());
  EXPECT_EQ(PixelStore::shared("no-slash/in/name", 4, &error).data(), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(GdiPng, WritesWhatTheSurfaceHolds) {
  gdi_test::TestSurface s(3, 2, 0x102030);
  SetPixel(s.dc(), 2, 1, RGB(0xAA, 0xBB, 0xCC));
  std::string path = testing::TempDir() + "/gdi_png_test.png";
  std::string error;
  ASSERT_TRUE(write_png(s.surface(), path, &error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // Setting the format between the two read calls makes libpng convert to three bytes per pixel,
  // in the order red, green, blue.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(rgb[0], 0x10);
  EXPECT_EQ(rgb[2], 0x30);
  // Pixel (2, 1) of the 3-pixel-wide image starts at byte (1 * 3 + 2) * 3 = 15, so its blue is
  // byte 17.
  EXPECT_EQ(rgb[15], 0xAA);
  EXPECT_EQ(rgb[17], 0xCC);
  std::remove(path.c_str());
  EXPECT_FALSE(write_png(s.surface(), "/nonexistent/dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent/dir/x.png"), std::string::npos);
}

}  // namespace
