/*
 * Turns stored image bytes into pixels, reads icon and cursor directories, picks the entry that
 * suits a size and depth, and resizes decoded images. Both image parsers run the same decoder,
 * which walks the bytes front to back: header, colour masks, colour table, pixel rows and, for
 * icons, the AND mask. One running offset links these stages, so each must advance it by exactly
 * what it consumed. Reader fetches little-endian fields without checking them, so a range test has
 * to come before each group of reads. Failures come back as text in Parsed, with no value set.
 */
#include "coredll/gdi/dib.h"

#include <algorithm>
#include <bit>

#include "coredll/gdi/bitmap.h"

namespace ce::gdi {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

// Little-endian access to the input. The u16, u32 and i32 readers do not check bounds; callers
// must first cover the range with has().
struct Reader {
  std::span<const uint8_t> bytes;
  // Testing offset first keeps the subtraction from wrapping below zero, and subtracting instead
  // of adding offset + n avoids an overflow with huge sizes.
  bool has(size_t offset, size_t n) const { return offset <= bytes.size() && n <= bytes.size() - offset; }
  uint32_t u16(size_t o) const { return uint32_t(bytes[o]) | uint32_t(bytes[o + 1]) << 8; }
  uint32_t u32(size_t o) const { return u16(o) | u16(o + 2) << 16; }
  int32_t i32(size_t o) const { return int32_t(u32(o)); }
};

template <class T>
Parsed<T> error(const std::string& what) {
  return Parsed<T>{std::nullopt, what};
}

std::string at(size_t offset) { return " (byte " + std::to_string(offset) + ")"; }

// Extracts one masked channel and rescales it to 0..255 with rounding. With mask 0x1F and value
// 16, (16 * 255 + 15) / 31 gives 132, and the full value 31 gives 255.
uint32_t channel(uint32_t value, uint32_t mask) {
  // An empty mask would otherwise shift by 32 bits and divide by zero; the channel reads as 0
  // instead.
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  uint32_t max = mask >> shift;
  // 64-bit: a channel may be up to 32 bits wide.
  return uint32_t((uint64_t((value & mask) >> shift) * 255 + max / 2) / max);
}

// The common decoder. `icon` halves the stored height and reads the AND mask after the bits.
Parsed<Image> decode(std::span<const uint8_t> bytes, bool icon) {
  Reader r{bytes};
  if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
    return error<Image>("PNG-compressed images are not supported");
  if (!r.has(0, 4)) return error<Image>("truncated header: " + std::to_string(bytes.size()) + " bytes");
  uint32_t header = r.u32(0);
  bool core = header == 12;
  if (!core && header != 40 && header != 52 && header != 56 && header != 108 && header != 124)
    return error<Image>("unknown header size " + std::to_string(header) + at(0));
  // This one check covers the fixed field reads below: up to byte 12 for the core header and byte
  // 36 for the others.
  if (!r.has(0, header)) return error<Image>("header of " + std::to_string(header) + " bytes is cut off after " + std::to_string(bytes.size()));

  // 64 bits wide so that negating the lowest 32-bit height and multiplying the two sides cannot
  // overflow.
  int64_t width, height;
  uint32_t planes, bits, compression = kRgb, colours_used = 0;
  if (core) {
    width = r.u16(4), height = int16_t(r.u16(6)), planes = r.u16(8), bits = r.u16(10);
  } else {
    width = r.i32(4), height = r.i32(8), planes = r.u16(12), bits = r.u16(14);
    compression = r.u32(16), colours_used = r.u32(32);
  }
  if (planes != 1) return error<Image>(std::to_string(planes) + " planes" + at(core ? 8 : 12));
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return error<Image>(std::to_string(bits) + " bits per pixel" + at(core ? 10 : 14));
  if (compression == kRle4 || compression == kRle8) return error<Image>("RLE-compressed bitmaps are not supported");
  if (compression != kRgb && !(compression == kBitfields && (bits == 16 || bits == 32)))
    return error<Image>("compression " + std::to_string(compression) + " at " + std::to_string(bits) + " bits" + at(16));
  // A negative height marks rows stored top first. The sign is remembered here because the height
  // is made positive before the size checks.
  bool top_down = height < 0;
  if (top_down && icon) return error<Image>("icon image stored top-down" + at(8));
  if (top_down) height = -height;
  if (icon) {
    // The stored height counts the colour rows and the mask rows together, so 64 means a 32-pixel
    // image and an odd value cannot be split.
    if (height % 2) return error<Image>("icon image of odd height " + std::to_string(height) + at(8));
    height /= 2;
  }
  // Must come after the height is negated and halved, since the limits apply to the final image.
  // The allocation and the size arithmetic below rely on it.
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
    return error<Image>("size " + std::to_string(width) + "x" + std::to_string(height) + at(4));

  Image img;
  img.width = int(width), img.height = int(height), img.bit_count = int(bits);
  size_t offset = header;
  uint32_t masks[3] = {0, 0, 0};
  if (compression == kBitfields) {
    // The masks start at byte 40 in either case. After a 40-byte header they are extra data, so
    // offset moves on by 12; in longer headers they lie inside the header, which offset has
    // already passed.
    size_t mask_at = header == 40 ? header : 40;
    if (!r.has(mask_at, 12)) return error<Image>("colour masks are cut off" + at(mask_at));
    masks[0] = r.u32(mask_at), masks[1] = r.u32(mask_at + 4), masks[2] = r.u32(mask_at + 8);
    if (header == 40) offset += 12;
  } else if (bits == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  }
  size_t entry = core ? 3 : 4;
  // For 8 bits or fewer, a count of 0 means the full table, such as 16 entries at 4 bits. Deeper
  // images may still carry a table, which is not kept but has to be skipped to reach the pixels.
  size_t colours = bits <= 8 ? (colours_used ? colours_used : (1u << bits)) : colours_used;
  if (bits <= 8 && colours > (1u << bits))
    return error<Image>(std::to_string(colours) + " colours for " + std::to_string(bits) + " bits" + at(32));
  if (colours > 4096 || !r.has(offset, colours * entry))
    return error<Image>("colour table of " + std::to_string(colours) + " entries is cut off" + at(offset));
  if (bits <= 8)
    for (size_t i = 0; i < colours; ++i) {
      size_t o = offset + i * entry;
      // Entries are stored blue, green, red; the fourth byte of the longer form is dropped,
      // leaving 0x00RRGGBB.
      img.palette.push_back(uint32_t(bytes[o + 2]) << 16 | uint32_t(bytes[o + 1]) << 8 | bytes[o]);
    }
  offset += colours * entry;

  // Rows are padded to whole 32-bit words. Ten pixels at 24 bits take 240 bits, so 8 words or 32
  // bytes.
  size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  // Covers all rows at once, which is why the pixel loops index without further checks.
  if (!r.has(offset, stride * size_t(height)))
    return error<Image>("pixel data cut off: " + std::to_string(stride * size_t(height)) + " bytes needed" + at(offset));
  img.pixels.resize(size_t(width) * size_t(height));
  bool any_alpha = false;
  for (int64_t y = 0; y < height; ++y) {
    // The output is top-down, so for the usual bottom-up storage output row 0 comes from the last
    // stored row.
    const uint8_t* row = bytes.data() + offset + size_t(top_down ? y : height - 1 - y) * stride;
    uint32_t* out = &img.pixels[size_t(y) * size_t(width)];
    for (int64_t x = 0; x < width; ++x) {
      uint32_t p;
      if (bits <= 8) {
        // The leftmost pixel sits in the highest bits: at 4 bits an even x takes the upper half of
        // the byte, and at 1 bit x = 0 takes bit 7.
        unsigned index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF : (row[x / 8] >> (7 - x % 8)) & 1;
        // An index past the colour table shows black, as the display would.
        p = index < img.palette.size() ? img.palette[index] : 0;
      } else if (bits == 24) {
        p = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
      } else if (bits == 16) {
        uint32_t v = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
        p = channel(v, masks[0]) << 16 | channel(v, masks[1]) << 8 | channel(v, masks[2]);
      } else {
        uint32_t v = uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16 |
                     uint32_t(row[4 * x + 3]) << 24;
        if (compression == kBitfields) {
          p = channel(v, masks[0]) << 16 | channel(v, masks[1]) << 8 | channel(v, masks[2]);
        } else {
          p = v;
          // Only uncompressed 32-bit images can report alpha. The top byte counts as alpha once a
          // single pixel has it non-zero; images with colour masks leave the flag false.
          any_alpha |= (v >> 24) != 0;
        }
      }
      out[x] = p;
    }
  }
  img.has_alpha = any_alpha;
  if (!img.has_alpha)
    for (uint32_t& p : img.pixels) p &= 0xFFFFFF;
  offset += stride * size_t(height);

  if (icon) {
    // The mask has its own stride at 1 bit per pixel, again padded to 32 bits: a width of 48 needs
    // 8 bytes per row.
    size_t mask_stride = ((size_t(width) + 31) / 32) * 4;
    // Zero-filled first, so an image with alpha whose mask is cut off ends up with a mask of all
    // zeros.
    img.mask.assign(size_t(width) * size_t(height), 0);
    if (!r.has(offset, mask_stride * size_t(height))) {
      // An image with alpha values needs no mask; without one the icon could not be drawn.
      if (!img.has_alpha)
        return error<Image>("AND mask cut off: " + std::to_string(mask_stride * size_t(height)) + " bytes needed" + at(offset));
    } else {
      for (int64_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes.data() + offset + size_t(height - 1 - y) * mask_stride;
        for (int64_t x = 0; x < width; ++x) img.mask[size_t(y) * size_t(width) + size_t(x)] = (row[x / 8] >> (7 - x % 8)) & 1;
      }
    }
  }
  return Parsed<Image>{std::move(img), {}};
}

}  // namespace

