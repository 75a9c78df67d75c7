/*
 * Decodes BMP and ICO bytes into top-down RGBA pictures and throws on whatever departs from the
 * narrow layout it expects, so a successful read is itself a check of the file. The two entry
 * points verify their container's fields, then share the info header and pixel routines. One
 * Reader goes through these calls and its position carries over, so header, palette, pixels and
 * icon mask must be read in that order.
 */
#include "picture_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// A cursor confined to a window of the data. It keeps a reference to the bytes and the caller's
// text pointer, so both must outlive it.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& data, std::size_t offset, std::size_t size, const char* what)
        : data_(data), pos_(offset), end_(offset + size), what_(what) {
        // Subtracting instead of adding offset and size avoids a sum that could wrap; the first
        // test keeps the difference from going below zero.
        if (offset > data.size() || size > data.size() - offset) fail("extends past the end of the file");
    }
    std::uint32_t u8() {
        need(1);
        return data_[pos_++];
    }
    std::uint32_t u16() { return u8() | u8() << 8; }
    std::uint32_t u32() { return u16() | u16() << 16; }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    void skip(std::size_t n) { need(n), pos_ += n; }
    std::size_t offset() const { return pos_; }
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(std::string(what_) + " at byte " + std::to_string(pos_) + ": " + why);
    }

private:
    void need(std::size_t n) const {
        // pos_ never passes end_, so the difference cannot wrap.
        if (n > end_ - pos_) fail("truncated");
    }
    const std::vector<std::uint8_t>& data_;
    std::size_t pos_, end_;
    const char* what_;
};

// Bytes in a row, padded to a multiple of four: 161 pixels at 8 bits take 164, and a 48-pixel mask
// row at 1 bit takes 8.
std::uint32_t stride(int width, int bits) { return ((static_cast<std::uint32_t>(width) * bits + 31) / 32) * 4; }

struct Header {
    int width, height, bits;
    std::uint32_t image_size;
};

Header read_info_header(Reader& r, bool icon) {
    if (r.u32() != 40) r.fail("info header is not 40 bytes");
    // Members in a braced list are initialised from left to right, so the width is read before the
    // height.
    Header h{r.i32(), r.i32(), 0, 0};
    if (icon) {
        // An icon's header counts the colour rows and the mask rows together, so the real height
        // is half the field.
        if (h.height % 2) r.fail("icon height is not doubled");
        h.height /= 2;
    }
    // A negative height marks rows stored from the top, which read_pixels does not handle. The
    // upper limit also bounds the memory a damaged header can request.
    if (h.width <= 0 || h.height <= 0 || h.width > 4096 || h.height > 4096) r.fail("bad size (or top-down rows)");
    if (r.u16() != 1) r.fail("planes is not 1");
    h.bits = static_cast<int>(r.u16());
    if (r.u32() != 0) r.fail("compressed");
    h.image_size = r.u32();
    // Passes over the two resolution fields.
    r.skip(8);
    const std::uint32_t used = r.u32();
    r.skip(4);
    // Zero means the full palette for the depth, so an 8-bit image has 256 entries either way, as
    // read_pixels and the size checks assume.
    if (used != 0 && !(h.bits == 8 && used == 256)) r.fail("unexpected colour count");
    return h;
}

// Colour rows (8 bits with palette, 24 or 32 bits) into top-down RGBA, opaque.
Picture read_pixels(Reader& r, const Header& h) {
    Picture p{h.width, h.height, h.bits, {}};
    std::vector<std::array<std::uint8_t, 4>> palette;
    if (h.bits == 8) {
        for (int i = 0; i < 256; ++i) {
            // Colours are stored blue first. The fourth byte of a palette entry is read only to
            // move past it.
            const std::uint8_t b = r.u8(), g = r.u8(), red = r.u8();
            r.u8();
            palette.push_back({red, g, b, 255});
        }
    } else if (h.bits != 24 && h.bits != 32) {
        r.fail("unsupported depth " + std::to_string(h.bits));
    }
    p.rgba.resize(static_cast<std::size_t>(h.width) * h.height);
    const std::uint32_t row = stride(h.width, h.bits);
    // The file's first row is the bottom one, so filling from the last row upwards turns the
    // picture the right way.
    for (int y = h.height - 1; y >= 0; --y) {
        const std::size_t start = r.offset();
        for (int x = 0; x < h.width; ++x) {
            auto& px = p.rgba[static_cast<std::size_t>(y) * h.width + x];
            if (h.bits == 8) {
                px = palette[r.u8()];
            } else {
                const std::uint8_t b = r.u8(), g = r.u8(), red = r.u8();
                // A 32-bit pixel keeps its stored alpha; the other depths come out opaque.
                px = {red, g, b, static_cast<std::uint8_t>(h.bits == 32 ? r.u8() : 255)};
            }
        }
        // Moves over the row's padding, 3 bytes for 161 pixels at 8 bits, so the next row starts
        // in the right place.
        r.skip(row - (r.offset() - start));
    }
    return p;
}

}  // namespace

