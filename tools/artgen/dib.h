// Device-independent bitmap pieces shared by the .bmp and .ico writers: the 40-byte info
// header, the palette and the bottom-up pixel rows, each row padded to 4 bytes.
#pragma once

#include <cstdint>

#include "bytes.h"
#include "image.h"

namespace artgen {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteEntries = 256;

constexpr std::uint32_t row_stride(int width, int bits) {
    return ((static_cast<std::uint32_t>(width) * bits + 31) / 32) * 4;
}

// BITMAPINFOHEADER, uncompressed. `height` is the value written (icons store twice the height).
void put_info_header(Bytes& out, int width, int height, int bits, std::uint32_t image_size);
// 256 RGBQUADs; entries beyond the image's palette are black.
void put_palette(Bytes& out, const IndexedImage& image);
void put_rows(Bytes& out, const IndexedImage& image);
void put_rows_bgr(Bytes& out, const RgbaImage& image);   // 24 bits, colour only
void put_rows_bgra(Bytes& out, const RgbaImage& image);  // 32 bits with alpha
// 1-bit mask, bit set where a pixel is transparent.
void put_mask(Bytes& out, int width, int height, const std::vector<bool>& transparent);

}  // namespace artgen