Parsed<Image> parse_dib(std::span<const uint8_t> bytes) { return decode(bytes, false); }

Parsed<Image> parse_icon_image(std::span<const uint8_t> bytes) { return decode(bytes, true); }

Parsed<std::vector<IconEntry>> parse_icon_group(std::span<const uint8_t> bytes, bool cursor) {
  using Result = std::vector<IconEntry>;
  Reader r{bytes};
  if (!r.has(0, 6)) return error<Result>("group header cut off: " + std::to_string(bytes.size()) + " bytes");
  uint32_t type = r.u16(2), count = r.u16(4);
  if (r.u16(0) != 0 || type != (cursor ? 2u : 1u))
    return error<Result>("not an " + std::string(cursor ? "cursor" : "icon") + " group (type " + std::to_string(type) + ")" + at(2));
  if (count == 0) return error<Result>("group without images" + at(4));
  // Each directory entry takes 14 bytes after the 6-byte header. Checking the whole directory here
  // lets the loop read freely.
  if (!r.has(6, size_t(count) * 14))
    return error<Result>("group of " + std::to_string(count) + " entries is cut off after " + std::to_string(bytes.size()) + " bytes");
  Result entries;
  for (size_t i = 0; i < count; ++i) {
    size_t o = 6 + i * 14;
    IconEntry e;
    if (cursor) {
      e.width = int(r.u16(o));
      e.height = int(r.u16(o + 2)) / 2;  // stored with the mask's doubled height
      e.depth = int(r.u16(o + 4) * r.u16(o + 6));
    } else {
      // A single byte cannot hold 256, so 0 stands for it.
      e.width = bytes[o] ? bytes[o] : 256;
      e.height = bytes[o + 1] ? bytes[o + 1] : 256;
      uint32_t colour_count = bytes[o + 2];
      e.depth = int(r.u16(o + 4) * r.u16(o + 6));
      // Without a usable planes-times-bits product the depth is derived from the colour count: 2
      // gives 1 bit, 16 gives 4, and other counts give 8.
      if (e.depth == 0) e.depth = colour_count == 2 ? 1 : colour_count == 16 ? 4 : 8;
    }
    e.bytes = r.u32(o + 8);
    e.id = uint16_t(r.u16(o + 12));
    entries.push_back(e);
  }
  return Parsed<Result>{std::move(entries), {}};
}

