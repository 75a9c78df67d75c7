/*
 * Clips fills to the frame, hands the pixels to the PNG writer and dims a frame in place.
 */
#include "frame.h"

#include <algorithm>

#include "base/png.h"

namespace ce::screen {

void Frame::fill(Rect r, uint32_t colour) {
  r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width), r.bottom = std::min(r.bottom, height);
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(&at(r.left, y), std::max(0, r.right - r.left), colour);
}

bool write_png(const Frame& frame, const std::string& path, std::string* error) {
  return ce::write_png(frame.pixels.data(), frame.width, frame.height, frame.width, path, error);
}

void Frame::darken(int percent) {
  // Only values under 100 scale, so no channel can grow past 255 into its neighbour.
  if (percent >= 100) return;
  const uint32_t p = uint32_t(std::max(0, percent));
  for (uint32_t& px : pixels) {
    uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    // Rounds down: 50 percent of 255 gives 127.
    px = ((r * p / 100) << 16) | ((g * p / 100) << 8) | (b * p / 100);
  }
}

}  // namespace ce::screen