Picture read_bmp(const std::vector<std::uint8_t>& file) {
    Reader r(file, 0, file.size(), "bitmap");
    if (r.u8() != 'B' || r.u8() != 'M') r.fail("no BM signature");
    if (r.u32() != file.size()) r.fail("file size field disagrees with the file");
    r.skip(4);
    const std::uint32_t bits_offset = r.u32();
    const Header h = read_info_header(r, false);
    const std::size_t palette = h.bits == 8 ? 1024 : 0;
    // The pixels start at byte 54, or at 1078 when the 1024-byte palette comes between.
    if (bits_offset != 14 + 40 + palette) r.fail("pixels do not follow the header");
    if (h.image_size != stride(h.width, h.bits) * h.height) r.fail("image size field is wrong");
    if (file.size() != bits_offset + h.image_size) r.fail("trailing or missing bytes");
    return read_pixels(r, h);
}

std::vector<Picture> read_ico(const std::vector<std::uint8_t>& file) {
    Reader dir(file, 0, file.size(), "icon directory");
    if (dir.u16() != 0 || dir.u16() != 1) dir.fail("not an icon file");
    const std::uint32_t count = dir.u16();
    if (count == 0) dir.fail("no images");
    std::vector<Picture> images;
    // The images start right after the 6-byte header and the 16-byte entries: at byte 54 for three
    // images.
    std::size_t expected_offset = 6 + 16 * count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t w = dir.u8(), h = dir.u8(), colours = dir.u8(), reserved = dir.u8();
        const std::uint32_t planes = dir.u16(), bits = dir.u16(), size = dir.u32(), offset = dir.u32();
        if (colours != 0 || reserved != 0 || planes != 1) dir.fail("bad entry fields");
        if (offset != expected_offset) dir.fail("images are not stored in order, back to back");
        expected_offset += size;

        // The window covers this image alone, so an overrun fails instead of reading into the next
        // image.
        Reader r(file, offset, size, "icon image");
        const Header hd = read_info_header(r, true);
        // The directory stores sizes in one byte, where 0 stands for 256.
        if (static_cast<std::uint32_t>(hd.width) != (w ? w : 256) || static_cast<std::uint32_t>(hd.height) != (h ? h : 256))
            r.fail("entry size disagrees with the bitmap");
        if (static_cast<std::uint32_t>(hd.bits) != bits) r.fail("entry depth disagrees with the bitmap");
        // Colour and mask rows together: 16 x 16 at 8 bits gives (16 + 4) * 16 = 320, and with
        // header and palette the entry has 1384 bytes.
        const std::uint32_t pixels = (stride(hd.width, hd.bits) + stride(hd.width, 1)) * hd.height;
        if (hd.image_size != pixels) r.fail("image size field is wrong");
        if (size != 40 + (hd.bits == 8 ? 1024u : 0u) + pixels) r.fail("entry byte count is wrong");
        Picture p = read_pixels(r, hd);

        const std::uint32_t mask_row = stride(hd.width, 1);
        for (int y = hd.height - 1; y >= 0; --y) {
            const std::size_t start = r.offset();
            std::uint32_t byte = 0;
            for (int x = 0; x < hd.width; ++x) {
                // Mask bits run from the highest down: pixel 10 is bit 5 of the second byte.
                if (x % 8 == 0) byte = r.u8();
                const bool transparent = (byte >> (7 - x % 8)) & 1;
                auto& px = p.rgba[static_cast<std::size_t>(y) * hd.width + x];
                if (hd.bits == 32 && transparent != (px[3] == 0)) r.fail("mask disagrees with the alpha channel");
                // A blitter that only knows the mask ANDs with it and XORs the colour: a
                // transparent pixel must therefore carry black.
                if (transparent && (px[0] | px[1] | px[2])) r.fail("transparent pixel is not black");
                // This is what makes 8-bit images transparent, as their palette colours are all
                // opaque.
                if (transparent) px[3] = 0;
            }
            r.skip(mask_row - (r.offset() - start));
        }
        images.push_back(std::move(p));
    }
    // As the images lie back to back, ending exactly at the file's size leaves no byte unaccounted
    // for.
    if (expected_offset != file.size()) dir.fail("trailing or missing bytes");
    return images;
}

std::vector<std::uint8_t> read_file(const char* path) {
    // Binary mode keeps line-end translation from altering the bytes on platforms that do it.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot open ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
