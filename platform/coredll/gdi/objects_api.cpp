// Creating, inspecting and deleting pens, brushes, regions and the other graphics objects.
#include <algorithm>
#include <cstring>
#include <memory>

#include "coredll/gdi/bitmap.h"
#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/objects.h"
#include "coredll/gdi/stock.h"

using namespace ce::gdi;

namespace {

// Copies the leading bytes of a structure and returns how many were copied. A null `out` asks for
// the full size instead, whatever the capacity. A short buffer gets a truncated copy: a 16-byte
// LOGPEN with capacity 8 copies and returns 8. A zero or negative capacity copies nothing, and
// this check also keeps a negative count from becoming a huge size_t.
int copy_out(const void* value, int size, int capacity, void* out) {
  if (!out) return size;
  int n = std::min(size, capacity);
  if (n <= 0) return 0;
  std::memcpy(out, value, size_t(n));
  return n;
}

// Builds a brush with its own copy of the bitmap's pixels, so later drawing into the bitmap, or
// deleting it, does not change the brush. The stored LOGBRUSH still carries the bitmap handle as a
// plain value. Callers hold the lock, since the Bitmap pointer is used after the lookup.
HBRUSH pattern_brush(HBITMAP hbm, const LOGBRUSH& lb) {
  Bitmap* bitmap = find_as<Bitmap>(hbm);
  if (!bitmap) return nullptr;
  auto brush = std::make_unique<Brush>(lb);
  PixelView v = bitmap->pixels();
  brush->pattern_width = v.width;
  brush->pattern_height = v.height;
  // Rows go in from y = 0, left to right, because Paint::at finds a tile pixel at ty * width + tx.
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x) brush->pattern.push_back(v.at(x, y) & 0xFFFFFF);
  return static_cast<HBRUSH>(insert(std::move(brush)));
}

}  // namespace

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
  auto guard = lock();
  // kStockBitmap is a slot that stock_object would serve, but here it is refused like an unknown
  // index.
  HGDIOBJ h = index == kStockBitmap ? nullptr : stock_object(index);
  if (!h) fail_quietly(ERROR_INVALID_PARAMETER);
  return h;
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
  auto guard = lock();
  Object* object = find(h);
  if (!object) return FALSE;
  // Reports success yet keeps the object: stock_object goes on handing out the same cached handle,
  // which must stay valid.
  if (object->stock()) return TRUE;
  if (object->kind() == Kind::Dc || object->kind() == Kind::Icon) {
    // Contexts go with DeleteDC, icons with DestroyIcon.
    fail_quietly(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A context's state holds handles, not copies, so an object that is still selected has to
  // survive until it is deselected.
  if (selected_anywhere(h)) {
    fail_quietly(ERROR_BUSY);
    return FALSE;
  }
  remove(h);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  auto guard = lock();
  Object* object = find(h);
  if (!object) return 0;
  switch (object->kind()) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Dc: return static_cast<Dc*>(object)->target == Dc::Target::Memory ? OBJ_MEMDC : OBJ_DC;
    default: return 0;
  }
}

