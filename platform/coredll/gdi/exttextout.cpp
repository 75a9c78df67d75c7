// ExtTextOutW: a run of text at a point, with an optional opaque or clipping rectangle.
#include <algorithm>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/raster.h"
#include "coredll/gdi/text.h"

using namespace ce::gdi;

extern "C" BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                                   const INT* dx) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  if (count > 0 && !text) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Canvas c = dc->canvas();
  uint32_t bk = to_pixel(dc->state.bk_color);
  bool opaque_rect = (options & ETO_OPAQUE) && rect;
  // Filled before the clip is narrowed and before the count test, so a call with no characters can
  // simply paint a rectangle.
  if (opaque_rect) fill_rect(c, ce::rect_normalized(rect->left, rect->top, rect->right, rect->bottom), solid_paint(bk));
  if (count == 0) return TRUE;

  DcFont f = dc_font(*dc);
  if (!f.font) return FALSE;
  std::u16string_view s(reinterpret_cast<const char16_t*>(text), count);
  int width = 0;
  if (dx) {
    // Caller-supplied advances replace the font's own, so alignment and background follow the
    // spacing that is drawn.
    for (UINT i = 0; i < count; ++i) width += dx[i];
  } else {
    width = text_width(*f.font, s);
  }
  const FontMetrics& m = f.font->metrics();
  UINT align = dc->state.text_align;
  // In this mode the x and y arguments are ignored.
  if (align & TA_UPDATECP) x = dc->state.position.x, y = dc->state.position.y;
  // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider values
  // are compared in full first.
  int left = (align & TA_CENTER) == TA_CENTER ? x - width / 2 : (align & TA_RIGHT) ? x - width : x;
  int top = (align & TA_BASELINE) == TA_BASELINE ? y - m.ascent : (align & TA_BOTTOM) ? y - m.height : y;
  // Right-aligned text at 100 with width 30 moves the position to 70; centred text leaves it
  // alone.
  if (align & TA_UPDATECP) {
    // The current position moves past the text in the direction of the alignment.
    if ((align & TA_CENTER) != TA_CENTER) dc->state.position.x = (align & TA_RIGHT) ? left : left + width;
  }

  if ((options & ETO_CLIPPED) && rect) {
    Region limit = Region::combine(Region::from_rects(c.clip),
                                   Region(ce::rect_normalized(rect->left, rect->top, rect->right, rect->bottom)), RGN_AND);
    c.clip = limit.rects();
  }
  // Skipped when the opaque rectangle was painted, so the background is filled at most once.
  if (dc->state.bk_mode == OPAQUE && !opaque_rect)
    fill_rect(c, RECT{left, top, left + width, top + m.height}, solid_paint(bk));
  draw_run(c, f, s, left, top, to_pixel(dc->state.text_color), dx);
  return TRUE;
}
