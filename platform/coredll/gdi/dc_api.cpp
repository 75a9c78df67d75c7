// Creating, saving and querying device contexts, and selecting objects into them.
#include <cctype>
#include <algorithm>
#include <memory>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/stock.h"
#include "device/core/device.h"
#include "base/utf.h"

using namespace ce::gdi;

namespace {

bool is_display(LPCWSTR name) {
  if (!name) return false;
  std::u16string_view v = ce::view16(name);
  // The exact length makes the indexing below valid and rules out longer names that merely start
  // the same.
  if (v.size() != 7) return false;
  const char* want = "DISPLAY";
  // Ignores case. Units outside ASCII become 0, because toupper accepts only values that fit an
  // unsigned char.
  for (size_t i = 0; i < 7; ++i)
    if (std::toupper(int(v[i] < 128 ? v[i] : 0)) != want[i]) return false;
  return true;
}

HDC add_dc(std::unique_ptr<Dc> dc) {
  reset_state(dc->state);
  // Must follow reset_state(), which clears the bitmap along with everything else.
  if (dc->target == Dc::Target::Memory) dc->state.bitmap = default_bitmap();
  return static_cast<HDC>(insert(std::move(dc)));
}

// Declared early for SelectObject and SelectClipRgn; the body is at the end.
HGDIOBJ select_clip(Dc& dc, const Region* region);

}  // namespace

extern "C" {

HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW*) {
  auto guard = lock();
  // The name may come as the driver, or as the device when the driver is null.
  if (!is_display(driver) && !(driver == nullptr && is_display(device))) {
    fail(ERROR_INVALID_PARAMETER, "CreateDCW: only the DISPLAY driver exists");
    return nullptr;
  }
  auto dc = std::make_unique<Dc>(Dc::Target::Display);
  dc->surface = &screen_surface();
  return add_dc(std::move(dc));
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  // TransparentImage gets here with the lock already held, so lock() has to allow nesting on one
  // thread.
  auto guard = lock();
  // The given context is only checked for being valid. Nothing is copied from it, and null is
  // accepted.
  if (hdc && !find_as<Dc>(hdc)) return nullptr;
  return add_dc(std::make_unique<Dc>(Dc::Target::Memory));
}

