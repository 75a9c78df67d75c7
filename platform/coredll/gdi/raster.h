// Rasterising: filling rectangles and shapes, stroking lines with pens, all clipped to a canvas.
// Coordinates are DC coordinates.
#pragma once

#include <windows.h>

#include <functional>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/objects.h"

namespace ce::gdi {

// A brush made ready for drawing: nothing (a null brush), a colour, or a tile anchored at the
// DC's origin.
struct Paint {
  bool none = true;
  uint32_t solid = 0;
  const Brush* tile = nullptr;

  uint32_t at(int x, int y) const;
};
Paint paint_of(const Brush* brush);
inline Paint solid_paint(uint32_t pixel) { return Paint{false, pixel, nullptr}; }

// Fills [r.left, r.right) x [r.top, r.bottom).
void fill_rect(Canvas& c, const RECT& r, const Paint& paint);
// Combines a pattern with what is there (PatBlt's raster operations, which use no source).
void rop_rect(Canvas& c, const RECT& r, const Paint& paint, uint8_t rop);
void plot(Canvas& c, int x, int y, uint32_t pixel);

// Strokes from a to b with the pen, b itself excluded. `dash` carries the position in the dash
// pattern from one segment to the next.
void stroke_line(Canvas& c, const Pen& pen, POINT a, POINT b, int& dash);

// A closed shape inside `box`: inside(x, y, inset) says whether pixel (x, y) lies within the
// shape shrunk by `inset` pixels. The pen draws the outer ring of its width, the brush the rest.
using ShapeTest = std::function<bool(int x, int y, int inset)>;
void draw_shape(Canvas& c, const RECT& box, const ShapeTest& inside, const Pen* pen, const Paint& paint);

// The interior of a polygon (alternate filling: a pixel is inside when a ray from it crosses
// the outline an odd number of times).
void fill_polygon(Canvas& c, const POINT* points, int count, const Paint& paint);

}  // namespace ce::gdi
