// A composed frame: what the handset's screen shows, in 32-bit pixels 0x00RRGGBB, row after
// row without padding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::screen {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Frame() = default;
  Frame(int w, int h, uint32_t colour = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), colour) {}
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Fills the part of r inside the frame.
  void fill(Rect r, uint32_t colour);
  // Scales every pixel's channels to `percent` of their value (as a dimmed backlight shows them).
  void darken(int percent);
};

// Writes the frame as an 8-bit RGB PNG file; false with the reason in `error`.
bool write_png(const Frame& frame, const std::string& path, std::string* error);

}  // namespace ce::screen
