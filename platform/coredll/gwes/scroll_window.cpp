// ScrollWindowEx and ScrollDC: what shows in a rectangle moves by (dx, dy), and what the move
// uncovers, or what could not be moved because it did not show, is left to paint. Only the
// pixels inside the clipping rectangle change.
#include <algorithm>
#include <vector>

#include "coredll/gwes/caret.h"
#include "coredll/gwes/paint.h"

namespace ce::gwes {
namespace {

RECT client_box(const Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

// Copies the pixels of `from` (rectangles of `dc`) to where they land, offset by (dx, dy),
// reading them all before any is written so that overlapping moves come out right.
void move_pixels(HDC dc, const Region& from, int dx, int dy) {
  if (from.empty()) return;
  RECT src = from.bounds();
  int w = src.right - src.left, h = src.bottom - src.top;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  if (!mem || !bmp) {
    if (bmp) DeleteObject(bmp);
    if (mem) DeleteDC(mem);
    return;
  }
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, dc, src.left, src.top, SRCCOPY);
  for (const RECT& r : from.rects())
    BitBlt(dc, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, mem, r.left - src.left, r.top - src.top, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

// The parts of `area` left to paint after a move of `shown` (the pixels that can move) by
// (dx, dy) inside `area`.
Region uncovered_by(const Region& area, Region shown, int dx, int dy) {
  shown.offset(dx, dy);
  shown.intersect(area);
  Region left = area;
  left.subtract(shown);
  return left;
}

// Gives `out` the rectangles of `r` (when asked for), and the rectangle around them.
int report(const Region& r, HRGN out, LPRECT box) {
  if (box) *box = r.empty() ? RECT{0, 0, 0, 0} : r.bounds();
  if (out) {
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(out, none, nullptr, RGN_COPY);
    DeleteObject(none);
    for (const RECT& rc : r.rects()) {
      HRGN part = CreateRectRgnIndirect(&rc);
      CombineRgn(out, out, part, RGN_OR);
      DeleteObject(part);
    }
  }
  return r.empty() ? NULLREGION : r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT within(const RECT* r, const RECT& box) { return r ? rect_intersect(*r, box) : box; }

}  // namespace
}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                          LPRECT prcUpdate, UINT flags) {
  Region movable, left;
  std::vector<HWND> children;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hWnd);
    if (!w) return ERROR;
    RECT box = client_box(w);
    RECT scroll = within(prcScroll, box);
    Region area(rect_intersect(scroll, within(prcClip, box)));
    // Only what shows can be moved; the rest of the area is left to paint.
    POINT o = client_origin_locked(w);
    Region shown = visible_region_locked(w, true);
    shown.offset(-o.x, -o.y);
    movable = Region(scroll);
    movable.intersect(shown);
    left = uncovered_by(area, movable, dx, dy);
    // A move lands inside the clipping area only.
    Region landing = movable;
    landing.offset(dx, dy);
    landing.intersect(area);
    landing.offset(-dx, -dy);
    movable = landing;
    // What was waiting to be painted moves along with the pixels.
    Region pending = w->update;
    pending.intersect(scroll);
    if (!pending.empty()) {
      w->update.subtract(scroll);
      pending.offset(dx, dy);
      pending.intersect(area);
      w->update.add(pending);
      update_paint_state_locked(*w);
    }
    if (flags & SW_INVALIDATE) invalidate_locked(w, left, (flags & SW_ERASE) != 0, false);
    if (flags & SW_SCROLLCHILDREN)
      for (Window* c : w->children)
        if (!prcScroll || !rect_empty(rect_intersect(rect_offset(c->rect, -w->client.left, -w->client.top), scroll)))
          children.push_back(c->handle);
  }
  // The caret comes off first, so that its inverted pixels do not travel with the rest.
  caret_before_paint(hWnd);
  if (HDC dc = GetDC(hWnd)) {
    move_pixels(dc, movable, dx, dy);
    ReleaseDC(hWnd, dc);
  }
  caret_after_paint(hWnd);
  for (HWND c : children) {
    RECT r{};
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return report(left, hrgnUpdate, prcUpdate);
}

BOOL WINAPI ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
                     LPRECT lprcUpdate) {
  RECT clip_box{};
  if (GetClipBox(hDC, &clip_box) == ERROR) return FALSE;
  RECT scroll = within(lprcScroll, clip_box);
  Region area(rect_intersect(scroll, within(lprcClip, clip_box)));
  Region movable(scroll);
  Region left = uncovered_by(area, movable, dx, dy);
  movable.offset(dx, dy);
  movable.intersect(area);
  movable.offset(-dx, -dy);
  move_pixels(hDC, movable, dx, dy);
  report(left, hrgnUpdate, lprcUpdate);
  return TRUE;
}

}  // extern "C"
