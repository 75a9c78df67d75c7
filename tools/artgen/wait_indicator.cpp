// The handset's wait indicator: a ring of eight coloured dots. Each frame of the animation has a
// leading dot, full-sized and opaque, followed round the ring by dots that shrink and fade; from
// one frame to the next the lead moves one dot clockwise.
#include <cmath>

#include "pictures.h"

namespace artgen {

namespace {

constexpr int kDots = 8;

// One hue a dot, round the colour wheel.
constexpr Colour kDotColours[kDots] = {rgb(0xE53935), rgb(0xFB8C00), rgb(0xFDD835), rgb(0x43A047),
                                       rgb(0x00ACC1), rgb(0x1E88E5), rgb(0x5E35B1), rgb(0xD81B60)};

}  // namespace

Canvas draw_wait_indicator(int size, int frames) {
    Canvas canvas(size * frames, size);
    const double ring = size * 0.36, dot = size * 0.1;
    for (int f = 0; f < frames; ++f) {
        const double cx = f * size + size / 2.0, cy = size / 2.0;
        for (int i = 0; i < kDots; ++i) {
            // How many steps behind the leading dot this one is.
            const int behind = ((f - i) % kDots + kDots) % kDots;
            const double angle = -M_PI / 2 + i * (2 * M_PI / kDots);
            const double r = dot * (1.0 - 0.08 * behind);
            const Colour c = with_alpha(kDotColours[i], 1.0 - 0.1 * behind);
            canvas.fill(ellipse(cx + ring * std::cos(angle), cy + ring * std::sin(angle), r, r), c);
        }
    }
    return canvas;
}

}  // namespace artgen
