// The rotation icons: a pocket computer with a light-blue screen, a round button below the
// screen and a stylus at its side. The picture is laid out upright and turned as a whole; the
// light keeps coming from the top left whichever way the device lies.
#include <algorithm>
#include <cmath>

#include "paints.h"
#include "pictures.h"
#include "tones.h"

namespace artgen {

namespace {

// Light from the top left across the whole icon.
Paint lit(double s, Colour base, double highlight, double shade) {
    return gradient({0, 0}, {s, s}, {{0, lighten(base, highlight)}, {1, darken(base, shade)}});
}

struct Corners {
    double x0, y0, x1, y1;
};

// Where an upright rectangle ends up once the picture is turned.
Corners turned_box(double x0, double y0, double x1, double y1, Turn turn, double s) {
    switch (turn) {
    case Turn::left:
        return {y0, s - x1, y1, s - x0};
    case Turn::right:
        return {s - y1, x0, s - y0, x1};
    case Turn::none:
        break;
    }
    return {x0, y0, x1, y1};
}

}  // namespace

Canvas draw_handheld(int s, Turn turn) {
    Canvas c(s, s);
    const auto shape = [&](Shape sh) { return turned(std::move(sh), turn, s); };

    const int line = std::max(1, round_to_int(s / 24.0));
    const int x0 = round_to_int(s * 0.09), x1 = x0 + round_to_int(s * 0.6);
    const int y0 = round_to_int(s * 0.02), y1 = s - y0;
    const double radius = std::max(1.5, s * 0.12);

    const int margin = line + std::max(1, round_to_int(s / 16.0));
    const int sx0 = x0 + margin, sx1 = x1 - margin;
    const int sy0 = y0 + margin + (s >= 32 ? round_to_int(s / 16.0) : 0);
    const int sy1 = sy0 + round_to_int((sx1 - sx0) * 1.33);

    // Body and screen.
    c.fill(shape(round_rect(x0, y0, x1, y1, radius)), tones::outline);
    c.fill(shape(round_rect(x0 + line, y0 + line, x1 - line, y1 - line, radius - line)),
           lit(s, rgb(0xAEB7C0), 0.5, 0.3));
    if (s >= 24) c.fill(shape(rect(sx0 - line, sy0 - line, sx1 + line, sy1 + line)), darken(tones::outline, 0.2));
    c.fill(shape(rect(sx0, sy0, sx1, sy1)), lit(s, tones::screen_blue, 0.3, 0.2));
    if (s >= 24) {
        // Glare across the screen's corner nearest the light, wherever the screen now lies.
        const auto [gx0, gy0, gx1, gy1] = turned_box(sx0, sy0, sx1, sy1, turn, s);
        const double w = gx1 - gx0, h = gy1 - gy0;
        c.fill(polygon({{gx0, gy0 + h * 0.45}, {gx0, gy0}, {gx0 + w * 0.75, gy0}}), with_alpha(rgb(0xFFFFFF), 0.35));
    }

    // Round button between the screen and the bottom edge.
    const double bcx = (x0 + x1) / 2.0, bcy = (sy1 + y1 - line) / 2.0;
    const double br = std::max(1.5, (y1 - line - sy1) * 0.32);
    c.fill(shape(ellipse(bcx, bcy, br, br)), darken(tones::outline, 0.1));
    if (br > 2) c.fill(shape(ellipse(bcx, bcy, br - line, br - line)), lit(s, tones::metal, 0.4, 0.2));

    // Stylus standing beside the body: dark shaft, metal cap at the top, pointed tip below.
    const int pen = std::max(1, round_to_int(s * 0.07));
    const double px0 = std::round(x1 + (s - x1 - pen) / 2.0), px1 = px0 + pen;
    const double top = std::round(s * 0.08), tip = std::round(s * 0.94), cone = std::max(2.0, std::round(s * 0.1));
    c.fill(shape(rect(px0, top, px1, tip - cone)), rgb(0x343B44));
    if (pen > 1)
        c.fill(shape(polygon({{px0, tip - cone}, {px1, tip - cone}, {(px0 + px1) / 2, tip}})), rgb(0x59626C));
    else
        c.fill(shape(rect(px0, tip - cone, px1, tip - 1)), rgb(0x6A737D));
    c.fill(shape(rect(px0, top, px1, top + std::max(1.0, std::round(s * 0.1)))), lit(s, tones::metal, 0.2, 0.1));
    return c;
}

}  // namespace artgen
