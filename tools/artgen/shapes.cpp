/*
 * Builds shapes as closures that answer whether a point lies inside. The primitives hold their
 * numbers, while the combinations own their operand shapes and question them for the same point,
 * so a picture becomes a tree of closures. A turn instead moves the point before asking.
 */
#include "shapes.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace artgen {

// The right and bottom edges are excluded, so rectangles that share an edge do not overlap: x = 4
// belongs to 4..8 and not to 0..4.
Shape rect(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape round_rect(double x0, double y0, double x1, double y1, double r) {
    r = std::clamp(r, 0.0, std::min(x1 - x0, y1 - y0) / 2);
    return [=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        // Distance to the rectangle inset by r, which is zero on an axis beside the straight
        // sides. In a 10 x 10 square with r = 3, (1,1) gives 8 <= 9 and is inside, (0.5,0.5) gives
        // 12.5 and is outside.
        const double dx = x - std::clamp(x, x0 + r, x1 - r);
        const double dy = y - std::clamp(y, y0 + r, y1 - r);
        return dx * dx + dy * dy <= r * r;
    };
}

Shape ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1;
    };
}

Shape capsule(Point a, Point b, double radius) {
    return [=](double x, double y) {
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double len2 = vx * vx + vy * vy;
        // Position of the nearest point on the segment. The clamp makes the round ends, and
        // coincident ends leave a disc around a.
        const double t = len2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
        const double dx = x - (a.x + t * vx), dy = y - (a.y + t * vy);
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape polygon(std::vector<Point> points) {
    if (points.size() < 3) throw std::invalid_argument("a polygon needs at least three points");
    return [pts = std::move(points)](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& p = pts[i];
            const Point& q = pts[j];
            // Counts edges crossed to the right of the point. A horizontal edge fails the first
            // test, so the division never has a zero divisor.
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x)
                inside = !inside;
        }
        return inside;
    };
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}

Shape intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}

Shape subtract(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape turned(Shape shape, Turn turn, double size) {
    // Map each canvas point back to the upright picture.
    switch (turn) {
    case Turn::left:
        // With size 16, canvas point (2,8) reads upright point (8,2): the top's middle appears at
        // the left.
        return [shape = std::move(shape), size](double x, double y) { return shape(size - y, x); };
    case Turn::right:
        return [shape = std::move(shape), size](double x, double y) { return shape(y, size - x); };
    case Turn::none:
        break;
    }
    return shape;
}

}  // namespace artgen
