// Parsers of the stored image formats: packed DIBs (bitmap resources, the images of icons and
// cursors) and icon and cursor groups. Pure functions over bytes: whatever the input, they read
// nothing outside it and either return an image or say what is wrong and where.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ce::gdi {

// A decoded image: top-down rows of 0xAARRGGBB pixels.
struct Image {
  int width = 0;
  int height = 0;
  int bit_count = 0;              // depth as stored
  std::vector<uint32_t> palette;  // 1/4/8-bit images, 0x00RRGGBB
  std::vector<uint32_t> pixels;
  bool has_alpha = false;         // 32 bits with at least one non-zero alpha value
  std::vector<uint8_t> mask;      // icons: 1 where the AND mask keeps the destination
};

template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // why value is empty: what is wrong, at which byte offset
};

// A packed DIB: BITMAPINFOHEADER (or the 12-byte core header, or the 108/124-byte extended
// ones), the colour table, the bits. 1, 4, 8, 16, 24 and 32 bits; BI_RGB or BI_BITFIELDS.
Parsed<Image> parse_dib(std::span<const uint8_t> bytes);

// One image of an icon or cursor: a packed DIB of twice the image's height, holding the colour
// (XOR) bits followed by the 1-bit AND mask.
Parsed<Image> parse_icon_image(std::span<const uint8_t> bytes);

// One entry of an RT_GROUP_ICON or RT_GROUP_CURSOR directory.
struct IconEntry {
  int width = 0;
  int height = 0;
  int depth = 0;  // bits per pixel
  uint32_t bytes = 0;
  uint16_t id = 0;  // the RT_ICON / RT_CURSOR resource
};

Parsed<std::vector<IconEntry>> parse_icon_group(std::span<const uint8_t> bytes, bool cursor);

// The entry that best fits cx x cy on a screen of screen_bits: the exact size if there is one,
// else the nearest larger, else the nearest smaller; of that size, the deepest image the screen
// can show (or the shallowest when all are deeper). Entries must not be empty.
size_t choose_icon(const std::vector<IconEntry>& entries, int cx, int cy, int screen_bits);

// Nearest-pixel scaling of an image (colour, alpha and mask).
Image scale_image(const Image& image, int width, int height);

}  // namespace ce::gdi
