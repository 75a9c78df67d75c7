// How an edit control shows its text: the layout of the lines, where a character is on the
// screen and which one is under the stylus, scrolling to the caret, and painting.
#include <algorithm>

#include "coredll/controls/drawing.h"
#include "coredll/controls/edit.h"

namespace ce::controls {
namespace {

DWORD style_of(HWND edit) { return DWORD(GetWindowLongW(edit, GWL_STYLE)); }
bool multiline(HWND edit) { return style_of(edit) & ES_MULTILINE; }
// ES_AUTOHSCROLL is what turns wrapping off, so a multi-line edit without it wraps and a
// single-line edit never does. lay_out and scroll_to_caret must agree on this, because a wrapped
// edit has no horizontal scrolling.
bool wraps(HWND edit) { return multiline(edit) && !(style_of(edit) & ES_AUTOHSCROLL); }

int line_width(const EditState& s, const EditLine& l) {
  int w = 0;
  for (size_t i = l.start; i < l.start + l.length; ++i) w += s.advances[i];
  return w;
}

// Where a line starts inside the text area for ES_CENTER and ES_RIGHT (text that is wider than
// the area starts at its left edge).
int line_offset(HWND edit, const EditState& s, const EditLine& l, int area_width) {
  DWORD align = style_of(edit) & (ES_CENTER | ES_RIGHT);
  if (!align) return 0;
  // With an area of 100 and a line of 60 the room is 40, so ES_RIGHT starts the line at 40 and
  // ES_CENTER at 20. ES_RIGHT wins when both bits are set.
  int room = area_width - line_width(s, l);
  if (room <= 0) return 0;
  return (align & ES_RIGHT) ? room : room / 2;
}

// Adds the advances before pos, so advances of 5, 7 and 6 put the third character at 12. A pos
// past the line's end gives the full width of the line.
int x_in_line(const EditState& s, const EditLine& l, size_t pos) {
  int x = 0;
  for (size_t i = l.start; i < pos && i < l.start + l.length; ++i) x += s.advances[i];
  return x;
}

}  // namespace

RECT text_area(HWND edit, const EditState& s) {
  RECT rc{};
  GetClientRect(edit, &rc);
  rc.left += s.margin_left;
  // Margins wider than the client area leave an empty text area, never one with a negative width.
  rc.right = std::max(rc.left, rc.right - s.margin_right);
  rc.top += 1;
  return rc;
}

int visible_lines(HWND edit, const EditState& s) {
  RECT a = text_area(edit, s);
  // A line that fits only partly is not counted: 50 pixels at a height of 16 give 3. The minimum
  // of 1 keeps paging and caret scrolling working in a very low window.
  return std::max(1, int(a.bottom - a.top) / std::max(1, s.line_height));
}

// Rebuilds the advances, line height and lines that the other functions here index by text
// position, so it has to run after a change of text, font or size and before they are used.
void lay_out(HWND edit, EditState& s) {
  const std::u16string shown = shown_text(s);
  s.advances.assign(shown.size(), 0);
  HDC hdc = GetDC(edit);
  if (hdc) {
    HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
    TEXTMETRICW tm{};
    GetTextMetricsW(hdc, &tm);
    s.line_height = std::max<int>(1, tm.tmHeight);
    if (!shown.empty()) {
      std::vector<int> ends(shown.size(), 0);
      SIZE size{};
      GetTextExtentExPointW(hdc, reinterpret_cast<LPCWSTR>(shown.data()), int(shown.size()), 0, nullptr, ends.data(),
                            &size);
      // The measured extents run from the start of the text, so each advance is a difference: ends
      // of 6, 13 and 18 give 6, 7 and 5.
      for (size_t i = 0; i < shown.size(); ++i) s.advances[i] = ends[i] - (i ? ends[i - 1] : 0);
    }
    SelectObject(hdc, old);
    ReleaseDC(edit, hdc);
  }
  // Line breaks take no room, whatever width the font gave them, so they shift neither the caret
  // nor the alignment.
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] == u'\r' || shown[i] == u'\n') s.advances[i] = 0;
  RECT a = text_area(edit, s);
  s.lines = lay_out_lines(shown, s.advances, wraps(edit) ? int(a.right - a.left) : 0);
  // A shorter text can leave first_line past the end. The clamp needs at least one line, even for
  // an empty text, or its upper bound would be -1.
  s.first_line = std::clamp(s.first_line, 0, int(s.lines.size()) - 1);
  sync_scroll_bar(edit, s);
}

