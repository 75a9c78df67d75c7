/*
 * Turns rectangles, lines, shapes and polygons into pixel writes on a canvas. paint_of reduces a
 * brush to a Paint, which the filling functions then ask for the colour at a position. Rectangles
 * and shapes are first cut against the clip rectangles, while lines and polygons test visibility
 * pixel by pixel.
 */
#include "coredll/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "coredll/gdi/rop.h"

namespace ce::gdi {

uint32_t Paint::at(int x, int y) const {
  if (!tile) return solid;
  int w = tile->pattern_width, h = tile->pattern_height;
  // The % operator keeps the sign of x, so the second step brings negative coordinates into the
  // tile: x = -3 with w = 8 gives -3, then 5.
  int tx = ((x % w) + w) % w, ty = ((y % h) + h) % h;
  return tile->pattern[size_t(ty) * size_t(w) + size_t(tx)];
}

// A missing brush paints nothing, like a null one. A tiled Paint only points at the brush, so the
// brush must outlive it.
Paint paint_of(const Brush* brush) {
  if (!brush || brush->null()) return Paint{};
  if (!brush->pattern.empty()) return Paint{false, 0, brush};
  return solid_paint(to_pixel(brush->logbrush.lbColor));
}

void fill_rect(Canvas& c, const RECT& r, const Paint& paint) {
  if (paint.none) return;
  for (const RECT& clip : c.clip) {
    RECT a = rect_intersect(r, clip);
    if (rect_empty(a)) continue;
    size_t n = size_t(a.right - a.left);
    const uint32_t* first = &c.at(a.left, a.top);
    for (int y = a.top; y < a.bottom; ++y) {
      uint32_t* row = &c.at(a.left, y);
      if (paint.tile) {
        for (int x = a.left; x < a.right; ++x) row[x - a.left] = paint.at(x, y);
      } else if (y == a.top) {
        std::fill(row, row + n, paint.solid);
      } else {
        std::memcpy(row, first, n * sizeof(uint32_t));  // every row of a solid fill is the first
      }
    }
  }
}

void rop_rect(Canvas& c, const RECT& r, const Paint& paint, uint8_t rop) {
  // The result depends on the old pixel, so the clip rectangles must not overlap: a pixel visited
  // twice under 0x55 (invert) would return to its old value.
  for (const RECT& clip : c.clip) {
    RECT a = rect_intersect(r, clip);
    if (rect_empty(a)) continue;
    for (int y = a.top; y < a.bottom; ++y) {
      uint32_t* row = &c.at(a.left, y);
      for (int x = a.left; x < a.right; ++x) {
        uint32_t& d = row[x - a.left];
        // A null brush counts as pattern 0, so operations that ignore the pattern still work.
        d = apply_rop(rop, paint.none ? 0 : paint.at(x, y), 0, d);
      }
    }
  }
}

void plot(Canvas& c, int x, int y, uint32_t pixel) {
  if (c.visible(x, y)) c.at(x, y) = pixel;
}

namespace {

// The pixels a round pen of width w covers around a point, as offsets.
std::vector<POINT> pen_tip(int w) {
  std::vector<POINT> tip;
  // The extra 0.25 rounds the tip out slightly. For w = 5 the centre is 2 and radius2 is 6.5:
  // offset (2, 1) gives 5 and stays, corner (2, 2) gives 8 and is dropped.
  double centre = (w - 1) / 2.0, radius2 = (w / 2.0) * (w / 2.0) + 0.25;
  for (int j = 0; j < w; ++j)
    for (int i = 0; i < w; ++i)
      if ((i - centre) * (i - centre) + (j - centre) * (j - centre) <= radius2) tip.push_back(POINT{i - w / 2, j - w / 2});
  return tip;
}

bool dash_on(int style, int position) {
  switch (style) {
    case PS_DASH: return position % 24 < 18;
    case PS_DOT: return position % 6 < 3;
    default: return true;
  }
}

}  // namespace

void stroke_line(Canvas& c, const Pen& pen, POINT a, POINT b, int& dash) {
  if (pen.null()) return;
  uint32_t pixel = to_pixel(pen.logpen.lopnColor);
  int w = pen.width();
  // Dashes and dots are drawn by thin pens only.
  int style = w > 1 ? PS_SOLID : int(pen.logpen.lopnStyle);
  std::vector<POINT> tip = w > 1 ? pen_tip(w) : std::vector<POINT>{POINT{0, 0}};
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  // Bresenham's error term, with dy kept negative so one loop serves every direction. From (0,0)
  // to (3,1), err starts at 2 and the steps plot (0,0), (1,0) and (2,1). The loop stops on
  // reaching b, so a line with equal ends draws nothing.
  int err = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    // The position advances through gaps too, so a following segment continues the pattern.
    if (dash_on(style, dash++))
      for (const POINT& t : tip) plot(c, x + t.x, y + t.y, pixel);
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

void draw_shape(Canvas& c, const RECT& box, const ShapeTest& inside, const Pen* pen, const Paint& paint) {
  bool outline = pen && !pen->null();
  int w = outline ? pen->width() : 0;
  uint32_t pen_pixel = outline ? to_pixel(pen->logpen.lopnColor) : 0;
  for (const RECT& clip : c.clip) {
    RECT a = rect_intersect(box, clip);
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) {
        if (!inside(x, y, 0)) continue;
        // Pixels inside the shape but outside its version shrunk by w form the outline.
        if (outline && !inside(x, y, w)) c.at(x, y) = pen_pixel;
        else if (!paint.none) c.at(x, y) = paint.at(x, y);
      }
  }
}

void fill_polygon(Canvas& c, const POINT* points, int count, const Paint& paint) {
  if (paint.none || count < 3) return;
  LONG top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
  std::vector<double> xs;
  for (LONG y = top; y < bottom; ++y) {
    // Scanlines run through pixel centres, which integer vertices never touch. Horizontal edges
    // therefore always fail the crossing test below, and the division by q.y - p.y cannot be by
    // zero.
    double cy = y + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      POINT p = points[i], q = points[(i + 1) % count];
      if ((p.y <= cy) == (q.y <= cy)) continue;
      xs.push_back(p.x + (cy - p.y) * double(q.x - p.x) / double(q.y - p.y));
    }
    std::sort(xs.begin(), xs.end());
    // A closed outline gives an even number of crossings, taken in pairs. Crossings at 2.0 and 5.0
    // fill x = 2, 3 and 4.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Pixels whose centres lie between the two crossings.
      int x0 = int(std::ceil(xs[k] - 0.5)), x1 = int(std::ceil(xs[k + 1] - 0.5));
      for (int x = x0; x < x1; ++x)
        if (c.visible(x, int(y))) c.at(x, int(y)) = paint.at(x, int(y));
    }
  }
}

}  // namespace ce::gdi
