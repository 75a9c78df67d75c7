// The tree view's rows: where each part of an item lies, and painting them: dotted lines
// joining items to their parents, the expand/collapse boxes, check boxes or state images, the
// item's image and its label, highlighted when selected.
#include <algorithm>

#include "commctrl/tree_view.h"

namespace ce::commctrl {
namespace {

// MulDiv rounds to nearest: 9 stays 9 at 96 DPI and becomes 14 at 144 DPI.
int scaled(HDC dc, int px) { return MulDiv(px, GetDeviceCaps(dc, LOGPIXELSX), 96); }

struct ScreenDc {
  HDC dc = GetDC(nullptr);
  ~ScreenDc() { ReleaseDC(nullptr, dc); }
};

// A missing list counts as 0 by 0, so in row_height it asks for 1 pixel at most and the text
// decides.
SIZE image_size(HIMAGELIST list) {
  int cx = 0, cy = 0;
  if (!list || !ImageList_GetIconSize(list, &cx, &cy)) return {0, 0};
  return {cx, cy};
}

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)); }

}  // namespace

// The range is tested before the cast to ItemId, since a wide handle cut to 32 bits could match
// some other item.
ItemId to_id(const TreeState& s, HTREEITEM h) {
  auto raw = reinterpret_cast<uintptr_t>(h);
  if (raw == 0 || raw > UINT32_MAX) return 0;
  return s.model.find(ItemId(raw)) ? ItemId(raw) : 0;
}

HFONT font_of(const TreeState& s) { return s.font ? s.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// A custom height is returned as it is, odd or even. Otherwise the tallest of text and images
// wins: at 96 DPI a 16 pixel font gives 20, but a 32 pixel image raises that to 33, rounded up to
// 34.
int row_height(HWND, const TreeState& s) {
  if (s.custom_height > 0) return s.custom_height;
  ScreenDc screen;
  HGDIOBJ old = SelectObject(screen.dc, font_of(s));
  TEXTMETRICW tm{};
  GetTextMetricsW(screen.dc, &tm);
  // The font has to leave the DC before ScreenDc releases it at the end of the scope.
  SelectObject(screen.dc, old);
  int h = int(tm.tmHeight + tm.tmExternalLeading) + scaled(screen.dc, 4);
  h = std::max<int>(h, image_size(s.normal).cy + 1);
  h = std::max<int>(h, image_size(s.states).cy + 1);
  return h + (h & 1);  // even, so that the dotted lines meet from row to row
}

// Division drops a partly visible last row, so 100 pixels of 18 pixel rows give 5.
int rows_shown(HWND hwnd, const TreeState& s) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return std::max(1, int(rc.bottom - rc.top) / row_height(hwnd, s));
}

