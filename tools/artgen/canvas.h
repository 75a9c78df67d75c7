// A floating-point RGBA canvas with anti-aliased filling of shapes.
#pragma once

#include <functional>
#include <vector>

#include "colour.h"

namespace artgen {

// A region of the plane given by its inside test. Pixel (i, j) covers [i, i+1) x [j, j+1).
using Shape = std::function<bool(double x, double y)>;
// The colour to lay at a point (evaluated at pixel centres).
using Paint = std::function<Colour(double x, double y)>;

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Composites paint over the canvas where the shape is, weighted by the shape's coverage of
    // each pixel (8 x 8 samples per pixel).
    void fill(const Shape& shape, const Paint& paint);
    void fill(const Shape& shape, Colour colour);

    // Straight-alpha colour of a pixel.
    Colour pixel(int x, int y) const;

private:
    struct Premultiplied {
        double r = 0, g = 0, b = 0, a = 0;
    };
    int width_;
    int height_;
    std::vector<Premultiplied> pixels_;
};

}  // namespace artgen
