// Window and client rectangles, coordinate mapping and hit testing by position.
#include "coredll/gwes/state.h"

using namespace ce::gwes;

namespace {

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The deepest visible, enabled window at p (screen), starting with w; a disabled child passes
// the point on to its parent.
Window* deepest_locked(Window* w, POINT p) {
  if (!inside(client_rect_screen_locked(w), p)) return w;
  for (Window* c : w->children) {
    // A see-through child (WS_EX_TRANSPARENT) lets the stylus reach what lies under it.
    if (!(c->style & WS_VISIBLE) || (c->ex_style & WS_EX_TRANSPARENT) || !inside(window_rect_screen_locked(c), p))
      continue;
    if (c->style & WS_DISABLED) return w;
    return deepest_locked(c, p);
  }
  return w;
}

}  // namespace

namespace ce::gwes {

// The window a stylus at p (screen) reaches: the topmost visible top-level window there, then
// the deepest visible enabled child. Null when p is on no window or on a disabled top-level
// window.
Window* window_at_locked(POINT p) {
  for (Window* t : state().top_levels) {
    if (!(t->style & WS_VISIBLE) || !inside(t->rect, p)) continue;
    if (t->style & WS_DISABLED) return nullptr;
    return deepest_locked(t, p);
  }
  return nullptr;
}

}  // namespace ce::gwes

extern "C" {

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w || !lpRect) return FALSE;
  *lpRect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w || !lpRect) return FALSE;
  *lpRect = window_rect_screen_locked(w);
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w || !lpPoint) return FALSE;
  POINT o = client_origin_locked(w);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w || !lpPoint) return FALSE;
  POINT o = client_origin_locked(w);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  Lock lock(state().mutex);
  POINT from{}, to{};
  if (hWndFrom) {
    Window* w = find_locked(hWndFrom);
    if (!w) return 0;
    from = client_origin_locked(w);
  }
  if (hWndTo) {
    Window* w = find_locked(hWndTo);
    if (!w) return 0;
    to = client_origin_locked(w);
  }
  int dx = from.x - to.x, dy = from.y - to.y;
  SetLastError(ERROR_SUCCESS);
  if (lpPoints) {
    for (UINT i = 0; i < cPoints; ++i) {
      lpPoints[i].x += dx;
      lpPoints[i].y += dy;
    }
  }
  return MAKELONG(WORD(dx), WORD(dy));
}

HWND WINAPI WindowFromPoint(POINT Point) {
  Lock lock(state().mutex);
  Window* w = window_at_locked(Point);
  return w ? w->handle : nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  Lock lock(state().mutex);
  Window* p = find_locked(hWndParent);
  if (!p) return nullptr;
  RECT box{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!inside(box, Point)) return nullptr;
  POINT screen{Point.x + client_origin_locked(p).x, Point.y + client_origin_locked(p).y};
  for (Window* c : p->children)
    if (inside(window_rect_screen_locked(c), screen)) return c->handle;
  return p->handle;
}

}  // extern "C"
