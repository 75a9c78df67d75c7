/*
 * Appends the parts of a bitmap to a byte buffer; the caller puts them in file order: info header,
 * palette if the image is indexed, pixel rows, then the mask for icons. Images are stored
 * top-down, so the row writers walk y from the last row to the first.
 */
#include "dib.h"

#include <stdexcept>

namespace artgen {

void put_info_header(Bytes& out, int width, int height, int bits, std::uint32_t image_size) {
    out.u32(kInfoHeaderSize);
    out.i32(width);
    // A positive height tells readers that the rows run bottom-up, as the row writers emit them.
    out.i32(height);
    out.u16(1);  // planes
    out.u16(static_cast<std::uint32_t>(bits));
    out.u32(0);  // BI_RGB
    out.u32(image_size);
    out.i32(0);  // horizontal resolution: unspecified
    out.i32(0);  // vertical resolution: unspecified
    out.u32(0);  // colours used: all (256 for 8 bits, none for true colour)
    out.u32(0);  // colours important: all
}

void put_palette(Bytes& out, const IndexedImage& image) {
    if (image.palette.size() > kPaletteEntries) throw std::logic_error("palette exceeds 256 entries");
    for (std::uint32_t i = 0; i < kPaletteEntries; ++i) {
        // Short palettes are filled up to 256 entries because the header's zero colour count
        // promises a full table.
        const Rgb8 c = i < image.palette.size() ? image.palette[i] : Rgb8{};
        out.u8(c.b), out.u8(c.g), out.u8(c.r), out.u8(0);
    }
}

void put_rows(Bytes& out, const IndexedImage& image) {
    // Width 10 has a stride of 12, so 2 zero bytes follow each row.
    const std::uint32_t pad = row_stride(image.width, 8) - image.width;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) out.u8(image.indices[static_cast<std::size_t>(y) * image.width + x]);
        out.zeros(pad);
    }
}

void put_rows_bgr(Bytes& out, const RgbaImage& image) {
    // Width 5 takes 15 bytes in a stride of 16, which leaves 1 byte of padding.
    const std::uint32_t pad = row_stride(image.width, 24) - 3u * image.width;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const auto& p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            out.u8(p[2]), out.u8(p[1]), out.u8(p[0]);
        }
        out.zeros(pad);
    }
}

// Four bytes a pixel always end on a 4-byte boundary, so no padding is needed.
void put_rows_bgra(Bytes& out, const RgbaImage& image) {
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const auto& p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            out.u8(p[2]), out.u8(p[1]), out.u8(p[0]), out.u8(p[3]);
        }
    }
}

void put_mask(Bytes& out, int width, int height, const std::vector<bool>& transparent) {
    const std::uint32_t stride = row_stride(width, 1);
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x)
            if (transparent[static_cast<std::size_t>(y) * width + x]) row[x / 8] |= 0x80 >> (x % 8);
        out.append(row);
    }
}

}  // namespace artgen
