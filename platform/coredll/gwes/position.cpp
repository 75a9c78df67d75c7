// SetWindowPos, MoveWindow, ShowWindow, EnableWindow and the visibility queries.
#include <algorithm>

#include "coredll/gwes/activation.h"
#include "coredll/gwes/paint.h"

namespace ce::gwes {
namespace {

// Hiding a window hides its whole subtree, so none of it may go on asking for WM_PAINT.
void clear_updates_locked(Window* w) {
  w->update.clear();
  w->erase_pending = false;
  w->frame_pending = false;
  update_paint_state_locked(*w);
  for (Window* c : w->children) clear_updates_locked(c);
}

// Moves w in its siblings' z-order; true when its place changed.
bool restack_locked(Window* w, HWND after) {
  auto& sibs = siblings_locked(w);
  // The old order is kept for comparison: a window put where it already stands reports no change
  // and causes no repaint.
  auto before = sibs;
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    bring_to_top_locked(w);
  } else if (after == HWND_BOTTOM) {
    std::erase(sibs, w);
    sibs.push_back(w);
  } else {
    Window* a = find_locked(after);
    // The window to insert after must be another sibling; otherwise the order is left as it was.
    if (!a || a == w || std::find(sibs.begin(), sibs.end(), a) == sibs.end()) return false;
    std::erase(sibs, w);
    // The position is searched for after the erase, which shifts the elements: moving A behind C
    // in [A, B, C] gives [B, C, A]. The front of the list is the top.
    sibs.insert(std::find(sibs.begin(), sibs.end(), a) + 1, w);
  }
  return before != sibs;
}

bool activating_show(int cmd) {
  return cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED || cmd == SW_SHOW || cmd == SW_RESTORE ||
         cmd == SW_SHOWDEFAULT;
}

}  // namespace
}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

