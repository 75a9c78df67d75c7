// .bmp: BITMAPFILEHEADER, BITMAPINFOHEADER, palette (8 bits only), pixel rows.
#include "dib.h"
#include "formats.h"

namespace artgen {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;

// The dib must begin with its info header. bits_offset counts from the start of the dib, so the
// file header's 14 bytes are added to give an offset from the start of the file.
std::vector<std::uint8_t> with_file_header(Bytes&& dib, std::uint32_t bits_offset) {
    Bytes out;
    out.u8('B'), out.u8('M');
    out.u32(kFileHeaderSize + static_cast<std::uint32_t>(dib.size()));
    out.u16(0), out.u16(0);
    out.u32(kFileHeaderSize + bits_offset);
    out.append(dib.data());
    return out.take();
}

}  // namespace

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image) {
    Bytes dib;
    put_info_header(dib, image.width, image.height, 8, row_stride(image.width, 8) * image.height);
    put_palette(dib, image);
    // Taken after the palette and before the rows, since the size at this moment is where the
    // pixels begin: 40 + 256 * 4 = 1064, written as 1078.
    const std::uint32_t bits_offset = static_cast<std::uint32_t>(dib.size());
    put_rows(dib, image);
    return with_file_header(std::move(dib), bits_offset);
}

std::vector<std::uint8_t> encode_bmp(const RgbaImage& image) {
    Bytes dib;
    put_info_header(dib, image.width, image.height, 24, row_stride(image.width, 24) * image.height);
    // With no palette the pixels follow the info header directly: 40 here, 54 in the file.
    const std::uint32_t bits_offset = static_cast<std::uint32_t>(dib.size());
    put_rows_bgr(dib, image);
    return with_file_header(std::move(dib), bits_offset);
}

std::vector<std::uint8_t> encode_bmp_with_alpha(const RgbaImage& image) {
    Bytes dib;
    put_info_header(dib, image.width, image.height, 32, row_stride(image.width, 32) * image.height);
    const std::uint32_t bits_offset = static_cast<std::uint32_t>(dib.size());
    put_rows_bgra(dib, image);
    return with_file_header(std::move(dib), bits_offset);
}

}  // namespace artgen
