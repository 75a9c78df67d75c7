// Helpers of the graphics tests: a surface of known pixels with a context on it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "coredll/gdi/surface.h"

namespace gdi_test {

// A w x h surface filled with `fill` (0x00RRGGBB) and a context covering all of it.
class TestSurface {
 public:
  TestSurface(int w, int h, uint32_t fill = 0xFFFFFF, POINT origin = {0, 0}, std::vector<RECT> clip = {})
      : pixels_(size_t(w) * size_t(h), fill) {
    surface_.width = w;
    surface_.height = h;
    surface_.stride = w;
    surface_.pixels = pixels_.data();
    if (clip.empty()) clip.push_back(RECT{0, 0, w, h});
    dc_ = ce::gdi::create_surface_dc(surface_, origin, clip);
  }
  ~TestSurface() { ce::gdi::release_surface_dc(dc_); }
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  HDC dc() const { return dc_; }
  ce::gdi::Surface& surface() { return surface_; }
  uint32_t at(int x, int y) const { return pixels_[size_t(y) * size_t(surface_.width) + size_t(x)]; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  int width() const { return surface_.width; }
  int height() const { return surface_.height; }

  // Pixels that differ from `background`, as a bounding box (empty when there are none).
  RECT ink_box(uint32_t background = 0xFFFFFF) const {
    RECT box{surface_.width, surface_.height, 0, 0};
    for (int y = 0; y < surface_.height; ++y)
      for (int x = 0; x < surface_.width; ++x)
        if (at(x, y) != background) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box.left < box.right ? box : RECT{0, 0, 0, 0};
  }

  // Writes the pixels to $CE_GDI_PNG_DIR/name.png when that variable is set, for looking at.
  void save(const std::string& name) const {
    const char* dir = std::getenv("CE_GDI_PNG_DIR");
    if (dir) ce::gdi::write_png(surface_, std::string(dir) + "/" + name + ".png");
  }

 private:
  std::vector<uint32_t> pixels_;
  ce::gdi::Surface surface_;
  HDC dc_ = nullptr;
};

// A memory context with a new colour bitmap of w x h filled with `fill`.
struct MemoryBitmap {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  MemoryBitmap(int w, int h, uint32_t fill_rgb) {
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(fill_rgb >> 16, (fill_rgb >> 8) & 0xFF, fill_rgb & 0xFF));
    RECT all{0, 0, w, h};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;
  ~MemoryBitmap() {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  void set(int x, int y, uint32_t rgb) { SetPixel(dc, x, y, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)); }
};

// 0x00RRGGBB of a COLORREF.
inline uint32_t rgb(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

}  // namespace gdi_test
