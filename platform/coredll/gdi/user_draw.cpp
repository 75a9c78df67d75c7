// The window manager's drawing helpers: FillRect, FrameRect, DrawEdge and DrawFocusRect.
#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/raster.h"
#include "coredll/gdi/syscolors.h"

using namespace ce::gdi;

namespace {

uint32_t sys_pixel(int index) { return to_pixel(sys_color(sys_color_slot(index))); }

// Draws one-pixel bars just inside the rectangle for the chosen sides. Bottom and right come last,
// so with all sides drawn the top-right and bottom-left corner pixels take the bottom_right paint.
void frame(Canvas& c, const RECT& r, const Paint& top_left, const Paint& bottom_right, UINT sides) {
  if (sides & BF_TOP) fill_rect(c, RECT{r.left, r.top, r.right, r.top + 1}, top_left);
  if (sides & BF_LEFT) fill_rect(c, RECT{r.left, r.top, r.left + 1, r.bottom}, top_left);
  if (sides & BF_BOTTOM) fill_rect(c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  if (sides & BF_RIGHT) fill_rect(c, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}

// Moves in just the sides that were drawn, so the next ring touches this one, and a side without
// an edge keeps its place: {0, 0, 10, 10} with BF_TOP alone becomes {0, 1, 10, 10}.
void shrink(RECT& r, UINT sides) {
  if (sides & BF_LEFT) ++r.left;
  if (sides & BF_TOP) ++r.top;
  if (sides & BF_RIGHT) --r.right;
  if (sides & BF_BOTTOM) --r.bottom;
}

}  // namespace

extern "C" {

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH hbr) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return 0;
  Brush* brush = user_brush(hbr);
  if (!brush || !rect) return 0;
  Canvas c = dc->canvas();
  fill_rect(c, *rect, paint_of(brush));
  return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH hbr) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return 0;
  Brush* brush = user_brush(hbr);
  if (!brush || !rect) return 0;
  // An empty rectangle counts as success but must stop here: frame would still paint one-pixel
  // bars for it, such as column 5 when left and right are both 5.
  if (rect->left >= rect->right || rect->top >= rect->bottom) return 1;
  Canvas c = dc->canvas();
  Paint p = paint_of(brush);
  frame(c, *rect, p, p, BF_RECT);
  return 1;
}

// Draws up to two nested rings and works on a copy of the rectangle that shrinks after each one.
// The caller's rectangle changes just with BF_ADJUST: EDGE_RAISED on all sides turns {0, 0, 100,
// 20} into {2, 2, 98, 18}.
BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  if (!rect) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Canvas c = dc->canvas();
  RECT r = *rect;
  UINT sides = flags & BF_RECT;
  bool mono = flags & BF_MONO, flat = flags & BF_FLAT, soft = flags & BF_SOFT;
  // Outer ring, then inner ring: the colours of each as the classic three-dimensional look has them.
  for (int ring = 0; ring < 2; ++ring) {
    UINT raised = ring == 0 ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    UINT sunken = ring == 0 ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    // A ring that was not asked for takes no space either, so an edge with one ring shrinks the
    // rectangle by one pixel, not two.
    if (!(edge & (raised | sunken))) continue;
    uint32_t tl, br;
    if (mono) {
      tl = br = sys_pixel(ring == 0 ? COLOR_WINDOWFRAME : COLOR_WINDOW);
    } else if (flat) {
      tl = br = sys_pixel(ring == 0 ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    } else if (edge & raised) {
      // BF_SOFT swaps the top and left colours of the two rings; the bottom and right colours stay
      // the same. If a ring has both its raised and sunken bits set, raised wins.
      tl = sys_pixel(ring == 0 ? (soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : (soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT));
      br = sys_pixel(ring == 0 ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
    } else {
      tl = sys_pixel(ring == 0 ? (soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW) : (soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
      br = sys_pixel(ring == 0 ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
    }
    frame(c, r, solid_paint(tl), solid_paint(br), sides);
    shrink(r, sides);
  }
  // The middle is filled after the rings, so it covers just what they left over.
  if (flags & BF_MIDDLE) fill_rect(c, r, solid_paint(sys_pixel(mono ? COLOR_WINDOW : COLOR_BTNFACE)));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  if (!rect) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A dotted outline drawn by inverting every other pixel, so that drawing it twice removes it.
  Canvas c = dc->canvas();
  const RECT& r = *rect;
  auto invert = [&](int x, int y) {
    // The pattern depends on x + y, not on the distance from the corner, so a second call with the
    // same rectangle hits the same pixels. Clipped pixels are skipped here because they are
    // written directly, not through fill_rect.
    if (((x + y) & 1) == 0 && c.visible(x, y)) c.at(x, y) ^= 0xFFFFFF;
  };
  for (int x = r.left; x < r.right; ++x) {
    invert(x, r.top);
    // A rectangle one row high has the same top and bottom row; inverting it twice would erase the
    // outline.
    if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
  }
  // The corners belong to the rows above, so the columns leave them out. Inverting a corner twice
  // would restore it.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    invert(r.left, y);
    if (r.right - 1 > r.left) invert(r.right - 1, y);
  }
  return TRUE;
}

}  // extern "C"
