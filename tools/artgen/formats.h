// Encoders of the Windows picture files: .bmp (bottom-up, uncompressed) and .ico.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "image.h"

namespace artgen {

// 8 bits a pixel with a 256-entry palette.
std::vector<std::uint8_t> encode_bmp(const IndexedImage& image);
// 24 bits a pixel; alpha is ignored (bitmaps are opaque).
std::vector<std::uint8_t> encode_bmp(const RgbaImage& image);
// 32 bits a pixel, B, G, R and straight alpha, for pictures laid over others.
std::vector<std::uint8_t> encode_bmp_with_alpha(const RgbaImage& image);

// One image of an icon: a palette image (8 bits, transparency in the AND mask) or a true-colour
// image (32 bits with alpha; its AND mask marks the fully transparent pixels).
using IconImage = std::variant<IndexedImage, RgbaImage>;
std::vector<std::uint8_t> encode_ico(const std::vector<IconImage>& images);

}  // namespace artgen
