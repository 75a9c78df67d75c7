/*
 * Turns a context's target, origin and clip into a Canvas, the pixels to touch and the rectangles
 * to stay within. canvas() starts from source(), adds the clip and, for writing, the bitmap to
 * commit. That commit happens when the canvas is destroyed or assigned over, and moving a canvas
 * hands the duty on so that it runs once.
 */
#include "coredll/gdi/dc.h"

#include "coredll/gdi/stock.h"

namespace ce::gdi {

Canvas::Canvas(Canvas&& o) noexcept
    : view(o.view), dx(o.dx), dy(o.dy), clip(std::move(o.clip)), mono(o.mono), commit_to(o.commit_to) {
  o.commit_to = nullptr;
}

Canvas& Canvas::operator=(Canvas&& o) noexcept {
  if (this != &o) {
    // Changes drawn through the old canvas must be stored before its target is replaced.
    if (commit_to) commit_to->commit();
    view = o.view, dx = o.dx, dy = o.dy, clip = std::move(o.clip), mono = o.mono, commit_to = o.commit_to;
    o.commit_to = nullptr;
  }
  return *this;
}

Canvas::~Canvas() {
  if (commit_to) commit_to->commit();
}

bool Canvas::visible(int x, int y) const {
  for (const RECT& r : clip)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

Bitmap* Dc::bitmap() const { return target == Target::Memory ? find_as<Bitmap>(state.bitmap) : nullptr; }

bool Dc::mono() const {
  Bitmap* b = bitmap();
  return b && b->mono();
}

Region Dc::clip_region() const {
  Region base;
  switch (target) {
    case Target::Memory: {
      Bitmap* b = bitmap();
      if (b) base = Region(RECT{0, 0, b->width(), b->height()});
      break;
    }
    case Target::Display:
      base = Region(RECT{0, 0, surface->width, surface->height});
      break;
    case Target::Surface:
      base = Region::combine(surface_clip, Region(RECT{0, 0, surface->width, surface->height}), RGN_AND);
      // Shifts surface coordinates to DC ones: with origin (10, 20), surface point (10, 20)
      // becomes (0, 0). The program's clip below is already in DC coordinates, so it must be
      // applied after this.
      base.offset(-origin.x, -origin.y);
      break;
  }
  if (state.has_clip) base = Region::combine(base, state.clip, RGN_AND);
  return base;
}

Canvas Dc::canvas(bool writing) const {
  Canvas c = source();
  c.clip = clip_region().rects();
  // Null for window and display targets, whose surface pixels are drawn on directly.
  if (writing) c.commit_to = bitmap();
  return c;
}

Canvas Dc::source() const {
  Canvas c;
  if (target == Target::Memory) {
    Bitmap* b = bitmap();
    if (b) {
      c.view = b->pixels();
      c.mono = b->mono();
    }
  } else {
    c.view = PixelView{surface->pixels, surface->width, surface->height, surface->stride};
    if (target == Target::Surface) c.dx = origin.x, c.dy = origin.y;
  }
  return c;
}

void reset_state(DcState& s) {
  s = DcState{};
  s.pen = stock_object(BLACK_PEN);
  s.brush = stock_object(WHITE_BRUSH);
  s.font = stock_object(SYSTEM_FONT);
}

bool selected_anywhere(HGDIOBJ object, const Dc* except) {
  for (Object* o : all_of(Kind::Dc)) {
    auto* dc = static_cast<Dc*>(o);
    if (dc == except) continue;
    auto uses = [object](const DcState& s) {
      return s.pen == object || s.brush == object || s.font == object || s.bitmap == object;
    };
    if (uses(dc->state)) return true;
    // Saved states count too, since RestoreDC can bring their handles back into use.
    for (const DcState& s : dc->saved)
      if (uses(s)) return true;
  }
  return false;
}

HBITMAP default_bitmap() { return static_cast<HBITMAP>(stock_object(kStockBitmap)); }

}  // namespace ce::gdi
