/*
 * Makes closures that map a position to a colour: a constant, a gradient along a line, and a gloss
 * that depends on height alone. Each keeps its own copies of its parameters, so the caller's
 * arguments need not live on.
 */
#include "paints.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace artgen {

Paint solid(Colour c) {
    return [c](double, double) { return c; };
}

Paint gradient(Point from, Point to, std::vector<Stop> stops) {
    // The closure reads the first and last stop unchecked, so an empty list is refused here.
    if (stops.empty()) throw std::invalid_argument("gradient needs at least one stop");
    return [from, to, stops = std::move(stops)](double x, double y) {
        const double vx = to.x - from.x, vy = to.y - from.y;
        const double len2 = vx * vx + vy * vy;
        // Projects the point onto the line from `from` to `to`: with ends (0,0) and (10,0), x = 5
        // gives 0.5 at whatever y. Coincident ends give 0 instead of a division by zero.
        const double t = len2 > 0 ? ((x - from.x) * vx + (y - from.y) * vy) / len2 : 0.0;
        if (t <= stops.front().at) return stops.front().colour;
        // Stops must be in ascending order. Reaching stop i means t lies above stop i - 1, so the
        // divisor below is positive even where two stops share a position.
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].at) {
                const Stop& a = stops[i - 1];
                const Stop& b = stops[i];
                return mix(a.colour, b.colour, (t - a.at) / (b.at - a.at));
            }
        }
        return stops.back().colour;
    };
}

Colour gloss(Colour base, double v) {
    v = std::clamp(v, 0.0, 1.0);
    if (v < 0.5) return lighten(base, 0.5 - 0.64 * v);       // 0.5 at the top edge, 0.18 at mid-height
    // The step from 0.18 lightened to undarkened at 0.5 is the gloss's hard edge; at 0.85 both
    // formulas give 0.22, so that joint is smooth.
    if (v < 0.85) return darken(base, 0.22 * (v - 0.5) / 0.35);  // full colour, deepening
    return darken(base, 0.22 - 0.6 * (v - 0.85));             // a little light thrown back at the bottom
}

Paint glossy(Colour base, double y0, double y1) {
    // Rows outside y0..y1 take the look of the nearer edge, since gloss clamps its height.
    return [=](double, double y) { return gloss(base, (y - y0) / (y1 - y0)); };
}

}  // namespace artgen
