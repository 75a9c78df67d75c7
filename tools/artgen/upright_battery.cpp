// The program icon: a battery cell standing upright, seen as a cylinder (lit from the left),
// with a metallic cap and terminal on top and red charge filling its lower part.
#include <algorithm>
#include <cmath>

#include "paints.h"
#include "pictures.h"
#include "tones.h"

namespace artgen {

namespace {

// Shading across a cylinder from x0 to x1: dark rim, highlight left of centre, darker right.
Paint cylinder(double x0, double x1, Colour base) {
    return gradient({x0, 0}, {x1, 0},
                    {{0, darken(base, 0.3)}, {0.28, lighten(base, 0.55)}, {0.5, base}, {1, darken(base, 0.4)}});
}

}  // namespace

Canvas draw_upright_battery(int s) {
    Canvas c(s, s);
    const int line = std::max(1, round_to_int(s / 32.0));
    const int width = 2 * round_to_int(s * 0.29);
    const int x0 = (s - width) / 2, x1 = x0 + width;

    const int nub_w = 2 * round_to_int(width * 0.2);
    const int nub_h = std::max(2, round_to_int(s * 0.09));
    const int nub_y = round_to_int(s * 0.02);
    const int top = nub_y + nub_h - line;  // the nub's rim overlaps the cap's
    const int bottom = s - round_to_int(s * 0.03);
    const int cap_h = std::max(2, round_to_int(s * 0.12));
    const double radius = std::max(1.5, s * 0.09);

    // Terminal nub.
    const int nx0 = (s - nub_w) / 2;
    c.fill(round_rect(nx0, nub_y, nx0 + nub_w, top + line, s <= 16 ? 0.5 : line * 1.5), tones::outline);
    c.fill(rect(nx0 + line, nub_y + line, nx0 + nub_w - line, top + line), cylinder(nx0, nx0 + nub_w, tones::metal));

    // Case outline, then the inside: metal cap, empty glass, red charge.
    c.fill(round_rect(x0, top, x1, bottom, radius), tones::outline);
    const double ix0 = x0 + line, ix1 = x1 - line, iy0 = top + line, iy1 = bottom - line;
    const Shape inside = round_rect(ix0, iy0, ix1, iy1, std::max(0.5, radius - line));
    const double cap_end = iy0 + cap_h;
    const double level = iy1 - std::round((iy1 - cap_end) * 0.45);
    c.fill(intersect(inside, rect(ix0, iy0, ix1, cap_end)), cylinder(ix0, ix1, tones::metal));
    c.fill(intersect(inside, rect(ix0, cap_end, ix1, level)), cylinder(ix0, ix1, tones::glass));
    c.fill(intersect(inside, rect(ix0, level, ix1, iy1)), cylinder(ix0, ix1, tones::red));
    // Seam under the cap, and the bright edge of the charge surface on the larger sizes.
    c.fill(rect(ix0, cap_end, ix1, cap_end + line), tones::outline);
    if (s >= 32) c.fill(intersect(inside, rect(ix0, level, ix1, level + line)), lighten(tones::red, 0.35));
    return c;
}

}  // namespace artgen
