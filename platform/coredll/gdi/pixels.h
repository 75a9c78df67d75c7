// Pixels as the graphics layer stores them (0x00RRGGBB, the byte order of a 32-bit DIB) and
// views onto rows of them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ce::gdi {

// COLORREF is 0x00BBGGRR; the palette-index flags in its top byte are dropped.
constexpr uint32_t to_pixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF to_colorref(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;

// The nearest of black and white, as a monochrome target stores a colour.
constexpr uint32_t to_mono(uint32_t p) {
  unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum >= 384 ? kWhite : kBlack;
}

// `c` blended over `d` with coverage `a` (0..255).
inline uint32_t blend(uint32_t d, uint32_t c, unsigned a) {
  if (a == 255) return c;
  if (a == 0) return d;
  auto mix = [a](unsigned dv, unsigned cv) { return (dv * (255 - a) + cv * a + 127) / 255; };
  return mix((d >> 16) & 0xFF, (c >> 16) & 0xFF) << 16 | mix((d >> 8) & 0xFF, (c >> 8) & 0xFF) << 8 |
         mix(d & 0xFF, c & 0xFF);
}

// A rectangle of pixels; rows are `stride` pixels apart (negative for bottom-up storage).
struct PixelView {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  ptrdiff_t stride = 0;

  uint32_t* row(int y) const { return pixels + y * stride; }
  uint32_t& at(int x, int y) const { return pixels[y * stride + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace ce::gdi
