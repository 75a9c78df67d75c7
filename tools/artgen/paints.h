// Paints: solid colours and linear gradients, plus the gloss that bars and segments share.
#pragma once

#include <vector>

#include "canvas.h"
#include "shapes.h"

namespace artgen {

struct Stop {
    double at;  // 0..1 along the gradient
    Colour colour;
};

Paint solid(Colour c);
// Linear gradient from `from` (stop 0) to `to` (stop 1); beyond the ends the end colours hold.
Paint gradient(Point from, Point to, std::vector<Stop> stops);

// The glossy look of a horizontal bar at relative height v (0 top, 1 bottom): a bright band over
// the upper half, the full colour below it, deepening towards the bottom with a faint reflection
// at the bottom edge.
Colour gloss(Colour base, double v);
// Gloss over the rows y0..y1.
Paint glossy(Colour base, double y0, double y1);

}  // namespace artgen