POINT position_of(HWND edit, const EditState& s, size_t pos) {
  RECT a = text_area(edit, s);
  size_t n = line_of(s.lines, pos);
  const EditLine& l = s.lines[n];
  int x = a.left + line_offset(edit, s, l, a.right - a.left) + x_in_line(s, l, pos) - s.scroll_x;
  int y = a.top + (int(n) - s.first_line) * s.line_height;
  return POINT{x, y};
}

size_t char_in_line(HWND edit, const EditState& s, size_t n, int client_x) {
  RECT a = text_area(edit, s);
  n = std::min(n, s.lines.size() - 1);
  const EditLine& l = s.lines[n];
  int x = client_x - a.left - line_offset(edit, s, l, a.right - a.left) + s.scroll_x;
  // The nearer edge of the character under the point.
  size_t pos = l.start;
  int edge = 0;
  while (pos < l.start + l.length) {
    int w = s.advances[pos];
    // For a character 10 wide the split is at 5: an x of 4 stays before it, an x of 5 goes on to
    // its far edge.
    if (x < edge + (w + 1) / 2) break;
    edge += w;
    ++pos;
  }
  // A wrapped line's last position is the next line's first: stay on this line.
  bool wrapped = n + 1 < s.lines.size() && s.lines[n + 1].start == l.start + l.length;
  // The check against l.start keeps an empty line from giving a position on the line before it.
  if (wrapped && pos == l.start + l.length && pos > l.start) --pos;
  return pos;
}

size_t char_at(HWND edit, const EditState& s, POINT p) {
  RECT a = text_area(edit, s);
  const int h = std::max(1, s.line_height);
  int dy = p.y - a.top;
  // Division truncates towards zero, so rows above the area are rounded away from it: at a height
  // of 16, dy -1 gives row -1 and dy -17 gives row -2. A drag above the text thus reaches the line
  // above.
  int row = dy >= 0 ? dy / h : -((-dy + h - 1) / h);
  int n = std::clamp(s.first_line + row, 0, int(s.lines.size()) - 1);
  return char_in_line(edit, s, size_t(n), p.x);
}

bool scroll_to_caret(HWND edit, EditState& s, bool notify) {
  RECT a = text_area(edit, s);
  const size_t caret = s.model.caret();
  const size_t n = line_of(s.lines, caret);
  bool moved_v = false, moved_h = false;
  if (multiline(edit)) {
    int shown = visible_lines(edit, s);
    int first = s.first_line;
    if (int(n) < first) first = int(n);
    if (int(n) >= first + shown) first = int(n) - shown + 1;
    moved_v = first != s.first_line;
    s.first_line = first;
  }
  if (!wraps(edit)) {
    const EditLine& l = s.lines[n];
    int width = std::max(1, int(a.right - a.left));
    int x = line_offset(edit, s, l, width) + x_in_line(s, l, caret);
    int scroll = s.scroll_x;
    // Out of view the text moves by a quarter of the width, so typing on does not scroll at
    // every character.
    if (x < scroll) scroll = std::max(0, x - width / 4);
    // With a width of 100 and no scroll, a caret at 130 gives a scroll of 55 and lands at 75,
    // leaving a quarter of the width free for typing.
    if (x >= scroll + width) scroll = x - width + width / 4;
    moved_h = scroll != s.scroll_x;
    s.scroll_x = scroll;
  } else {
    moved_h = s.scroll_x != 0;
    s.scroll_x = 0;
  }
  // The bar is brought up to date before the parent is told, so a handler that reads it finds the
  // new position.
  if (moved_v) sync_scroll_bar(edit, s);
  if (notify && moved_h) notify_parent(edit, EN_HSCROLL);
  if (notify && moved_v) notify_parent(edit, EN_VSCROLL);
  return moved_h || moved_v;
}

