// .ico: ICONDIR, one ICONDIRENTRY per image, then per image a DIB of double height (colour
// rows followed by the 1-bit AND mask).
#include <stdexcept>

#include "dib.h"
#include "formats.h"

namespace artgen {

namespace {

constexpr std::uint32_t kDirSize = 6;
constexpr std::uint32_t kEntrySize = 16;

struct Encoded {
    int width, height, bits;
    std::vector<std::uint8_t> dib;
};

Encoded encode(const IndexedImage& image) {
    // Counts the colour rows and the mask rows: a 16 x 16 image gives (16 + 4) * 16 = 320 bytes.
    const std::uint32_t size = (row_stride(image.width, 8) + row_stride(image.width, 1)) * image.height;
    Bytes dib;
    // The doubled height covers the colour rows and the mask together; the directory entry keeps
    // the real height.
    put_info_header(dib, image.width, 2 * image.height, 8, size);
    put_palette(dib, image);
    put_rows(dib, image);
    put_mask(dib, image.width, image.height, image.transparent);
    return {image.width, image.height, 8, dib.take()};
}

Encoded encode(const RgbaImage& image) {
    const std::uint32_t size = (row_stride(image.width, 32) + row_stride(image.width, 1)) * image.height;
    std::vector<bool> transparent;
    // Only alpha 0 sets the mask bit; partly transparent pixels rely on their alpha byte.
    for (const auto& p : image.pixels) transparent.push_back(p[3] == 0);
    Bytes dib;
    put_info_header(dib, image.width, 2 * image.height, 32, size);
    put_rows_bgra(dib, image);
    put_mask(dib, image.width, image.height, transparent);
    return {image.width, image.height, 32, dib.take()};
}

}  // namespace

std::vector<std::uint8_t> encode_ico(const std::vector<IconImage>& images) {
    if (images.empty()) throw std::invalid_argument("an icon needs at least one image");
    std::vector<Encoded> parts;
    // The visitor picks the encode overload from the image type held, so one icon may mix both
    // kinds.
    for (const IconImage& image : images) parts.push_back(std::visit([](const auto& i) { return encode(i); }, image));

    Bytes out;
    out.u16(0);  // reserved
    out.u16(1);  // type: icon
    out.u16(static_cast<std::uint32_t>(parts.size()));
    // Image data starts after the whole directory: with two images, 6 + 2 * 16 = 38.
    std::uint32_t offset = kDirSize + kEntrySize * static_cast<std::uint32_t>(parts.size());
    for (const Encoded& p : parts) {
        if (p.width > 256 || p.height > 256) throw std::invalid_argument("icon images are at most 256 pixels");
        // The size field is a single byte, so 256 is written as 0.
        out.u8(p.width == 256 ? 0 : p.width);
        out.u8(p.height == 256 ? 0 : p.height);
        out.u8(0);  // colour count: 0 for 256 colours and more
        out.u8(0);  // reserved
        out.u16(1);  // planes
        out.u16(static_cast<std::uint32_t>(p.bits));
        out.u32(static_cast<std::uint32_t>(p.dib.size()));
        out.u32(offset);
        // Each entry points just past the previous image, so the images must be appended below in
        // this same order with nothing between them.
        offset += static_cast<std::uint32_t>(p.dib.size());
    }
    for (const Encoded& p : parts) out.append(p.dib);
    return out.take();
}

}  // namespace artgen
