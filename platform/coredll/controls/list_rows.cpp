/*
 * Paints one row over whatever background is already there, filling it only when highlighted; a
 * disabled row keeps its grey text even then.
 */
#include "coredll/controls/list_rows.h"

#include <algorithm>

#include "coredll/controls/drawing.h"

namespace ce::controls {

void paint_list_row(HDC hdc, const RECT& row, const std::u16string& text, bool highlighted, bool enabled) {
  if (highlighted) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
  int ink = !enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
  SetTextColor(hdc, GetSysColor(ink));
  SetBkMode(hdc, TRANSPARENT);
  RECT r = row;
  // The indent is 2 pixels at 96 dpi and 4 at 192.
  r.left += 2 * std::max(1, screen_dpi() / 96);
  draw_text(hdc, text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace ce::controls