// Settles on a size in up to three passes, then on a depth within that size. With 16, 32 and 48
// pixel squares, a request for 24x24 takes 32, and one for 64x64 takes 48. Larger and smaller are
// ranked by area.
size_t choose_icon(const std::vector<IconEntry>& entries, int cx, int cy, int screen_bits) {
  // The size first.
  auto area = [](const IconEntry& e) { return int64_t{e.width} * e.height; };
  int best = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].width == cx && entries[i].height == cy) best = int(i);
  if (best < 0)
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].width >= cx && entries[i].height >= cy && (best < 0 || area(entries[i]) < area(entries[size_t(best)])))
        best = int(i);
  if (best < 0)
    for (size_t i = 0; i < entries.size(); ++i)
      if (best < 0 || area(entries[i]) > area(entries[size_t(best)])) best = int(i);
  int w = entries[size_t(best)].width, h = entries[size_t(best)].height;
  // Then the depth among the images of that size.
  int chosen = -1;
  // The entry that set the size matches it too, so chosen is always set by the end. For depths 4,
  // 8 and 32 on a 16-bit screen, 8 replaces 4 and 32 is passed over; equal depths keep the earlier
  // entry.
  for (size_t i = 0; i < entries.size(); ++i) {
    const IconEntry& e = entries[i];
    if (e.width != w || e.height != h) continue;
    if (chosen < 0) {
      chosen = int(i);
      continue;
    }
    const IconEntry& c = entries[size_t(chosen)];
    bool e_fits = e.depth <= screen_bits, c_fits = c.depth <= screen_bits;
    if ((e_fits && !c_fits) || (e_fits == c_fits && (e_fits ? e.depth > c.depth : e.depth < c.depth))) chosen = int(i);
  }
  return size_t(chosen);
}

// Samples the source at the centre of each target pixel, in integers. Shrinking 4 columns to 2
// reads columns 1 and 3; growing 2 to 4 reads 0, 0, 1, 1. The index stays below the source size
// because 2x + 1 is less than twice the width. A zero width or height gives no pixels and never
// reaches the division by it.
Image scale_image(const Image& src, int width, int height) {
  Image out;
  out.width = width, out.height = height, out.bit_count = src.bit_count, out.palette = src.palette;
  out.has_alpha = src.has_alpha;
  out.pixels.resize(size_t(width) * size_t(height));
  if (!src.mask.empty()) out.mask.resize(out.pixels.size());
  for (int y = 0; y < height; ++y) {
    size_t sy = size_t((2 * int64_t{y} + 1) * src.height / (2 * int64_t{height}));
    for (int x = 0; x < width; ++x) {
      size_t sx = size_t((2 * int64_t{x} + 1) * src.width / (2 * int64_t{width}));
      size_t from = sy * size_t(src.width) + sx, to = size_t(y) * size_t(width) + size_t(x);
      out.pixels[to] = src.pixels[from];
      if (!src.mask.empty()) out.mask[to] = src.mask[from];
    }
  }
  return out;
}

}  // namespace ce::gdi
