/*
 * Rasterises shapes by testing sample points in each pixel and laying the paint over what is
 * already there, so later fills cover earlier ones. Pixels are held premultiplied while fills
 * accumulate, and are turned back to straight alpha only when read.
 */
#include "canvas.h"

#include <stdexcept>

namespace artgen {

namespace {
constexpr int kSamples = 8;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("canvas size must be positive");
    pixels_.resize(static_cast<std::size_t>(width) * height);
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
            // The paint is not evaluated for pixels the shape misses.
            if (hits == 0) continue;
            const Colour c = paint(x + 0.5, y + 0.5);
            // Coverage scales the paint's own alpha: 32 hits of 64 with an opaque paint give 0.5.
            const double alpha = c.a * hits / (kSamples * kSamples);
            Premultiplied& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
            d.r = c.r * alpha + d.r * (1 - alpha);
            d.g = c.g * alpha + d.g * (1 - alpha);
            d.b = c.b * alpha + d.b * (1 - alpha);
            d.a = alpha + d.a * (1 - alpha);
        }
    }
}

void Canvas::fill(const Shape& shape, Colour colour) {
    fill(shape, [colour](double, double) { return colour; });
}

Colour Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside canvas");
    const Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // An untouched pixel has alpha 0, and dividing by it below would be undefined.
    if (p.a <= 0) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

}  // namespace artgen
