// Bitmaps: device bitmaps (monochrome or in the screen's format) and DIB sections whose bits
// the program reads and writes directly.
//
// Drawing always works on 32-bit pixels (pixels()). A colour device bitmap and a 32-bit DIB
// section are drawn on in place; a DIB section of another depth keeps a 32-bit copy that is
// refreshed from its bits before each operation and written back after it (commit()), so the
// program sees every change in its own format. A monochrome bitmap holds only black and white:
// commit() maps whatever was drawn to the nearer of the two.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coredll/gdi/handles.h"
#include "coredll/gdi/pixels.h"

namespace ce::gdi {

// The depth the screen and its compatible bitmaps report.
constexpr int kScreenBitsPerPixel = 32;

class Bitmap : public Object {
 public:
  static constexpr Kind kKind = Kind::Bitmap;

  // A device bitmap, cleared to black. `reported_bits` is what GetObjectW tells (1 makes a
  // monochrome bitmap).
  static std::unique_ptr<Bitmap> device(int width, int height, int reported_bits);
  // A DIB section described by `info` (BI_RGB or BI_BITFIELDS, 1/4/8/16/24/32 bits, top-down
  // when biHeight is negative), cleared to zero. Null with a reason when the format is unusable.
  static std::unique_ptr<Bitmap> dib_section(const BITMAPINFO& info, std::string* error);

  int width() const { return width_; }
  int height() const { return height_; }
  int bits_per_pixel() const { return bits_; }
  bool mono() const { return !dib_ && bits_ == 1; }
  bool is_dib() const { return dib_; }
  void* dib_bits() { return dib_ ? bits_store_.data() : nullptr; }

  // The pixels, up to date with the DIB bits.
  PixelView pixels();
  // Stores drawn pixels back into the DIB bits, or into black and white for a monochrome bitmap.
  void commit();

  BITMAP info();

 private:
  explicit Bitmap(int w, int h) : Object(kKind), width_(w), height_(h) {}
  bool direct() const;  // drawn in place in the DIB bits
  uint32_t decode(const uint8_t* row, int x) const;
  void encode(uint8_t* row, int x, uint32_t pixel, std::vector<std::pair<uint32_t, uint8_t>>& memo) const;
  uint8_t nearest_index(uint32_t pixel) const;

  int width_;
  int height_;
  int bits_ = kScreenBitsPerPixel;
  bool dib_ = false;
  bool top_down_ = false;
  int row_bytes_ = 0;                   // DIB rows, 4-byte aligned
  uint32_t masks_[3] = {0, 0, 0};       // red, green, blue masks of 16/32-bit DIBs
  std::vector<uint32_t> palette_;       // 1/4/8-bit DIBs, as pixels
  std::vector<uint32_t> bits_store_;    // the DIB bits (words keep them aligned)
  std::vector<uint32_t> shadow_;        // 32-bit pixels when not drawn in place
};

// A new device bitmap made from 32-bit pixels (top-down rows of `width`).
std::unique_ptr<Bitmap> bitmap_from_pixels(int width, int height, const uint32_t* pixels, bool mono);

// Limits that keep a corrupt or hostile size from exhausting memory.
constexpr int kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;

}  // namespace ce::gdi
