/*
 * Paints a horizontal bar as full-height zones side by side, each ending where the next one
 * starts.
 */
#include <stdexcept>

#include "paints.h"
#include "pictures.h"

namespace artgen {

Canvas draw_bar(int width, int height, const std::vector<Zone>& zones) {
    if (zones.empty() || zones.front().first_column != 0) throw std::invalid_argument("bar zones must start at column 0");
    Canvas canvas(width, height);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const double x0 = zones[i].first_column;
        // The last zone runs to the bar's width, so one that starts at or past the width fails the
        // check below.
        const double x1 = i + 1 < zones.size() ? zones[i + 1].first_column : width;
        if (x1 <= x0) throw std::invalid_argument("bar zones must grow from left to right");
        canvas.fill(rect(x0, 0, x1, height), glossy(zones[i].colour, 0, height));
    }
    return canvas;
}

}  // namespace artgen
