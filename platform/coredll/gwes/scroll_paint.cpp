// How a scroll bar looks on the handset: flat square arrow buttons framed in the window frame
// colour with a solid triangle, the track in the scroll bar colour, and the thumb as a white
// block framed like the buttons. A bar that cannot scroll shows grey triangles and no thumb.
#include <algorithm>

#include "coredll/gwes/scroll_bars.h"
#include "coredll/gwes/state.h"

namespace ce::gwes {
namespace {

enum class Direction { Up, Down, Left, Right };

void fill(HDC hdc, const RECT& r, int color) { FillRect(hdc, &r, GetSysColorBrush(color)); }
void frame(HDC hdc, const RECT& r, int color) { FrameRect(hdc, &r, GetSysColorBrush(color)); }

// A solid triangle centred in `r`, its point towards `d`.
void triangle(HDC hdc, const RECT& r, Direction d, int color) {
  bool vertical = d == Direction::Up || d == Direction::Down;
  int across = vertical ? r.right - r.left : r.bottom - r.top;
  int base = std::max(3, across / 2) | 1;  // odd, so that the point is one pixel
  int height = base / 2 + 1;
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  POINT pts[3];
  if (vertical) {
    int top = cy - height / 2;
    int tip = d == Direction::Up ? top : top + height - 1;
    int flat = d == Direction::Up ? top + height - 1 : top;
    pts[0] = {cx - base / 2, flat};
    pts[1] = {cx + base / 2, flat};
    pts[2] = {cx, tip};
  } else {
    int left = cx - height / 2;
    int tip = d == Direction::Left ? left : left + height - 1;
    int flat = d == Direction::Left ? left + height - 1 : left;
    pts[0] = {flat, cy - base / 2};
    pts[1] = {flat, cy + base / 2};
    pts[2] = {tip, cy};
  }
  COLORREF c = GetSysColor(color);
  HBRUSH brush = CreateSolidBrush(c);
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ ob = SelectObject(hdc, brush);
  HGDIOBJ op = SelectObject(hdc, pen);
  Polygon(hdc, pts, 3);
  SelectObject(hdc, ob);
  SelectObject(hdc, op);
  DeleteObject(brush);
  DeleteObject(pen);
}

void arrow_button(HDC hdc, const RECT& r, Direction d, bool on) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  fill(hdc, r, COLOR_BTNFACE);
  frame(hdc, r, COLOR_WINDOWFRAME);
  triangle(hdc, r, d, on ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

}  // namespace

void paint_scroll_bar(HDC hdc, const RECT& rect, const ScrollModel& m, bool vertical, bool enabled) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  ScrollModel shown = m;
  if (!enabled) shown.arrows = ESB_DISABLE_BOTH;
  ScrollGeometry g = scroll_geometry(shown, rect, vertical);
  fill(hdc, g.track, COLOR_SCROLLBAR);
  bool usable = shown.usable();
  arrow_button(hdc, g.up, vertical ? Direction::Up : Direction::Left, usable && !(shown.arrows & ESB_DISABLE_UP));
  arrow_button(hdc, g.down, vertical ? Direction::Down : Direction::Right, usable && !(shown.arrows & ESB_DISABLE_DOWN));
  if (g.thumb_length > 0) {
    fill(hdc, g.thumb, COLOR_WINDOW);
    frame(hdc, g.thumb, COLOR_WINDOWFRAME);
  }
}

void paint_window_scroll_bars(HWND hwnd, HDC dc) {
  RECT bars[2], corner;
  ScrollModel models[2];
  bool enabled;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hwnd);
    if (!w) return;
    for (int bar : {SB_HORZ, SB_VERT}) {
      bars[bar] = scroll_bar_rect_locked(w, bar);
      models[bar] = w->scroll[bar];
    }
    corner = scroll_corner_rect_locked(w);
    enabled = !(w->style & WS_DISABLED);
  }
  for (int bar : {SB_HORZ, SB_VERT}) paint_scroll_bar(dc, bars[bar], models[bar], bar == SB_VERT, enabled);
  if (!rect_empty(corner)) fill(dc, corner, COLOR_BTNFACE);
}

}  // namespace ce::gwes
