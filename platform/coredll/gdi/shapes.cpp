// Lines and closed figures drawn with the context's pen and brush.
#include <algorithm>
#include <cmath>
#include <vector>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/raster.h"

using namespace ce::gdi;

namespace {

struct Tools {
  Dc* dc = nullptr;
  Pen* pen = nullptr;
  Paint paint;
};

// Resolves a context and its selected pen and brush. A null `dc` means the handle was bad; a null
// `pen` means no outline is drawn. These are raw pointers, so callers keep the lock while using
// them.
Tools tools(HDC hdc) {
  Tools t;
  t.dc = find_as<Dc>(hdc);
  if (!t.dc) return t;
  t.pen = find_as<Pen>(t.dc->state.pen);
  t.paint = paint_of(find_as<Brush>(t.dc->state.brush));
  return t;
}

bool inside_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
  // An inset as large as the radius leaves no interior: a 6 x 6 ellipse with a pen 5 wide gets
  // radius 3 - 5 = -2, so the pen covers the whole figure.
  if (rx <= 0 || ry <= 0) return false;
  double u = (x - cx) / rx, v = (y - cy) / ry;
  return u * u + v * v <= 1.0;
}

BOOL figure(HDC hdc, int left, int top, int right, int bottom, int corner_w, int corner_h, bool ellipse) {
  Tools t = tools(hdc);
  if (!t.dc) return FALSE;
  RECT box = ce::rect_normalized(left, top, right, bottom);
  double l = box.left, tp = box.top, r = box.right, b = box.bottom;
  ShapeTest inside;
  if (ellipse) {
    // Adding 0.5 tests the pixel's centre rather than its top left corner.
    inside = [=](int x, int y, int inset) {
      return inside_ellipse(x + 0.5, y + 0.5, (l + r) / 2, (tp + b) / 2, (r - l) / 2 - inset, (b - tp) / 2 - inset);
    };
  } else {
    // The corner ellipse is capped at the box and halved into radii: a corner width of 100 in a
    // box 40 wide gives rx = 20.
    double rx = std::min(double(std::abs(corner_w)), r - l) / 2, ry = std::min(double(std::abs(corner_h)), b - tp) / 2;
    inside = [=](int x, int y, int inset) {
      double px = x + 0.5, py = y + 0.5;
      if (px < l + inset || px > r - inset || py < tp + inset || py > b - inset) return false;
      if (rx <= 0 || ry <= 0) return true;
      // In a corner square the pixel must also lie within that corner's quarter ellipse.
      double cx = px < l + rx ? l + rx : px > r - rx ? r - rx : px;
      double cy = py < tp + ry ? tp + ry : py > b - ry ? b - ry : py;
      // cx or cy differs from the pixel only within a corner's span. With l = 0 and rx = 5, px =
      // 2.5 gives cx = 5, while px = 7.5 keeps cx = 7.5 and needs no ellipse test.
      if (cx == px || cy == py) return true;
      // The centre stays put while the radii shrink, which keeps the ring's inner edge concentric
      // with the outer one.
      return inside_ellipse(px, py, cx, cy, rx - inset, ry - inset);
    };
  }
  Canvas c = t.dc->canvas();
  draw_shape(c, box, inside, t.pen, t.paint);
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  auto guard = lock();
  Tools t = tools(hdc);
  if (!t.dc) return FALSE;
  if (t.pen) {
    Canvas c = t.dc->canvas();
    // The dash pattern restarts with each LineTo, whereas Polyline carries it across its segments.
    int dash = 0;
    stroke_line(c, *t.pen, t.dc->state.position, POINT{x, y}, dash);
  }
  // The position moves even when there was no pen to draw with.
  t.dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
  auto guard = lock();
  Tools t = tools(hdc);
  if (!t.dc) return FALSE;
  if (!points || count < 2) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (t.pen) {
    Canvas c = t.dc->canvas();
    int dash = 0;
    for (int i = 0; i + 1 < count; ++i) stroke_line(c, *t.pen, points[i], points[i + 1], dash);
  }
  return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count) {
  auto guard = lock();
  Tools t = tools(hdc);
  if (!t.dc) return FALSE;
  // Two points are accepted: fill_polygon then paints nothing, and the outline runs there and
  // back.
  if (!points || count < 2) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Canvas c = t.dc->canvas();
  // The interior goes first so that the pen's outline ends up on top.
  fill_polygon(c, points, count, t.paint);
  if (t.pen) {
    int dash = 0;
    for (int i = 0; i < count; ++i) stroke_line(c, *t.pen, points[i], points[(i + 1) % count], dash);
  }
  return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto guard = lock();
  // Corner sizes of 0 give zero radii, so the whole box counts as inside.
  return figure(hdc, left, top, right, bottom, 0, 0, false);
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  auto guard = lock();
  return figure(hdc, left, top, right, bottom, width, height, false);
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto guard = lock();
  return figure(hdc, left, top, right, bottom, 0, 0, true);
}

}  // extern "C"
