// The message-box icons: a red stop disc with a white cross, a blue disc with a white question
// mark, a yellow warning triangle with a dark exclamation mark, and a blue disc with a white
// "i". Each is lit from the top left and has a dark outline, like the other icons.
#include <algorithm>
#include <cmath>

#include "paints.h"
#include "pictures.h"
#include "tones.h"

namespace artgen {

namespace {

constexpr Colour stop_red = rgb(0xD8261E);
constexpr Colour info_blue = rgb(0x2C6FD1);
constexpr Colour warning_yellow = rgb(0xF7C815);
constexpr Colour white = rgb(0xFFFFFF);

Paint lit(Colour base, double s) {
    return gradient({s * 0.2, s * 0.1}, {s * 0.8, s * 0.95}, {{0, lighten(base, 0.45)}, {0.55, base}, {1, darken(base, 0.3)}});
}

// A disc filling the square, with its outline.
void disc(Canvas& c, int s, Colour base) {
    const double r = s / 2.0 - 0.5, line = std::max(1.0, s / 24.0);
    c.fill(ellipse(s / 2.0, s / 2.0, r, r), tones::outline);
    c.fill(ellipse(s / 2.0, s / 2.0, r - line, r - line), lit(base, s));
}

// A chain of round-ended strokes through the points.
Shape stroke(const std::vector<Point>& points, double half_width) {
    Shape shape = capsule(points[0], points[1], half_width);
    for (size_t i = 2; i < points.size(); ++i) shape = unite(shape, capsule(points[i - 1], points[i], half_width));
    return shape;
}

}  // namespace

Canvas draw_alert(int s, Alert kind) {
    Canvas c(s, s);
    const double w = std::max(1.0, s * 0.075);  // half the width of the marks
    switch (kind) {
        case Alert::stop: {
            disc(c, s, stop_red);
            const double a = s * 0.3, b = s * 0.7;
            c.fill(unite(capsule({a, a}, {b, b}, w), capsule({a, b}, {b, a}, w)), white);
            break;
        }
        case Alert::question: {
            disc(c, s, info_blue);
            // The hook: an arc over the top from the left round to the lower right, then the stem.
            std::vector<Point> hook;
            const double cx = s * 0.5, cy = s * 0.38, r = s * 0.14;
            for (int deg = 200; deg <= 400; deg += 20) {
                const double t = deg * M_PI / 180.0;
                hook.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
            }
            hook.push_back({cx, s * 0.6});
            c.fill(stroke(hook, w), white);
            c.fill(ellipse(cx, s * 0.76, w * 1.2, w * 1.2), white);
            break;
        }
        case Alert::warning: {
            const double line = std::max(1.0, s / 24.0);
            const Shape outer = polygon({{s * 0.5, 0.5}, {s - 0.5, s - 1.5}, {0.5, s - 1.5}});
            const Shape inner = polygon({{s * 0.5, 0.5 + 2.2 * line}, {s - 0.5 - 1.8 * line, s - 1.5 - line},
                                         {0.5 + 1.8 * line, s - 1.5 - line}});
            c.fill(outer, tones::outline);
            c.fill(inner, lit(warning_yellow, s));
            c.fill(capsule({s * 0.5, s * 0.36}, {s * 0.5, s * 0.64}, w), tones::outline);
            c.fill(ellipse(s * 0.5, s * 0.79, w * 1.15, w * 1.15), tones::outline);
            break;
        }
        case Alert::information: {
            disc(c, s, info_blue);
            c.fill(ellipse(s * 0.5, s * 0.28, w * 1.25, w * 1.25), white);
            c.fill(capsule({s * 0.5, s * 0.45}, {s * 0.5, s * 0.74}, w), white);
            break;
        }
    }
    return c;
}

}  // namespace artgen