// Runs in stages, because messages are sent with the lock released: announce the change, compute
// the client area, commit under the lock, report it, then activate. Each stage looks the window up
// again, as a handler may have destroyed it.
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  State& s = state();
  WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hWnd);
    if (!w) return FALSE;
    // Values the caller asked to keep are filled in from the current rectangle, so the
    // WM_WINDOWPOSCHANGING handler sees a complete position.
    if (uFlags & SWP_NOMOVE) wp.x = w->rect.left, wp.y = w->rect.top;
    if (uFlags & SWP_NOSIZE) wp.cx = w->rect.right - w->rect.left, wp.cy = w->rect.bottom - w->rect.top;
  }
  if (!(uFlags & SWP_NOSENDCHANGING)) send(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));

  // Built after the message, so the handler's edits to place and size count. Negative sizes become
  // 0.
  RECT target{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  bool moved, sized;
  RECT old_rect;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hWnd);
    if (!w) return FALSE;
    old_rect = w->rect;
    moved = target.left != old_rect.left || target.top != old_rect.top;
    sized = (target.right - target.left) != (old_rect.right - old_rect.left) ||
            (target.bottom - target.top) != (old_rect.bottom - old_rect.top);
  }
  RECT client = target;
  if (sized || (uFlags & SWP_FRAMECHANGED)) {
    // `client` goes in as the window rectangle and comes back as the client rectangle, the handler
    // having cut the frame off it.
    send(hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  }
  bool hiding = false, showing = false;
  bool top_level = false;
  bool client_resized = false;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hWnd);
    if (!w) return FALSE;
    top_level = !w->parent;
    bool was_visible = visible_locked(w);
    Region old_area = was_visible ? Region(window_rect_screen_locked(w)) : Region();
    // A mere move shifts the client area by the same distance: a window going from left 10 to 30
    // takes a client left of 13 to 33.
    if (!(sized || (uFlags & SWP_FRAMECHANGED))) client = rect_offset(w->client, target.left - old_rect.left, target.top - old_rect.top);
    w->rect = target;
    client_resized = (client.right - client.left) != (w->client.right - w->client.left) ||
                     (client.bottom - client.top) != (w->client.bottom - w->client.top);
    w->client = client;
    bool restacked = !(uFlags & SWP_NOZORDER) && restack_locked(w, wp.hwndInsertAfter);
    if ((uFlags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
      w->style |= WS_VISIBLE;
      showing = true;
    }
    if ((uFlags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
      w->style &= ~WS_VISIBLE;
      hiding = true;
      // Needs the window's pending paint dropped here, since a hidden window isn't painted.
      clear_updates_locked(w);
    }
    bool now_visible = visible_locked(w);
    if (!(uFlags & SWP_NOREDRAW)) {
      if (was_visible && (!now_visible || moved || sized)) {
        // Only what the window no longer covers needs repainting below it: moving from 0..100 to
        // 10..110 uncovers the strip 0..10.
        if (now_visible) old_area.subtract(window_rect_screen_locked(w));
        invalidate_uncovered_locked(w, old_area);
      }
      if (now_visible && (!was_visible || moved || sized || restacked || (uFlags & SWP_FRAMECHANGED)))
        invalidate_window_locked(w);
    }
    publish_locked(w);
    // From here the flags tell WM_WINDOWPOSCHANGED what really changed, whatever the caller asked
    // for.
    if (!moved) wp.flags |= SWP_NOMOVE;
    // A new frame (a scroll bar shown or hidden) can resize the client area alone: the window
    // hears of that size as of any other.
    if (!sized) wp.flags |= SWP_NOSIZE;
    if (client_resized) wp.flags &= ~UINT(SWP_NOSIZE);
    wp.x = target.left;
    wp.y = target.top;
    wp.cx = target.right - target.left;
    wp.cy = target.bottom - target.top;
  }
  send(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (hiding) release_activation(hWnd);
  else if (top_level && !(uFlags & SWP_NOACTIVATE) && (showing || !(uFlags & SWP_HIDEWINDOW))) {
    Lock lock(s.mutex);
    // The WM_WINDOWPOSCHANGED handler may have hidden or destroyed the window, so its state is
    // read afresh before it is activated.
    Window* w = find_locked(hWnd);
    bool can = w && (w->style & WS_VISIBLE) && !(w->ex_style & WS_EX_NOACTIVATE) && !w->destroying;
    lock.unlock();
    if (can) activate(hWnd, WA_ACTIVE);
  }
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  State& s = state();
  bool was, child, active;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hWnd);
    if (!w) return FALSE;
    // This is the window's own bit, which can be set while a parent is hidden; it is also what the
    // function returns, not success.
    was = (w->style & WS_VISIBLE) != 0;
    child = w->parent != nullptr;
    active = s.active == w;
  }
  // The handset has no minimised windows: minimising takes the window off the screen.
  bool show = !(nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED ||
                nCmdShow == SW_SHOWMINNOACTIVE);
  bool activates = !child && activating_show(nCmdShow);
  // With both flags set SetWindowPos ignores the zero rectangle in `wa`; only maximising clears
  // them and supplies a real one.
  UINT flags = SWP_NOMOVE | SWP_NOSIZE;
  if (child || !activates) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  RECT wa{};
  if (show && nCmdShow == SW_SHOWMAXIMIZED && !child) {
    wa = work_area();
    flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    Lock lock(s.mutex);
    if (Window* w = find_locked(hWnd)) w->style |= WS_MAXIMIZE;
  }
  // No WM_SHOWWINDOW goes out when visibility stays the same. A visible window is then only
  // repositioned to maximise it or to activate it when it isn't active.
  if (show == was) {
    if (show && (!(flags & SWP_NOMOVE) || (activates && !active)))
      SetWindowPos(hWnd, HWND_TOP, wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top, flags);
    return was ? TRUE : FALSE;
  }
  // Sent before the style changes, so the handler still finds the old visibility.
  send(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  if (!show) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  SetWindowPos(hWnd, HWND_TOP, wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top, flags);
  return was ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  return w && visible_locked(w);
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  State& s = state();
  bool was_disabled, changed, lose_focus = false, lose_capture = false;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hWnd);
    if (!w) return FALSE;
    was_disabled = (w->style & WS_DISABLED) != 0;
    // The two values have opposite senses, so equality means a change: disabled (true) and asked
    // to enable (true) differ in state, while disabled and asked to disable do not.
    changed = was_disabled == (bEnable != FALSE);
    if (bEnable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    if (changed && !bEnable) {
      // Focus is also lost when it sits in a descendant of the disabled window; capture is given
      // up only by the window itself.
      lose_focus = s.focus && (s.focus == w || is_descendant_locked(w, s.focus));
      lose_capture = s.capture == w;
    }
    publish_locked(w);
  }
  // Focus and capture are released after the lock is dropped and before WM_ENABLE tells the
  // window.
  if (lose_focus) set_focus(nullptr);
  if (lose_capture) ReleaseCapture();
  if (changed) send(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return was_disabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  // Tests the window's own style bit only; a disabled parent makes no difference.
  return w && !(w->style & WS_DISABLED);
}

}  // extern "C"
