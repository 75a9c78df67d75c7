// InvalidateRect and friends, BeginPaint/EndPaint and the window DCs.
#include <map>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/caret.h"
#include "coredll/gwes/paint.h"
#include "coredll/gwes/served_screen.h"

namespace ce::gwes {
namespace {

RECT client_box(const Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

// The DCs handed out by GetDC, GetWindowDC and BeginPaint, until they are released.
std::map<HDC, HWND>& open_dcs() {
  // Allocated once and not destroyed, so the map outlives static destruction at exit.
  static auto* m = new std::map<HDC, HWND>;
  return *m;
}

// `origin` is where the DC's 0,0 lies on the screen, and `clip` is in screen coordinates. The lock
// is taken here, so callers close their own locked block first.
HDC make_dc(HWND hwnd, POINT origin, const Region& clip) {
  prepare_served_screen();
  HDC dc = gdi::create_surface_dc(gdi::screen_surface(), origin, clip.rects());
  if (dc) {
    Lock lock(state().mutex);
    open_dcs()[dc] = hwnd;
  }
  return dc;
}

bool release_dc(HDC dc) {
  {
    Lock lock(state().mutex);
    // Erasing the entry doubles as the ownership test: a handle released twice, or one not handed
    // out here, stops before it reaches the GDI.
    if (!open_dcs().erase(dc)) return false;
  }
  gdi::release_surface_dc(dc);
  note_screen_painted();
  return true;
}

}  // namespace
}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  State& s = state();
  Lock lock(s.mutex);
  // Without a window every top-level window is redrawn in full, frames and children included;
  // lpRect and bErase play no part.
  if (!hWnd) {
    for (Window* t : s.top_levels) invalidate_window_locked(t);
    return TRUE;
  }
  Window* w = find_locked(hWnd);
  if (!w) return FALSE;
  invalidate_locked(w, Region(lpRect ? *lpRect : client_box(w)), bErase != FALSE, false);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w) return FALSE;
  if (lpRect) w->update.subtract(*lpRect);
  else w->update.clear();
  // A partly validated window keeps its pending erase for the part that remains.
  if (w->update.empty()) w->erase_pending = false;
  update_paint_state_locked(*w);
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  bool erase_now = false;
  RECT box{};
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hWnd);
    if (!w) return FALSE;
    // Drops what lies outside the present client area, for instance after the window has shrunk.
    w->update.intersect(client_box(w));
    box = w->update.bounds();
    erase_now = bErase && w->erase_pending && !w->update.empty();
  }
  if (lpRect) *lpRect = box;
  if (erase_now) {
    Region clip;
    POINT origin{};
    {
      Lock lock(state().mutex);
      Window* w = find_locked(hWnd);
      if (!w) return FALSE;
      // Cleared before WM_ERASEBKGND is sent, so a later BeginPaint doesn't erase the same area
      // again. The update region itself stays.
      w->erase_pending = false;
      origin = client_origin_locked(w);
      clip = w->update;
      clip.offset(origin.x, origin.y);
      clip.intersect(visible_region_locked(w, true));
    }
    HDC dc = make_dc(hWnd, origin, clip);
    send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    release_dc(dc);
  }
  return !rect_empty(box);
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  {
    Lock lock(state().mutex);
    if (!find_locked(hWnd)) return FALSE;
  }
  paint_now(hWnd);
  return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool frame = false;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hWnd);
    if (!w) return nullptr;
    // The flag is taken and cleared in one locked step, so the frame is painted once for each
    // request.
    frame = w->frame_pending;
    w->frame_pending = false;
    update_paint_state_locked(*w);
  }
  if (frame) send(hWnd, WM_NCPAINT, 1, 0);
  caret_before_paint(hWnd);

  Region clip;
  POINT origin{};
  RECT paint_box{};
  bool erase = false;
  {
    Lock lock(state().mutex);
    // The window is looked up again because the WM_NCPAINT handler ran unlocked and may have
    // destroyed it.
    Window* w = find_locked(hWnd);
    if (!w) return nullptr;
    Region update = w->update;
    update.intersect(client_box(w));
    // rcPaint stays in client coordinates and ignores covering windows, while the clip is in
    // screen coordinates: {10, 10, 50, 40} in a client area at (0, 26) clips to {10, 36, 50, 66}.
    paint_box = update.bounds();
    erase = w->erase_pending;
    // Emptying the region is what stops the message loop from producing WM_PAINT again. It happens
    // before any drawing, so an invalidation made while painting counts towards the next WM_PAINT.
    w->update.clear();
    w->erase_pending = false;
    update_paint_state_locked(*w);
    origin = client_origin_locked(w);
    update.offset(origin.x, origin.y);
    clip = visible_region_locked(w, true);
    clip.intersect(update);
  }
  HDC dc = make_dc(hWnd, origin, clip);
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = dc;
  lpPaint->rcPaint = paint_box;
  // A zero result means the handler did not erase the background, and fErase passes that job on to
  // the painter.
  if (erase && dc) lpPaint->fErase = send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  release_dc(lpPaint->hdc);
  caret_after_paint(hWnd);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  Region clip;
  POINT origin{};
  {
    Lock lock(state().mutex);
    if (!hWnd) {
      // The screen DC covers the whole surface and is not clipped by any window.
      ce::gdi::Surface& s = ce::gdi::screen_surface();
      clip = Region(RECT{0, 0, s.width, s.height});
    } else {
      Window* w = find_locked(hWnd);
      if (!w) return nullptr;
      origin = client_origin_locked(w);
      clip = visible_region_locked(w, true);
    }
  }
  return make_dc(hWnd, origin, clip);
}

HDC WINAPI GetWindowDC(HWND hWnd) {
  if (!hWnd) return GetDC(nullptr);
  Region clip;
  POINT origin{};
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hWnd);
    if (!w) return nullptr;
    RECT wr = window_rect_screen_locked(w);
    origin = POINT{wr.left, wr.top};
    // With client_only false the frame is included, but visible children are still cut out.
    clip = visible_region_locked(w, false);
  }
  return make_dc(hWnd, origin, clip);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  (void)hWnd;
  return release_dc(hDC) ? 1 : 0;
}

}  // extern "C"