// Works from left to right, with x as the left edge of the next part, so a part that is absent
// takes no room. An item that is unknown or has no visible index gets empty parts throughout.
RowParts row_parts(HWND hwnd, HDC dc, const TreeState& s, ItemId id) {
  RowParts p;
  int index = s.model.visible_index(id);
  const TreeItem* item = s.model.find(id);
  if (index < 0 || !item) return p;
  DWORD style = style_of(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  int h = row_height(hwnd, s);
  // Rows scrolled off above get a negative y: index 2 with top 5 and height 18 lies at -54.
  int y = (index - s.top) * h;
  p.row = {0, y, client.right, y + h};
  bool root_lines = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
  p.level = s.model.depth(id) + (root_lines ? 1 : 0);
  int x = p.level * s.indent;
  if ((style & TVS_HASBUTTONS) && p.level > 0 && s.model.has_children(id)) {
    int box = scaled(dc, 9);
    // The middle of the last indentation column, where draw_lines puts its vertical: level 2 with
    // indent 19 gives 38 - 9 = 29.
    int cx = x - s.indent / 2, cy = y + h / 2;
    // The right and bottom edges are counted from the left and top ones, so an odd size survives
    // the halving: 9 pixels run from cx - 4 to cx + 5.
    p.button = {cx - box / 2, cy - box / 2, cx - box / 2 + box, cy - box / 2 + box};
  }
  SIZE state = s.states ? image_size(s.states) : SIZE{scaled(dc, 13), scaled(dc, 13)};
  if (s.states || (style & TVS_CHECKBOXES)) {
    int top = y + (h - int(state.cy)) / 2;
    p.state = {x, top, x + state.cx, top + state.cy};
    x += state.cx + scaled(dc, 2);
  }
  if (s.normal) {
    SIZE icon = image_size(s.normal);
    int top = y + (h - int(icon.cy)) / 2;
    p.icon = {x, top, x + icon.cx, top + icon.cy};
    x += icon.cx + scaled(dc, 2);
  }
  HGDIOBJ old = SelectObject(dc, font_of(s));
  SIZE text{};
  std::u16string label = shown_text(hwnd, s, id);
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(label.c_str()), int(label.size()), &text);
  SelectObject(dc, old);
  // The 4 extra pixels are the margin that paint_tree takes off again, 2 on each side.
  p.label = {x, y, x + text.cx + scaled(dc, 4), y + h};
  return p;
}

namespace {

COLORREF colour_or(COLORREF set, int system) { return set == CLR_NONE ? GetSysColor(system) : set; }

void dotted_vertical(HDC dc, int x, int top, int bottom, COLORREF c) {
  // Dots fall only where x + y is even, here and in dotted_horizontal, so separately drawn pieces
  // join without a break. With x 29 and top 18 the first dot is at 19.
  for (int y = top + ((top ^ x) & 1); y < bottom; y += 2) SetPixel(dc, x, y, c);
}

void dotted_horizontal(HDC dc, int left, int right, int y, COLORREF c) {
  for (int x = left + ((left ^ y) & 1); x < right; x += 2) SetPixel(dc, x, y, c);
}

void draw_lines(HDC dc, const TreeState& s, ItemId id, const RowParts& p) {
  if (p.level == 0) return;
  COLORREF c = GetSysColor(COLOR_GRAYTEXT);
  int mid = (p.row.top + p.row.bottom) / 2;
  int cx = p.level * s.indent - s.indent / 2;
  bool first_at_top = s.model.parent(id) == 0 && s.model.prev_sibling(id) == 0;
  bool more = s.model.next_sibling(id) != 0;
  // The first root item has nothing above to join, and a last sibling's line stops at the middle.
  // The bottom is exclusive, hence mid + 1.
  dotted_vertical(dc, cx, first_at_top ? mid : int(p.row.top), more ? int(p.row.bottom) : mid + 1, c);
  dotted_horizontal(dc, cx, p.level * s.indent, mid, c);
  // The lines of the ancestors that have later siblings pass through this row.
  int level = p.level - 1;
  // Each step up to a parent moves one column left. Level 0 has no column, so the walk ends there
  // even if ancestors remain.
  for (ItemId a = s.model.parent(id); a != 0 && level > 0; a = s.model.parent(a), --level)
    if (s.model.next_sibling(a) != 0)
      dotted_vertical(dc, level * s.indent - s.indent / 2, int(p.row.top), int(p.row.bottom), c);
}

void draw_button(HDC dc, const RECT& box, bool expanded) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  HBRUSH frame = GetSysColorBrush(COLOR_GRAYTEXT);
  FrameRect(dc, &box, frame);
  // A 9 pixel box gives an arm of 2, so the bars are 5 pixels long and stay clear of the frame.
  int mid_x = (box.left + box.right) / 2, mid_y = (box.top + box.bottom) / 2, arm = (box.right - box.left) / 2 - 2;
  HBRUSH ink = GetSysColorBrush(COLOR_WINDOWTEXT);
  RECT across{mid_x - arm, mid_y, mid_x + arm + 1, mid_y + 1};
  FillRect(dc, &across, ink);
  if (!expanded) {
    RECT down{mid_x, mid_y - arm, mid_x + 1, mid_y + arm + 1};
    FillRect(dc, &down, ink);
  }
}

