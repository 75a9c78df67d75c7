/*
 * Computes popup rectangles from sizes and points, without touching a window. layout_rows stacks
 * the rows and yields the whole size, which place_popup or place_submenu then turns into a corner
 * on the screen. Both try the preferred side, then the opposite one, and finally clamp with
 * keep_inside.
 */
#include "coredll/menus/popup_layout.h"

#include <algorithm>

namespace ce::menus {
namespace {

// Moves [start, start + length) into [low, high) when it fits, else to `low`.
int keep_inside(int start, int length, int low, int high) {
  // In [0, 240), start 230 with length 50 becomes 190; length 300 gives -60, which the next line
  // raises to 0.
  if (start + length > high) start = high - length;
  return std::max(start, low);
}

bool overlaps(const RECT& a, const RECT& b) {
  // Edges that only touch do not overlap, so a menu may start exactly at the excluded rectangle's
  // bottom.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::vector<RECT> layout_rows(const std::vector<RowSpec>& rows, const PopupMetrics& m, SIZE& size) {
  int widest = 0;
  for (const RowSpec& r : rows) widest = std::max(widest, r.text_width);
  // With the default metrics, a 40 wide text and a separator give width 70, rows from y 1 to 19
  // and 19 to 26, and a size of 72 by 27.
  int width = m.check_width + widest + m.arrow_width;
  std::vector<RECT> out;
  int y = m.border;
  for (const RowSpec& r : rows) {
    int h = r.separator ? m.separator_height : m.row_height;
    out.push_back(RECT{m.border, y, m.border + width, y + h});
    y += h;
  }
  size = SIZE{width + 2 * m.border, y + m.border};
  return out;
}

POINT place_popup(SIZE size, POINT at, UINT flags, const RECT& screen, const RECT* exclude) {
  int x = at.x, y = at.y;
  if (flags & TPM_RIGHTALIGN)
    x -= size.cx;
  else if (flags & TPM_CENTERALIGN)
    x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN)
    y -= size.cy;
  else if (flags & TPM_VCENTERALIGN)
    y -= size.cy / 2;
  // Off an edge: to the other side of the point, as long as that side fits.
  if (x + size.cx > screen.right && at.x - size.cx >= screen.left) x = at.x - size.cx;
  if (x < screen.left && at.x + size.cx <= screen.right) x = at.x;
  if (y + size.cy > screen.bottom && at.y - size.cy >= screen.top) y = at.y - size.cy;
  if (y < screen.top && at.y + size.cy <= screen.bottom) y = at.y;
  x = keep_inside(x, size.cx, screen.left, screen.right);
  y = keep_inside(y, size.cy, screen.top, screen.bottom);
  RECT menu{x, y, x + size.cx, y + size.cy};
  if (exclude && overlaps(menu, *exclude)) {
    if (flags & TPM_VERTICAL) {
      // With the screen's bottom at 320 and an excluded strip from 280 to 300, a menu 100 high
      // does not fit below and goes to y 180. If it fits neither way, the screen's top edge wins
      // over staying clear.
      y = exclude->bottom + size.cy <= screen.bottom ? exclude->bottom : exclude->top - size.cy;
      y = std::max<int>(y, screen.top);
    } else {
      x = exclude->right + size.cx <= screen.right ? exclude->right : exclude->left - size.cx;
      x = std::max<int>(x, screen.left);
    }
  }
  return POINT{x, y};
}

POINT place_submenu(SIZE size, const RECT& parent_menu, const RECT& item, const RECT& screen) {
  int x = parent_menu.right + size.cx <= screen.right ? parent_menu.right : parent_menu.left - size.cx;
  x = keep_inside(x, size.cx, screen.left, screen.right);
  // One pixel up, so that below a one pixel border the submenu's first row lines up with the item.
  int y = keep_inside(item.top - 1, size.cy, screen.top, screen.bottom);
  return POINT{x, y};
}

}  // namespace ce::menus
