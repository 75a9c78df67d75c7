// How the drop-down list combo box looks: a white framed box with the selected entry and an
// arrow button at its right; the open list shows rows of entries with the highlighted one in
// the highlight colours (the window's own scroll bar shows when there are more entries than
// rows).
#include <algorithm>

#include "coredll/controls/combo.h"
#include "coredll/controls/drawing.h"
#include "coredll/controls/list_rows.h"

namespace ce::controls {
namespace {

void fill(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

void frame(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FrameRect(hdc, &r, b);
  DeleteObject(b);
}

// A solid triangle centred in `r`, pointing down or up.
void arrow(HDC hdc, const RECT& r, bool down, COLORREF color) {
  // The lowest bit makes the width odd, so the tip falls on a middle pixel: a button 13 wide gives
  // 6 | 1 = 7, and a height of 4.
  int w = std::max(3, int(r.right - r.left) / 2) | 1;
  int h = w / 2 + 1;
  int cx = (r.left + r.right) / 2;
  int top = (r.top + r.bottom - h) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ ob = SelectObject(hdc, brush);
  HGDIOBJ op = SelectObject(hdc, pen);
  POINT pts[3];
  if (down) {
    pts[0] = {cx - w / 2, top};
    pts[1] = {cx + w / 2, top};
    pts[2] = {cx, top + h - 1};
  } else {
    pts[0] = {cx - w / 2, top + h - 1};
    pts[1] = {cx + w / 2, top + h - 1};
    pts[2] = {cx, top};
  }
  Polygon(hdc, pts, 3);
  // The brush and pen have to leave the context before they are deleted, so the old objects go
  // back first.
  SelectObject(hdc, ob);
  SelectObject(hdc, op);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

void paint_box(HWND combo, HDC hdc, const ComboState& s) {
  RECT rc{};
  GetClientRect(combo, &rc);
  bool enabled = IsWindowEnabled(combo);
  ComboMetrics m = combo_metrics(text_height(hdc, s.font), screen_dpi());
  COLORREF ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  // Only the brush matters for the result: a text colour the parent sets on the context is
  // replaced by the SetTextColor calls below.
  HBRUSH brush = parent_colors(combo, hdc, WM_CTLCOLOREDIT);
  // Painted even when a brush follows, because parent_colors can return null and the box still
  // needs a background.
  fill(hdc, rc, GetSysColor(COLOR_WINDOW));
  if (brush) FillRect(hdc, &rc, brush);
  frame(hdc, rc, enabled ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT));

  BoxParts parts = box_parts(rc, m, screen_dpi());
  const RECT& button = parts.button;
  bool open = s.list != nullptr;
  // An open list swaps the button's colours, with the arrow in the window colour on the text
  // colour.
  fill(hdc, button, open ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_WINDOW));
  fill(hdc, parts.divider, enabled ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT));
  arrow(hdc, button, true, open ? GetSysColor(COLOR_WINDOW) : ink);

  const RECT& field = parts.field;
  const auto* entry = s.items.at(s.items.selection());
  HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
  SetBkMode(hdc, TRANSPARENT);
  // While the list is open the highlight belongs to its rows, so the field goes back to plain
  // colours.
  if (s.focus && !open && enabled) {
    fill(hdc, field, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    SetTextColor(hdc, ink);
  }
  // Without a selected entry the field has no text, but a focused box still shows the highlight
  // bar.
  if (entry) {
    RECT text = field;
    text.left += std::max(1, screen_dpi() / 96);
    draw_text(hdc, entry->text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(hdc, old);
}

void paint_list(HWND list, HDC hdc, const ComboState& s) {
  RECT rc{};
  GetClientRect(list, &rc);
  HWND combo = reinterpret_cast<HWND>(GetWindowLongW(list, GWL_USERDATA));
  // The same height that row_at divides by, so a tap picks the row that is drawn under it. With
  // rows of 16, row 2 covers y 32 to 47.
  int item_height = metrics_of(combo, s).item_height;
  fill(hdc, rc, GetSysColor(COLOR_WINDOW));
  HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
  for (int r = 0; r < s.drop.rows; ++r) {
    int index = s.top + r;
    const auto* e = s.items.at(index);
    // Entries are consecutive, so the first missing one ends the list; the rows left over keep the
    // background.
    if (!e) break;
    RECT row{rc.left, rc.top + r * item_height, rc.right, rc.top + (r + 1) * item_height};
    // The highlight is an index into the entries, not a position on the screen, so it moves with
    // its entry when the list scrolls.
    paint_list_row(hdc, row, e->text, index == s.hot, true);
  }
  SelectObject(hdc, old);
}

}  // namespace ce::controls
