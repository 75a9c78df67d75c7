/*
 * Creates the shared stock objects on first request and builds ordinary pens and solid brushes for
 * the API. stock_object keeps the handles in a static table that make_stock fills; objects are
 * marked as stock before insertion, so DeleteObject leaves them alone. The table has no lock of
 * its own, and GetStockObject takes the shared one first.
 */
#include "coredll/gdi/stock.h"

#include <array>
#include <memory>

#include "coredll/gdi/bitmap.h"
#include "coredll/gdi/objects.h"
#include "device/core/device.h"

namespace ce::gdi {
namespace {

HGDIOBJ add_stock(std::unique_ptr<Object> object) {
  object->make_stock();
  return insert(std::move(object));
}

HGDIOBJ make_stock(int index) {
  switch (index) {
    case WHITE_BRUSH:
      return add_stock(std::make_unique<Brush>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0}));
    case LTGRAY_BRUSH:
      return add_stock(std::make_unique<Brush>(LOGBRUSH{BS_SOLID, RGB(192, 192, 192), 0}));
    case GRAY_BRUSH:
      return add_stock(std::make_unique<Brush>(LOGBRUSH{BS_SOLID, RGB(128, 128, 128), 0}));
    case DKGRAY_BRUSH:
      return add_stock(std::make_unique<Brush>(LOGBRUSH{BS_SOLID, RGB(64, 64, 64), 0}));
    case BLACK_BRUSH:
      return add_stock(std::make_unique<Brush>(LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0}));
    case NULL_BRUSH:
      return add_stock(std::make_unique<Brush>(LOGBRUSH{BS_NULL, 0, 0}));
    case WHITE_PEN:
      return add_stock(std::make_unique<Pen>(LOGPEN{PS_SOLID, {1, 0}, RGB(255, 255, 255)}));
    case BLACK_PEN:
      return add_stock(std::make_unique<Pen>(LOGPEN{PS_SOLID, {1, 0}, RGB(0, 0, 0)}));
    case NULL_PEN:
      return add_stock(std::make_unique<Pen>(LOGPEN{PS_NULL, {1, 0}, 0}));
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      return add_stock(std::make_unique<Font>(system_logfont()));
    case kStockBitmap:
      return add_stock(Bitmap::device(1, 1, 1));
    default:
      return nullptr;
  }
}

}  // namespace

HGDIOBJ stock_object(int index) {
  static std::array<HGDIOBJ, kStockBitmap + 1> objects{};
  if (index < 0 || index > kStockBitmap) return nullptr;
  // An index in range but without a case leaves its slot null and yields null again next time. The
  // two font indices have separate slots, so they give separate objects.
  if (!objects[index]) objects[index] = make_stock(index);
  return objects[index];
}

LOGFONTW system_logfont() {
  LOGFONTW lf{};
  int dpi = ce::device::current().screen().dpi;
  // Scales 11 pixels at 96 dpi, rounding to nearest: 144 dpi gives (1584 + 48) / 96 = 17. Negative
  // means character height, not cell height.
  lf.lfHeight = -(11 * dpi + 48) / 96;
  lf.lfWeight = FW_NORMAL;
  const char16_t face[] = u"Tahoma";
  // The count includes the terminating zero.
  for (size_t i = 0; i < sizeof(face) / 2; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return lf;
}

HPEN make_pen(const LOGPEN& lp) { return static_cast<HPEN>(insert(std::make_unique<Pen>(lp))); }

HBRUSH make_solid_brush(COLORREF color) {
  return static_cast<HBRUSH>(insert(std::make_unique<Brush>(LOGBRUSH{BS_SOLID, color & 0xFFFFFF, 0})));
}

}  // namespace ce::gdi
