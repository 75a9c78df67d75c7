/*
 * Computes where the device's picture sits in the window, and maps window points back to device
 * pixels by undoing that offset and scale.
 */
#include "zoom.h"

#include <algorithm>
#include <cmath>

namespace ce::frontend {

void Placement::to_device(int wx, int wy, int& dx, int& dy) const {
  // At scale 2, a point one pixel left of the picture gives -0.5, which floor makes -1; a plain
  // cast would give 0, a pixel inside.
  dx = int(std::floor((wx - x) / scale));
  dy = int(std::floor((wy - y) / scale));
}

Placement place(Zoom zoom, int w, int h, int area_w, int area_h) {
  Placement p;
  if (w <= 0 || h <= 0) return p;
  if (zoom == Zoom::Fit) {
    // 240 x 320 in 800 x 700 gives min(3.33, 2.19), so the scale is 2.
    double fit = std::min(double(area_w) / w, double(area_h) / h);
    p.scale = fit >= 1 ? std::floor(fit) : std::max(fit, 0.05);  // whole factors where there is room
  } else {
    p.scale = zoom == Zoom::Two ? 2 : 1;
  }
  p.width = int(std::lround(w * p.scale)), p.height = int(std::lround(h * p.scale));
  p.x = std::max(0, (area_w - p.width) / 2), p.y = std::max(0, (area_h - p.height) / 2);
  return p;
}

}  // namespace ce::frontend
