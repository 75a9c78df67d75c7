// Shape primitives and their combinations. Coordinates are in pixels of the canvas.
#pragma once

#include <cmath>
#include <vector>

#include "canvas.h"

namespace artgen {

// Nearest whole pixel, for laying edges on the pixel grid.
inline int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

struct Point {
    double x = 0, y = 0;
};

Shape rect(double x0, double y0, double x1, double y1);
// A rectangle whose corners are rounded with radius r (clamped to half the shorter side).
Shape round_rect(double x0, double y0, double x1, double y1, double r);
Shape ellipse(double cx, double cy, double rx, double ry);
// A segment of the given half width with round ends.
Shape capsule(Point a, Point b, double radius);
// A closed polygon, even-odd rule.
Shape polygon(std::vector<Point> points);

Shape unite(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

// A quarter turn of a picture drawn upright in a square of the given size.
enum class Turn { none, left, right };  // left: counter-clockwise, the top goes to the left
Shape turned(Shape shape, Turn turn, double size);

}  // namespace artgen
