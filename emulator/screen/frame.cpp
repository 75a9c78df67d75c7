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

}  // namespace ce::screen
