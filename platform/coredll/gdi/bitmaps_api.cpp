// Creating bitmaps and reading and writing single pixels.
#include <cstring>
#include <memory>

#include "coredll/gdi/bitmap.h"
#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"

using namespace ce::gdi;

namespace {

bool valid_size(const char* who, int width, int height) {
  // The product is taken in 64 bits so that it can't overflow before it is compared. Zero sizes
  // pass, and the callers answer them with the stock bitmap.
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
      int64_t{width} * height > kMaxBitmapPixels) {
    fail(ERROR_INVALID_PARAMETER, std::string(who) + ": impossible size " + std::to_string(width) + "x" +
                                      std::to_string(height));
    return false;
  }
  return true;
}

// Fills a device bitmap from the rows CreateBitmap receives (each row padded to 16 bits).
void load_rows(Bitmap& b, int bits, const uint8_t* data) {
  PixelView v = b.pixels();
  // Padding is to 16 bits here, not to the 32 of a DIB: 3 pixels at 24 bits take (72 + 15) / 16 *
  // 2 = 10 bytes.
  size_t row_bytes = ((size_t(b.width()) * size_t(bits) + 15) / 16) * 2;
  for (int y = 0; y < v.height; ++y) {
    const uint8_t* row = data + size_t(y) * row_bytes;
    for (int x = 0; x < v.width; ++x) {
      uint32_t p;
      switch (bits) {
        case 1: p = (row[x / 8] >> (7 - x % 8)) & 1 ? kWhite : kBlack; break;
        case 16: {
          uint32_t w = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
          uint32_t r = (w >> 11) & 0x1F, g = (w >> 5) & 0x3F, bl = w & 0x1F;
          // Widens 5-6-5 fields, rounding down. The word 0x8410 has fields 16, 32 and 16, which
          // become 131, 129 and 131.
          p = (r * 255 / 31) << 16 | (g * 255 / 63) << 8 | (bl * 255 / 31);
          break;
        }
        case 24: p = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x]; break;
        // Only 32 bits gets here, because CreateBitmap refuses other depths; the fourth byte is
        // ignored.
        default: p = (uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x]); break;
      }
      v.at(x, y) = p;
    }
  }
  b.commit();
}

}  // namespace

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits, const void* data) {
  auto guard = lock();
  if (!valid_size("CreateBitmap", width, height)) return nullptr;
  // Tested before planes and depth, so an empty size gives the shared stock bitmap whatever format
  // was asked for.
  if (width == 0 || height == 0) return default_bitmap();
  if (planes != 1 || (bits != 1 && bits != 16 && bits != 24 && bits != 32)) {
    fail(ERROR_INVALID_PARAMETER, "CreateBitmap: " + std::to_string(planes) + " planes of " + std::to_string(bits) +
                                      " bits (device bitmaps have one plane of 1, 16, 24 or 32 bits; use "
                                      "CreateDIBSection for palette bitmaps)");
    return nullptr;
  }
  std::unique_ptr<Bitmap> b = Bitmap::device(width, height, int(bits));
  // Without data the bitmap keeps the black that device() filled it with.
  if (data) load_rows(*b, int(bits), static_cast<const uint8_t*>(data));
  return static_cast<HBITMAP>(insert(std::move(b)));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc || !valid_size("CreateCompatibleBitmap", cx, cy)) return nullptr;
  if (cx == 0 || cy == 0) return default_bitmap();
  // A memory context that still holds its first bitmap is monochrome, and so is its match.
  return static_cast<HBITMAP>(insert(Bitmap::device(cx, cy, dc->mono() ? 1 : kScreenBitsPerPixel)));
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  auto guard = lock();
  // Cleared before any check, so every failure below leaves the caller with null.
  if (bits) *bits = nullptr;
  // The context is optional, but a handle that is given must name one. Nothing else is taken from
  // it.
  if (hdc && !find_as<Dc>(hdc)) return nullptr;
  if (!info || usage != DIB_RGB_COLORS) {
    fail(ERROR_INVALID_PARAMETER, "CreateDIBSection: needs a BITMAPINFO with DIB_RGB_COLORS");
    return nullptr;
  }
  if (section) {
    fail(ERROR_NOT_SUPPORTED, "CreateDIBSection: bits in a file mapping are not supported");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<Bitmap> b = Bitmap::dib_section(*info, &error);
  if (!b) {
    fail(ERROR_INVALID_PARAMETER, "CreateDIBSection: " + error);
    return nullptr;
  }
  // Fetched now because b is empty once insert() has taken it over.
  void* p = b->dib_bits();
  HBITMAP h = static_cast<HBITMAP>(insert(std::move(b)));
  if (h && bits) *bits = p;
  return h;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return CLR_INVALID;
  // Opened for reading, so nothing is written back when the canvas goes away.
  Canvas c = dc->canvas(false);
  // The clip lies within the view, so this test also keeps at() inside the pixels.
  if (!c.visible(x, y)) return CLR_INVALID;
  return to_colorref(c.at(x, y) & 0xFFFFFF);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return CLR_INVALID;
  Canvas c = dc->canvas();
  if (!c.visible(x, y)) return CLR_INVALID;
  // Mapped to black or white before storing, so the returned colour is the one a monochrome bitmap
  // really holds.
  uint32_t p = c.mono ? to_mono(to_pixel(color)) : to_pixel(color);
  // This reaches the bitmap's own format when c is destroyed on return and commits.
  c.at(x, y) = p;
  return to_colorref(p);
}

}  // extern "C"