void draw_check_box(HDC dc, const RECT& box, bool checked) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWTEXT));
  if (!checked) return;
  // A tick: down from the left, then up to the top right, two pixels thick.
  int w = box.right - box.left, h = box.bottom - box.top;
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int t = 0; t < 2; ++t) {
    MoveToEx(dc, box.left + 3, box.top + h / 2 - 1 + t, nullptr);
    LineTo(dc, box.left + w / 2 - 1, box.bottom - 4 + t);
    LineTo(dc, box.right - 3, box.top + 3 + t - 1);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

void paint_tree(HWND hwnd, HDC dc, const TreeState& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  COLORREF back = colour_or(s.background, COLOR_WINDOW);
  HBRUSH back_brush = CreateSolidBrush(back);
  FillRect(dc, &client, back_brush);
  DeleteObject(back_brush);
  DWORD style = style_of(hwnd);
  const std::vector<ItemId>& order = s.model.visible();
  // One row more than the whole ones, to cover a row cut off at the bottom.
  int shown = rows_shown(hwnd, s) + 1;
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(dc, font_of(s));
  for (int i = std::max(0, s.top); i < int(order.size()) && i < s.top + shown; ++i) {
    ItemId id = order[size_t(i)];
    const TreeItem& item = *s.model.find(id);
    RowParts p = row_parts(hwnd, dc, s, id);
    // Lines go first because the button's filled box must cover the dots that cross it.
    if (style & TVS_HASLINES) draw_lines(dc, s, id, p);
    if (p.button.right > p.button.left) draw_button(dc, p.button, item.expanded);
    // Bits 12 to 15 hold the state image index, where 0 means none. A state of 0x2000 gives 2,
    // which is the ticked box when there is no state image list.
    int state_image = int(item.state >> 12 & 0xF);
    if (s.states && state_image > 0)
      ImageList_Draw(s.states, state_image, dc, p.state.left, p.state.top, ILD_TRANSPARENT);
    else if (!s.states && (style & TVS_CHECKBOXES))
      draw_check_box(dc, p.state, state_image == 2);
    bool selected = id == s.caret;
    if (s.normal)
      ImageList_Draw(s.normal, shown_image(hwnd, s, id, selected), dc, p.icon.left, p.icon.top, ILD_TRANSPARENT);
    // The drop target is lit whatever the focus. A selection without focus shows only under
    // TVS_SHOWSELALWAYS, in the button face colour and with the ordinary text colour.
    bool lit = (selected && (s.focused || (style & TVS_SHOWSELALWAYS))) || id == s.drop;
    COLORREF ink = colour_or(s.text, COLOR_WINDOWTEXT);
    if (lit) {
      bool active = s.focused || id == s.drop;
      FillRect(dc, &p.label, GetSysColorBrush(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      if (active) ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    HFONT bold = nullptr;
    if (item.state & TVIS_BOLD) {
      LOGFONTW lf{};
      GetObjectW(font_of(s), sizeof lf, &lf);
      lf.lfWeight = FW_BOLD;
      bold = CreateFontIndirectW(&lf);
      SelectObject(dc, bold);
    }
    SetTextColor(dc, ink);
    RECT text = p.label;
    InflateRect(&text, -MulDiv(2, GetDeviceCaps(dc, LOGPIXELSX), 96), 0);
    std::u16string label = shown_text(hwnd, s, id);
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(label.c_str()), int(label.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if (bold) {
      // The bold font must be out of the DC before it is deleted, and the next row expects the
      // plain one.
      SelectObject(dc, font_of(s));
      DeleteObject(bold);
    }
    if (selected && s.focused) DrawFocusRect(dc, &p.label);
  }
  SelectObject(dc, old_font);
}

}  // namespace ce::commctrl
