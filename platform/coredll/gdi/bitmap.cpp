/*
 * Translates between the 32-bit pixels that drawing uses and the layouts that bitmaps store.
 * pixels() gives a view to draw on and commit() stores the result, so drawing belongs between the
 * two calls: for a DIB with a shadow copy, the next pixels() decodes the stored bits again and
 * overwrites whatever was not committed. decode() and encode() are the two directions of that trip
 * and must agree on bit order and masks. DIBs that already hold plain 32-bit pixels skip both.
 */
#include "coredll/gdi/bitmap.h"

#include <bit>
#include <cstring>

namespace ce::gdi {
namespace {

// Zero is handled apart because countr_zero(0) is 32, which is no valid shift for a 32-bit value.
int mask_shift(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }

// Scales a masked field to 0..255, rounding to nearest. With mask 0x7C00, the value 0x4000 holds
// 16 of 31, and (16 * 255 + 15) / 31 gives 132.
uint32_t expand(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  uint32_t max = mask >> mask_shift(mask);
  uint32_t v = (value & mask) >> mask_shift(mask);
  return (v * 255 + max / 2) / max;
}

// The inverse of expand(): 132 under mask 0x7C00 becomes (132 * 31 + 127) / 255 = 16, shifted back
// to 0x4000.
uint32_t squeeze(uint32_t channel, uint32_t mask) {
  if (!mask) return 0;
  uint32_t max = mask >> mask_shift(mask);
  return ((channel * max + 127) / 255) << mask_shift(mask);
}

}  // namespace

// The reported depth doesn't change the storage, which is one 32-bit word per pixel even for a
// monochrome bitmap. Sizes are not checked here, so callers must do that first.
std::unique_ptr<Bitmap> Bitmap::device(int width, int height, int reported_bits) {
  std::unique_ptr<Bitmap> b(new Bitmap(width, height));
  b->bits_ = reported_bits;
  b->shadow_.assign(size_t(width) * size_t(height), kBlack);
  return b;
}

std::unique_ptr<Bitmap> Bitmap::dib_section(const BITMAPINFO& info, std::string* error) {
  const BITMAPINFOHEADER& h = info.bmiHeader;
  auto refuse = [&](const std::string& why) {
    *error = why;
    return std::unique_ptr<Bitmap>();
  };
  // Checked first, because the palette and masks are located from biSize.
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return refuse("header of " + std::to_string(h.biSize) + " bytes");
  int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return refuse(std::to_string(bits) + " bits per pixel");
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
    return refuse("compression " + std::to_string(h.biCompression) + " at " + std::to_string(bits) + " bits");
  // Widened before negating, since the lowest 32-bit height has no positive counterpart in 32
  // bits.
  int64_t height = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
  if (h.biWidth <= 0 || height == 0 || h.biWidth > kMaxBitmapSide || height > kMaxBitmapSide ||
      int64_t{h.biWidth} * height > kMaxBitmapPixels)
    return refuse("size " + std::to_string(h.biWidth) + "x" + std::to_string(h.biHeight));

  std::unique_ptr<Bitmap> b(new Bitmap(h.biWidth, int(height)));
  b->dib_ = true;
  b->bits_ = bits;
  b->top_down_ = h.biHeight < 0;
  // Rounds up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so (72 + 31) / 32 * 4 = 12
  // bytes.
  b->row_bytes_ = ((h.biWidth * bits + 31) / 32) * 4;
  const uint8_t* after_header = reinterpret_cast<const uint8_t*>(&info) + h.biSize;
  if (bits <= 8) {
    // A count of zero stands for the full palette, such as 16 entries at 4 bits.
    size_t colours = h.biClrUsed ? h.biClrUsed : (1u << bits);
    if (colours > (1u << bits)) return refuse(std::to_string(colours) + " palette entries at " + std::to_string(bits) + " bits");
    for (size_t i = 0; i < colours; ++i) {
      RGBQUAD q;
      // Copied bytewise because a header of arbitrary size may leave the entries unaligned.
      std::memcpy(&q, after_header + 4 * i, 4);
      b->palette_.push_back(uint32_t{q.rgbRed} << 16 | uint32_t{q.rgbGreen} << 8 | q.rgbBlue);
    }
  } else if (h.biCompression == BI_BITFIELDS) {
    // The masks follow a plain header, and are part of the longer ones.
    const uint8_t* masks = h.biSize == sizeof(BITMAPINFOHEADER)
                               ? after_header
                               : reinterpret_cast<const uint8_t*>(&info) + sizeof(BITMAPINFOHEADER);
    std::memcpy(b->masks_, masks, sizeof(b->masks_));
  } else if (bits == 16) {
    b->masks_[0] = 0x7C00, b->masks_[1] = 0x03E0, b->masks_[2] = 0x001F;
  } else if (bits == 32) {
    b->masks_[0] = 0xFF0000, b->masks_[1] = 0x00FF00, b->masks_[2] = 0x0000FF;
  }
  b->bits_store_.assign((size_t(b->row_bytes_) * size_t(height) + 3) / 4, 0);
  // direct() reads the depth and masks, so this has to come after they are set.
  if (!b->direct()) b->shadow_.assign(size_t(b->width_) * size_t(height), kBlack);
  // Decodes the zeroed bits into the shadow, which need not be black: if palette entry 0 is white,
  // the bitmap starts white.
  b->pixels();
  return b;
}

bool Bitmap::direct() const {
  return dib_ && bits_ == 32 && masks_[0] == 0xFF0000 && masks_[1] == 0xFF00 && masks_[2] == 0xFF;
}

uint32_t Bitmap::decode(const uint8_t* row, int x) const {
  switch (bits_) {
    case 1:
    case 4:
    case 8: {
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 5 is the low half of byte 2;
      // at 1 bit, x = 10 is bit 5 of byte 1.
      unsigned index = bits_ == 8 ? row[x] : bits_ == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF : (row[x / 8] >> (7 - x % 8)) & 1;
      return index < palette_.size() ? palette_[index] : kBlack;
    }
    case 16:
    case 32: {
      uint32_t v = 0;
      // At 16 bits only the low two bytes are filled, so v must start at zero.
      std::memcpy(&v, row + x * (bits_ / 8), bits_ / 8);
      return expand(v, masks_[0]) << 16 | expand(v, masks_[1]) << 8 | expand(v, masks_[2]);
    }
    default:  // 24
      return uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
  }
}

uint8_t Bitmap::nearest_index(uint32_t p) const {
  int best = 0;
  long best_distance = -1;
  for (size_t i = 0; i < palette_.size(); ++i) {
    long dr = long((p >> 16) & 0xFF) - long((palette_[i] >> 16) & 0xFF);
    long dg = long((p >> 8) & 0xFF) - long((palette_[i] >> 8) & 0xFF);
    long db = long(p & 0xFF) - long(palette_[i] & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index when several entries are equally near.
    if (best_distance < 0 || d < best_distance) best = int(i), best_distance = d;
  }
  return uint8_t(best);
}

void Bitmap::encode(uint8_t* row, int x, uint32_t p, std::vector<std::pair<uint32_t, uint8_t>>& memo) const {
  p &= 0xFFFFFF;
  switch (bits_) {
    case 1:
    case 4:
    case 8: {
      uint8_t index = 0;
      bool found = false;
      for (auto& [colour, i] : memo)
        if (colour == p) index = i, found = true;
      if (!found) {
        index = nearest_index(p);
        // The cap keeps the linear scan above short; colours beyond the first 64 are searched for
        // in the palette each time.
        if (memo.size() < 64) memo.emplace_back(p, index);
      }
      // Below 8 bits, neighbouring pixels share a byte, so only this pixel's bits are replaced.
      if (bits_ == 8) row[x] = index;
      else if (bits_ == 4) row[x / 2] = uint8_t(x % 2 ? (row[x / 2] & 0xF0) | index : (row[x / 2] & 0x0F) | index << 4);
      else row[x / 8] = uint8_t((row[x / 8] & ~(0x80 >> (x % 8))) | (index & 1) << (7 - x % 8));
      break;
    }
    case 16:
    case 32: {
      uint32_t v = squeeze((p >> 16) & 0xFF, masks_[0]) | squeeze((p >> 8) & 0xFF, masks_[1]) | squeeze(p & 0xFF, masks_[2]);
      std::memcpy(row + x * (bits_ / 8), &v, bits_ / 8);
      break;
    }
    default:
      row[3 * x] = uint8_t(p), row[3 * x + 1] = uint8_t(p >> 8), row[3 * x + 2] = uint8_t(p >> 16);
  }
}

PixelView Bitmap::pixels() {
  if (direct()) {
    uint32_t* base = bits_store_.data();
    if (top_down_) return PixelView{base, width_, height_, width_};
    // A bottom-up DIB stores its top row last. For 4x3 pixels the view starts at word 8 and steps
    // by -4, so y = 0 is still the top.
    return PixelView{base + size_t(height_ - 1) * size_t(width_), width_, height_, -ptrdiff_t(width_)};
  }
  if (dib_) {
    auto* bytes = reinterpret_cast<const uint8_t*>(bits_store_.data());
    for (int y = 0; y < height_; ++y) {
      const uint8_t* row = bytes + size_t(top_down_ ? y : height_ - 1 - y) * size_t(row_bytes_);
      uint32_t* out = shadow_.data() + size_t(y) * size_t(width_);
      for (int x = 0; x < width_; ++x) out[x] = decode(row, x);
    }
  }
  return PixelView{shadow_.data(), width_, height_, width_};
}

void Bitmap::commit() {
  if (direct()) return;
  if (!dib_) {
    if (mono())
      for (uint32_t& p : shadow_) p = to_mono(p);
    return;
  }
  auto* bytes = reinterpret_cast<uint8_t*>(bits_store_.data());
  // Shared by all rows of this commit, so a repeated colour is matched against the palette once
  // while the memo has room.
  std::vector<std::pair<uint32_t, uint8_t>> memo;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = bytes + size_t(top_down_ ? y : height_ - 1 - y) * size_t(row_bytes_);
    const uint32_t* in = shadow_.data() + size_t(y) * size_t(width_);
    for (int x = 0; x < width_; ++x) encode(row, x, in[x], memo);
  }
}

BITMAP Bitmap::info() {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = width_;
  bm.bmHeight = height_;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = WORD(bits_);
  // Device rows are reported as padded to 16 bits, the layout CreateBitmap reads: 20 pixels at 1
  // bit take 4 bytes.
  bm.bmWidthBytes = dib_ ? row_bytes_ : ((width_ * bits_ + 15) / 16) * 2;
  bm.bmBits = dib_bits();
  return bm;
}

std::unique_ptr<Bitmap> bitmap_from_pixels(int width, int height, const uint32_t* pixels, bool mono) {
  std::unique_ptr<Bitmap> b = Bitmap::device(width, height, mono ? 1 : kScreenBitsPerPixel);
  PixelView v = b->pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) v.at(x, y) = pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF;
  // Needed for the monochrome case, where the copied colours become black or white only here.
  b->commit();
  return b;
}

}  // namespace ce::gdi
