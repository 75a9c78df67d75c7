// The colours shared by several pictures, so the bars and the battery icons agree.
#pragma once

#include "colour.h"

namespace artgen::tones {

inline constexpr Colour red = rgb(0xE0302A);
inline constexpr Colour amber = rgb(0xF5A000);
inline constexpr Colour green = rgb(0x34A83A);
inline constexpr Colour plug_blue = rgb(0x1F6FD8);
inline constexpr Colour outline = rgb(0x2D343C);
inline constexpr Colour metal = rgb(0xB9C1C9);
inline constexpr Colour glass = rgb(0xE3E8EC);
inline constexpr Colour screen_blue = rgb(0x8CCDF5);

}  // namespace artgen::tones