void sync_scroll_bar(HWND edit, const EditState& s) {
  if (!(style_of(edit) & WS_VSCROLL) || !multiline(edit)) return;
  // The range includes its end, so 20 lines with a page of 5 give 0 to 19 and a furthest position
  // of 15, the same as last_top in scroll_by_bar.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, int(s.lines.size()) - 1,
                UINT(visible_lines(edit, s)), s.first_line, 0};
  SetScrollInfo(edit, SB_VERT, &si, TRUE);
}

int scroll_by_bar(HWND edit, EditState& s, WORD request) {
  const int page = visible_lines(edit, s);
  const int last_top = std::max(0, int(s.lines.size()) - page);
  int first = s.first_line;
  switch (request) {
    case SB_LINEUP: --first; break;
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = last_top; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The thumb position is read from the bar because the request holds none, and a scroll
      // message would carry only 16 bits of it.
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (GetScrollInfo(edit, SB_VERT, &si)) first = si.nTrackPos;
      break;
    }
    default: return 0;
  }
  first = std::clamp(first, 0, last_top);
  const int moved = first - s.first_line;
  if (moved == 0) return 0;
  // first_line is stored before the calls below, since both the bar and the caret position are
  // worked out from it.
  s.first_line = first;
  sync_scroll_bar(edit, s);
  place_caret(edit, s);
  InvalidateRect(edit, nullptr, TRUE);
  notify_parent(edit, EN_VSCROLL);
  return moved;
}

void place_caret(HWND edit, const EditState& s) {
  // The system caret is shared between windows, so an edit without the focus must not move it.
  if (!s.focus) return;
  POINT p = position_of(edit, s, s.model.caret());
  SetCaretPos(p.x, p.y);
}

void paint_edit(HWND edit, HDC hdc, const EditState& s) {
  const DWORD style = style_of(edit);
  const bool enabled = IsWindowEnabled(edit);
  RECT rc{};
  GetClientRect(edit, &rc);
  // Read-only and disabled edits take the colours of a static.
  UINT colour_message = (s.read_only || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = parent_colors(edit, hdc, colour_message);
  if (brush) FillRect(hdc, &rc, brush);
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  // Read after the parent's colours and the grey of a disabled edit are set, so unselected runs
  // return to the right colour after a highlighted one.
  const COLORREF normal = GetTextColor(hdc);
  SetBkMode(hdc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(hdc, font_or_system(s.font));

  const std::u16string shown = shown_text(s);
  const RECT area = text_area(edit, s);
  const bool show_selection = s.model.has_selection() && (s.focus || (style & ES_NOHIDESEL));
  const size_t sel_from = s.model.selection_start(), sel_to = s.model.selection_end();
  IntersectClipRect(hdc, area.left, 0, area.right, rc.bottom);
  // One line more than fits is painted, to fill the partly visible row at the bottom.
  const int last = std::min<int>(int(s.lines.size()), s.first_line + visible_lines(edit, s) + 1);
  for (int n = s.first_line; n < last; ++n) {
    const EditLine& l = s.lines[size_t(n)];
    POINT at = position_of(edit, s, l.start);
    // The line in up to three runs: before, inside and after the selection.
    const size_t end = l.start + l.length;
    size_t cuts[4] = {l.start, end, end, end};
    if (show_selection) {
      // For a line from 10 to 20, a selection from 15 to 30 gives cuts 10, 15, 20, 20. A selection
      // that ends before the line gives 10, 10, 10, 20, so the whole line is drawn as the run
      // after it.
      cuts[1] = std::clamp(sel_from, l.start, end);
      cuts[2] = std::clamp(sel_to, l.start, end);
    }
    int x = at.x;
    for (int run = 0; run < 3; ++run) {
      size_t from = cuts[run], to = cuts[run + 1];
      if (from >= to) continue;
      int width = 0;
      // The stored advances place the runs, so the highlight's edges agree with position_of and
      // the caret.
      for (size_t i = from; i < to; ++i) width += s.advances[i];
      bool selected = run == 1;
      if (selected) {
        RECT box{x, at.y, x + width, at.y + s.line_height};
        FillRect(hdc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(hdc, normal);
      }
      ExtTextOutW(hdc, x, at.y, 0, nullptr, reinterpret_cast<LPCWSTR>(shown.data() + from), UINT(to - from), nullptr);
      x += width;
    }
  }
  SelectObject(hdc, old_font);
}

}  // namespace ce::controls