BOOL WINAPI DeleteDC(HDC hdc) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  if (dc->target == Dc::Target::Surface) {
    // A window's context goes back through ReleaseDC or EndPaint.
    fail_quietly(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  remove(hdc);
  return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  // The level is the new depth of the stack, counted from 1, so 0 is free to mean failure.
  return int(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int level) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  int count = int(dc->saved.size());
  // Negative levels count back from the newest state, positive ones up from the oldest. With three
  // saved, -1 and 3 both give index 2, 1 gives index 0, and -4 gives -1 and is refused.
  int index = level < 0 ? count + level : level - 1;
  if (level == 0 || index < 0 || index >= count) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->state = dc->saved[size_t(index)];
  // Drops the restored state and all saved after it, so restoring level 1 of 3 leaves none. The
  // copy above has to come first, as this destroys its source.
  dc->saved.resize(size_t(index));
  return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  auto guard = lock();
  if (!find_as<Dc>(hdc)) return 0;
  ce::device::Screen screen = ce::device::current().screen();
  switch (index) {
    case DRIVERVERSION: return 0x0500;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 25.4 to the inch, in integers and rounded by adding half the divisor: 240
    // pixels at 96 dpi give (60960 + 480) / 960 = 64.
    case HORZSIZE: return (screen.width * 254 + screen.dpi * 5) / (screen.dpi * 10);
    case VERTSIZE: return (screen.height * 254 + screen.dpi * 5) / (screen.dpi * 10);
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return kScreenBitsPerPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;  // more colours than a palette holds
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return screen.dpi;
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}

// The kind of the object decides which slot it replaces. For pens, brushes, fonts and bitmaps the
// old handle is returned, so that the caller can select it back.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return nullptr;
  Object* object = find(h);
  if (!object) return nullptr;
  DcState& s = dc->state;
  HGDIOBJ previous = nullptr;
  switch (object->kind()) {
    case Kind::Pen: previous = s.pen, s.pen = h; break;
    case Kind::Brush: previous = s.brush, s.brush = h; break;
    case Kind::Font: previous = s.font, s.font = h; break;
    case Kind::Bitmap:
      if (dc->target != Dc::Target::Memory) {
        fail(ERROR_INVALID_PARAMETER, "SelectObject: a bitmap goes into a memory context only");
        return nullptr;
      }
      // Two contexts must not draw on one bitmap. Stock bitmaps are exempt because every new
      // memory context starts with the same one, and dc itself is left out so that selecting its
      // own bitmap again succeeds.
      if (!object->stock() && selected_anywhere(h, dc)) {
        fail(ERROR_INVALID_PARAMETER, "SelectObject: the bitmap is already selected into another context");
        return nullptr;
      }
      previous = s.bitmap, s.bitmap = h;
      break;
    case Kind::Region:
      // Returns the type of the resulting clip instead of a previous handle. The region is copied,
      // so there is nothing to select back.
      return select_clip(*dc, &static_cast<RegionObject*>(object)->region);
    default:
      fail_quietly(ERROR_INVALID_HANDLE);
      return nullptr;
  }
  return previous;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: fail_quietly(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// Defines a getter and setter for one DcState field. The setter returns the old value and stores
// the new one unchecked, so a field with a limited set of values needs its own function, as
// SetBkMode shows.
#define CE_DC_PROPERTY(Type, Get, Set, field, fallback)  \
  Type WINAPI Get(HDC hdc) {                             \
    auto guard = lock();                                 \
    Dc* dc = find_as<Dc>(hdc);                           \
    return dc ? dc->state.field : fallback;              \
  }                                                      \
  Type WINAPI Set(HDC hdc, Type value) {                 \
    auto guard = lock();                                 \
    Dc* dc = find_as<Dc>(hdc);                           \
    if (!dc) return fallback;                            \
    Type previous = dc->state.field;                     \
    dc->state.field = value;                             \
    return previous;                                     \
  }

// The last argument is what both functions return when the handle is not a context.
CE_DC_PROPERTY(COLORREF, GetTextColor, SetTextColor, text_color, CLR_INVALID)
CE_DC_PROPERTY(COLORREF, GetBkColor, SetBkColor, bk_color, CLR_INVALID)
CE_DC_PROPERTY(UINT, GetTextAlign, SetTextAlign, text_align, GDI_ERROR)
#undef CE_DC_PROPERTY

int WINAPI GetBkMode(HDC hdc) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  return dc ? dc->state.bk_mode : 0;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return 0;
  // Neither mode is 0, so a return of 0 can't be mistaken for a previous mode.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int previous = dc->state.bk_mode;
  dc->state.bk_mode = mode;
  return previous;
}

// Clipping.

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return ERROR;
  // A null region lifts the limit. The casts here and below unpack the region type that
  // select_clip() returns in the form of a handle.
  if (!hrgn) return int(reinterpret_cast<intptr_t>(select_clip(*dc, nullptr)));
  RegionObject* r = find_as<RegionObject>(hrgn);
  if (!r) return ERROR;
  return int(reinterpret_cast<intptr_t>(select_clip(*dc, &r->region)));
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return ERROR;
  // Starts from the effective clip, so with no clip set the whole target is the base. The stored
  // result is thereby also cut to the target's present bounds.
  Region current = dc->clip_region();
  dc->state.clip = Region::combine(current, Region(ce::rect_normalized(left, top, right, bottom)), RGN_AND);
  dc->state.has_clip = true;
  // Asks again so that the type describes what can really be drawn on.
  return dc->clip_region().type();
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return ERROR;
  Region current = dc->clip_region();
  // Takes the rectangle out of the clip: on a 100x50 bitmap, excluding (0, 0, 100, 10) leaves (0,
  // 10, 100, 50).
  dc->state.clip = Region::combine(current, Region(ce::rect_normalized(left, top, right, bottom)), RGN_DIFF);
  dc->state.has_clip = true;
  return dc->clip_region().type();
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc || !rect) {
    if (dc) fail_quietly(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  // The box surrounds the whole clip and may include excluded pixels; the returned type tells a
  // plain rectangle from a more complex shape.
  Region clip = dc->clip_region();
  *rect = clip.bounds();
  return clip.type();
}

}  // extern "C"

namespace {

// SelectClipRgn: the region (a copy, in DC coordinates) limits drawing from now on; null
// removes the limit. Returns the type of the resulting clip region as a handle value.
HGDIOBJ select_clip(Dc& dc, const Region* region) {
  // No region and an empty region differ: null leaves only the target's bounds, while an empty one
  // stops all drawing.
  dc.state.has_clip = region != nullptr;
  dc.state.clip = region ? *region : Region();
  // Taken from the clip after it is cut to the target, so a region wholly outside the target
  // reports as empty.
  return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(dc.clip_region().type()));
}

}  // namespace
