/*
 * Decodes a built-in strip of animation frames once, at construction, and blends one frame of it
 * over the centre of a screen image on each draw. The constructor picks the strip by DPI, has
 * read_bmp_with_alpha check and unpack it into top-down ARGB pixels, and derives the frame size
 * from its height. Drawing only reads those pixels, so an indicator can be drawn any number of
 * times.
 */
#include "wait_indicator.h"

#include <stdexcept>
#include <string>

// The artwork files, built in by the CMake rule beside this component.
extern "C" const uint8_t ce_wait_indicator_32[], ce_wait_indicator_32_end[];
extern "C" const uint8_t ce_wait_indicator_64[], ce_wait_indicator_64_end[];

namespace ce::screen {
namespace {

// The top byte is widened to unsigned before its shift, as a set high bit would not fit a signed
// int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Mixes each colour by the alpha of `over`; adding 127 rounds to nearest. With alpha 128, 255 over
// 0 gives (32640 + 127) / 255 = 128. The result's top byte is 0.
uint32_t blend(uint32_t under, uint32_t over) {
  uint32_t a = over >> 24;
  auto channel = [&](int shift) {
    uint32_t o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
    return ((o * a + u * (255 - a) + 127) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

std::vector<uint32_t> read_bmp_with_alpha(const uint8_t* data, size_t size, const char* name, int* width,
                                         int* height) {
  auto fail = [&](const std::string& why) -> std::vector<uint32_t> {
    throw std::runtime_error(std::string(name) + ": " + why);
  };
  // 54 bytes are the 14-byte file header plus the 40-byte info header, so the field reads below
  // stay inside the data.
  if (size < 54 || data[0] != 'B' || data[1] != 'M') return fail("not a bitmap file");
  uint32_t offset = le32(data + 10), header = le32(data + 14);
  int32_t w = int32_t(le32(data + 18)), h = int32_t(le32(data + 22));
  if (header != 40 || le16(data + 26) != 1 || le16(data + 28) != 32 || le32(data + 30) != 0)
    return fail("not an uncompressed 32-bit bitmap");
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return fail("bad size " + std::to_string(w) + "x" + std::to_string(h));
  // Dividing the bytes left, instead of multiplying width by height, keeps the check free of
  // overflow.
  if (offset < 54 || offset > size || (size - offset) / 4 / size_t(w) < size_t(h))
    return fail("pixels run past the end of the file");
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    // The file stores its bottom row first. Rows need no padding, as 32-bit pixels already end on
    // a 4-byte boundary.
    const uint8_t* row = data + offset + size_t(h - 1 - y) * size_t(w) * 4;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + size_t(x) * 4;  // B, G, R, A
      out[size_t(y) * size_t(w) + size_t(x)] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  }
  *width = w, *height = h;
  return out;
}

WaitIndicator::WaitIndicator(int dpi) : dpi_(dpi) {
  bool large = dpi >= 144;
  const uint8_t* begin = large ? ce_wait_indicator_64 : ce_wait_indicator_32;
  const uint8_t* end = large ? ce_wait_indicator_64_end : ce_wait_indicator_32_end;
  const char* name = large ? "wait_indicator_64.bmp" : "wait_indicator_32.bmp";
  int w = 0, h = 0;
  argb_ = read_bmp_with_alpha(begin, size_t(end - begin), name, &w, &h);
  if (w != h * kWaitFrames) throw std::runtime_error(std::string(name) + ": not " + std::to_string(kWaitFrames) + " square frames");
  size_ = h;
}

void WaitIndicator::draw(Frame& frame, int index) const {
  // The second step brings negative indexes into range: -1 % 8 is -1, which becomes frame 7.
  index = ((index % kWaitFrames) + kWaitFrames) % kWaitFrames;
  // Both offsets go negative when the screen is smaller than the artwork; the range checks in the
  // loops then clip it.
  int left = (frame.width - size_) / 2, top = (frame.height - size_) / 2;
  int stride = size_ * kWaitFrames;
  for (int y = 0; y < size_; ++y) {
    int fy = top + y;
    if (fy < 0 || fy >= frame.height) continue;
    for (int x = 0; x < size_; ++x) {
      int fx = left + x;
      if (fx < 0 || fx >= frame.width) continue;
      uint32_t over = argb_[size_t(y) * size_t(stride) + size_t(index * size_ + x)];
      if (over >> 24) frame.at(fx, fy) = blend(frame.at(fx, fy), over);
    }
  }
}

}  // namespace ce::screen
