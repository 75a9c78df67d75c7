// The wait indicator: the handset's animated ring of coloured dots, laid over the middle of the
// screen while the foreground process has the wait cursor set. The artwork (drawn by artgen) is
// built into the program: eight frames side by side, 32 or 64 pixels square by the screen's DPI.
#pragma once

#include <cstdint>
#include <vector>

#include "frame.h"

namespace ce::screen {

inline constexpr int kWaitFrames = 8;
inline constexpr uint64_t kWaitFrameMs = 125;  // a turn of the ring a second

// The frame of the animation the indicator shows at device time `now_ms`.
inline int wait_frame_at(uint64_t now_ms) { return int((now_ms / kWaitFrameMs) % kWaitFrames); }

class WaitIndicator {
 public:
  // Throws std::runtime_error naming the artwork when its built-in bitmap is malformed.
  explicit WaitIndicator(int dpi);
  int dpi() const { return dpi_; }
  int size() const { return size_; }
  // Blends frame `index` (0..kWaitFrames-1) over the middle of `frame`.
  void draw(Frame& frame, int index) const;

 private:
  int dpi_;
  int size_ = 0;
  std::vector<uint32_t> argb_;  // the whole strip, rows top-down, 0xAARRGGBB
};

// The pixels of a bottom-up 32-bit BI_RGB bitmap file with straight alpha, rows top-down as
// 0xAARRGGBB. Throws std::runtime_error saying what is wrong with `name`.
std::vector<uint32_t> read_bmp_with_alpha(const uint8_t* data, size_t size, const char* name, int* width,
                                         int* height);

}  // namespace ce::screen
