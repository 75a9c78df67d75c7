// Finished 8-bit images, ready to be written: true colour with alpha, and palette images.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace artgen {

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    auto operator<=>(const Rgb8&) const = default;
};

// Straight (not premultiplied) alpha, rows top-down.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 4>> pixels;  // r, g, b, a
};

// Up to 256 palette entries; transparent pixels use entry 0, which is black.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<Rgb8> palette;
    std::vector<std::uint8_t> indices;  // rows top-down
    std::vector<bool> transparent;
};

// Rounds the canvas to 8 bits a channel. Fully transparent pixels become 0, 0, 0, 0.
RgbaImage to_rgba(const Canvas& canvas);

// Pixels covered at least half become opaque, blended over white by their coverage (the
// handset's windows and the Today screen are white); the others become transparent. The palette
// holds the exact colours when there are at most 255, else a median-cut reduction.
IndexedImage to_indexed(const Canvas& canvas);

}  // namespace artgen