// Returns the bytes copied, or the structure's full size when `out` is null. Regions, contexts and
// icons have no structure to report here and fail with ERROR_INVALID_HANDLE.
int WINAPI GetObjectW(HGDIOBJ h, int size, LPVOID out) {
  auto guard = lock();
  Object* object = find(h);
  if (!object) return 0;
  switch (object->kind()) {
    case Kind::Pen:
      return copy_out(&static_cast<Pen*>(object)->logpen, sizeof(LOGPEN), size, out);
    case Kind::Brush:
      return copy_out(&static_cast<Brush*>(object)->logbrush, sizeof(LOGBRUSH), size, out);
    case Kind::Font:
      return copy_out(&static_cast<Font*>(object)->logfont, sizeof(LOGFONTW), size, out);
    case Kind::Bitmap: {
      BITMAP bm = static_cast<Bitmap*>(object)->info();
      return copy_out(&bm, sizeof(BITMAP), size, out);
    }
    default:
      fail_quietly(ERROR_INVALID_HANDLE);
      return 0;
  }
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  // No lock is taken here, because CreatePenIndirect takes it and does the validation. The mask
  // drops the top byte of the colour.
  LOGPEN lp{UINT(style), POINT{width, 0}, color & 0xFFFFFF};
  return CreatePenIndirect(&lp);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* lp) {
  auto guard = lock();
  // A null pointer shares this failure path and is logged as style 0.
  if (!lp || (lp->lopnStyle != PS_SOLID && lp->lopnStyle != PS_DASH && lp->lopnStyle != PS_DOT &&
              lp->lopnStyle != PS_NULL)) {
    fail(ERROR_INVALID_PARAMETER, "CreatePenIndirect: unknown pen style " + std::to_string(lp ? lp->lopnStyle : 0));
    return nullptr;
  }
  LOGPEN pen = *lp;
  // A negative width is stored as 0, which Pen::width() later draws as one pixel. GetObjectW
  // reports these adjusted values, not the caller's.
  pen.lopnWidth.x = std::max<LONG>(pen.lopnWidth.x, 0);
  pen.lopnWidth.y = 0;
  return make_pen(pen);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  auto guard = lock();
  return make_solid_brush(color);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
  auto guard = lock();
  if (!lb) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (lb->lbStyle) {
    case BS_SOLID: return make_solid_brush(lb->lbColor);
    // Built from a fresh LOGBRUSH so that a stray colour or hatch from the caller is not kept.
    case BS_NULL: return static_cast<HBRUSH>(insert(std::make_unique<Brush>(LOGBRUSH{BS_NULL, 0, 0})));
    // For BS_PATTERN, lbHatch carries the bitmap handle.
    case BS_PATTERN: return pattern_brush(reinterpret_cast<HBITMAP>(lb->lbHatch), *lb);
    default:
      fail(ERROR_INVALID_PARAMETER, "CreateBrushIndirect: brush style " + std::to_string(lb->lbStyle) +
                                        " is not available (solid, null and pattern brushes are)");
      return nullptr;
  }
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
  auto guard = lock();
  return pattern_brush(hbm, LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hbm)});
}

// Regions.

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
  auto guard = lock();
  return static_cast<HRGN>(insert(std::make_unique<RegionObject>(Region(ce::rect_normalized(x1, y1, x2, y2)))));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* r) {
  // Checked before the fields are read; the lock is left to CreateRectRgn.
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

// `dst` must already be a region object; its contents are replaced and the new type is returned.
// An unresolved handle returns ERROR and leaves `dst` as it was.
int WINAPI CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  auto guard = lock();
  RegionObject* d = find_as<RegionObject>(dst);
  RegionObject* a = find_as<RegionObject>(src1);
  if (!d || !a) return ERROR;
  // Handled before src2 is looked up, so a copy works with a null src2.
  if (mode == RGN_COPY) {
    d->region = a->region;
    return d->region.type();
  }
  RegionObject* b = find_as<RegionObject>(src2);
  if (!b) return ERROR;
  // The four remaining modes are consecutive, from RGN_AND (1) to RGN_DIFF (4), so a range test is
  // enough.
  if (mode < RGN_AND || mode > RGN_DIFF) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  // The combination is computed before the assignment, so `dst` may also be one of the sources.
  d->region = Region::combine(a->region, b->region, mode);
  return d->region.type();
}

int WINAPI GetRgnBox(HRGN h, LPRECT box) {
  auto guard = lock();
  RegionObject* r = find_as<RegionObject>(h);
  if (!r || !box) return ERROR;
  *box = r->region.bounds();
  return r->region.type();
}

BOOL WINAPI PtInRegion(HRGN h, int x, int y) {
  auto guard = lock();
  RegionObject* r = find_as<RegionObject>(h);
  // A handle that is not a region gives FALSE, the same answer as a point outside.
  return r && r->region.contains(x, y);
}

}  // extern "C"
