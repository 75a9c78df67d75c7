// How a list box looks: its rows on the parent's list box colours, the selected ones in the
// highlight colours, and a dotted focus rectangle on the caret's row while the list has the
// focus. An owner-drawn list leaves each row to its owner (WM_DRAWITEM).
#include <algorithm>

#include "coredll/controls/drawing.h"
#include "coredll/controls/list_rows.h"
#include "coredll/controls/listbox.h"

namespace ce::controls {
namespace {

void draw_by_owner(HWND list, HDC hdc, const ListBoxState& s, int index, const RECT& row, bool enabled) {
  HWND parent = GetParent(list);
  const auto* e = s.items.at(index);
  if (!parent || !e) return;
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_LISTBOX;
  d.CtlID = UINT(GetDlgCtrlID(list));
  d.itemID = UINT(index);
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = (e->selected ? ODS_SELECTED : 0) | (s.focus && index == s.caret ? ODS_FOCUS : 0) |
                (enabled ? 0 : ODS_DISABLED);
  d.hwndItem = list;
  d.hDC = hdc;
  d.rcItem = row;
  d.itemData = ULONG_PTR(e->data);
  SendMessageW(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

}  // namespace

int measure_rows(HWND list, const ListBoxState& s) {
  HDC hdc = GetDC(list);
  int text = hdc ? text_height(hdc, s.font) : 13;
  if (hdc) ReleaseDC(list, hdc);
  int height = list_row_height(text, screen_dpi());
  HWND parent = GetParent(list);
  if (owner_drawn(list) && parent) {
    RECT rc{};
    GetClientRect(list, &rc);
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_LISTBOX;
    m.CtlID = UINT(GetDlgCtrlID(list));
    m.itemID = 0;
    m.itemWidth = UINT(rc.right);
    m.itemHeight = UINT(height);
    SendMessageW(parent, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
    if (m.itemHeight > 0 && m.itemHeight <= 255) height = int(m.itemHeight);
  }
  return height;
}

void paint_listbox(HWND list, HDC hdc, const ListBoxState& s) {
  RECT rc{};
  GetClientRect(list, &rc);
  bool enabled = IsWindowEnabled(list) != FALSE;
  HBRUSH brush = parent_colors(list, hdc, WM_CTLCOLORLISTBOX);
  FillRect(hdc, &rc, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
  bool by_owner = owner_drawn(list);
  HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
  // Every row that shows, the part one at the bottom too.
  for (int index = s.top;; ++index) {
    const auto* e = s.items.at(index);
    RECT row = entry_rect(list, s, index);
    if (!e || row.top >= rc.bottom || s.item_height <= 0) break;
    if (by_owner) {
      draw_by_owner(list, hdc, s, index, row, enabled);
      continue;
    }
    paint_list_row(hdc, row, e->text, e->selected, enabled);
    if (s.focus && index == s.caret) DrawFocusRect(hdc, &row);
  }
  SelectObject(hdc, old);
}

}  // namespace ce::controls
