/*
 * Decides which window is active, which has the focus and which has captured the mouse, and tells
 * the windows and the device station of changes. The process's view is in the shared State:
 * active, focus, capture, and background, which is set while another process is in front.
 * Activation raises a window and exchanges WM_ACTIVATE; set_focus activates the focus window's
 * root first if needed. State is read and changed under its mutex, but messages are sent with the
 * lock released, since a window procedure may call back in. Handles are therefore looked up again
 * after a send before a Window pointer is used.
 */
#include "coredll/gwes/activation.h"

#include <algorithm>
#include <set>

#include "device/station/station.h"
#include "device/station/succession.h"

namespace ce::gwes {
namespace {

// Follows the whole owner chain, so indirect ownership counts too; a window is not its own owner.
bool owned_by_locked(const Window* t, const Window* owner) {
  for (const Window* o = t->owner; o; o = o->owner)
    if (o == owner) return true;
  return false;
}

bool within_locked(const Window* w, const Window* x) { return x && (x == w || is_descendant_locked(w, x)); }

uint64_t number(HWND h) { return reinterpret_cast<uintptr_t>(h); }

// The station hears of the active window even when it is null, but its foreground changes only for
// a real window. Clearing the foreground is left to release_activation, which first checks who
// holds it.
void record_active_locked(Window* w) {
  State& s = state();
  s.active = w;
  uint64_t h = w ? number(w->handle) : 0;
  device::station().set_active_window(s.process_id, h);
  if (w) device::station().set_foreground(h);
}

// The successor of a foreground window among the windows of every process; this process's
// windows that are being destroyed are passed over.
HWND foreground_successor_locked(Window* leaving) {
  std::set<uint64_t> live;
  // The leaving window stays in the list even while it is being destroyed, because the successor
  // is looked up relative to it.
  for (Window* t : state().top_levels)
    if (!t->destroying || t == leaving) live.insert(number(t->handle));
  std::vector<device::TopLevelWindow> windows = device::station().windows();
  // Windows of other processes are kept; a local one is dropped unless it was found live above.
  std::erase_if(windows, [&](const device::TopLevelWindow& t) {
    return is_local_handle(reinterpret_cast<HWND>(t.hwnd)) && !live.count(t.hwnd);
  });
  return reinterpret_cast<HWND>(device::foreground_successor(windows, number(leaving->handle)));
}

// Activation; `to_front` brings the process to the foreground when another process has it.
// A process behind another only remembers which of its windows is active: that window hears
// of it when the process comes to the front again.
void activate_window(HWND hwnd, int how, bool to_front) {
  State& s = state();
  HWND old = nullptr;
  {
    Lock lock(s.mutex);
    Window* w = root_locked(find_locked(hwnd));
    if (!w) return;
    // From here on hwnd is the top-level window, even if the caller passed a child.
    hwnd = w->handle;
    if (s.background && !to_front) {
      s.active = w;
      device::station().set_active_window(s.process_id, number(hwnd));
      return;
    }
    // The window is active already, so it is just raised, without any activation messages.
    if (s.active == w && !s.background) {
      bring_to_top_locked(w);
      device::station().set_foreground(number(hwnd));
      return;
    }
    // Behind another process, the active window heard of its deactivation already.
    old = s.active && !s.background ? s.active->handle : nullptr;
    s.background = false;
  }
  if (old) send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  {
    Lock lock(s.mutex);
    // The deactivated window's procedure has run in between and may have destroyed the new window.
    Window* w = find_locked(hwnd);
    if (!w) return;
    record_active_locked(w);
    bring_to_top_locked(w);
  }
  send(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
  // The default procedure puts the focus into the window; a window that keeps WM_ACTIVATE to
  // itself leaves the focus nowhere, and keys then go to the active window.
  bool clear_focus = false;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hwnd);
    // Focus inside the new window is kept, and if the handlers made another window active, the
    // focus is no longer this call's to clear.
    clear_focus = w && s.active == w && s.focus && !within_locked(w, s.focus);
  }
  if (clear_focus) set_focus(nullptr);
}

}  // namespace

void bring_to_top_locked(Window* w) {
  if (w->parent) {
    auto& sibs = w->parent->children;
    std::erase(sibs, w);
    sibs.insert(sibs.begin(), w);
    return;
  }
  // The front of the list is the top of the stack, and owned windows stay above their owner in
  // their present order. If d1 and d2 are owned by w, the list [a, d1, w, d2] becomes [d1, d2, w,
  // a].
  auto& tl = state().top_levels;
  std::vector<Window*> owned;
  for (Window* t : tl)
    if (t != w && owned_by_locked(t, w)) owned.push_back(t);
  std::erase_if(tl, [&](Window* t) { return t == w || std::find(owned.begin(), owned.end(), t) != owned.end(); });
  tl.insert(tl.begin(), w);
  tl.insert(tl.begin(), owned.begin(), owned.end());
  device::Station& st = device::station();
  st.bring_to_top(reinterpret_cast<uintptr_t>(w->handle));
  // The station raises one window at a time, so the owned ones go in reverse order: the one raised
  // last ends on top, as in the local list.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) st.bring_to_top(reinterpret_cast<uintptr_t>((*it)->handle));
}

// Prefers the owner of the leaving window, then the topmost window that is visible, enabled and
// may be activated. Windows owned by the leaving one are passed over. Null means that no window
// qualifies.
HWND successor_locked(Window* leaving) {
  auto can_take = [&](Window* t) {
    return t && t != leaving && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) &&
           !(t->ex_style & WS_EX_NOACTIVATE) && !owned_by_locked(t, leaving);
  };
  if (can_take(leaving->owner)) return leaving->owner->handle;
  for (Window* t : state().top_levels)
    if (can_take(t)) return t->handle;
  return nullptr;
}

void activate(HWND hwnd, int how) { activate_window(hwnd, how, false); }

void bring_forward(HWND hwnd, int how) { activate_window(hwnd, how, true); }

// The active window stays recorded while the process is behind, so it can be activated again
// later. Setting the flag first makes a repeated call return early, so the window is not
// deactivated twice.
void go_behind(HWND front) {
  State& s = state();
  HWND old;
  {
    Lock lock(s.mutex);
    if (s.background) return;
    s.background = true;
    old = s.active ? s.active->handle : nullptr;
  }
  if (old) send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(front));
  set_focus(nullptr);
}

// The result tells the caller whether to swallow the click, as the window's answer to
// WM_MOUSEACTIVATE asks; it does not tell whether anything was activated.
bool click_activate(HWND hwnd) {
  State& s = state();
  HWND top;
  bool bar = false;
  {
    Lock lock(s.mutex);
    Window* t = root_locked(find_locked(hwnd));
    if (!t) return false;
    bar = (t->ex_style & WS_EX_NOACTIVATE) != 0;
    if (bar) {
      // A menu bar is activated through its owner, which a tap brings to the front when its
      // process is behind another; in front, the owner just stays active.
      Window* owner = t->owner;
      while (owner && (owner->ex_style & WS_EX_NOACTIVATE)) owner = owner->owner;
      if (!s.background || !owner) return false;
      top = owner->handle;
    } else {
      if (t == s.active && !s.background) return false;
      top = t->handle;
    }
  }
  LRESULT r = MA_ACTIVATE;
  if (!bar) {
    r = send(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    if (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT) return r == MA_NOACTIVATEANDEAT;
  }
  bring_forward(top, WA_CLICKACTIVE);
  return r == MA_ACTIVATEANDEAT;
}

// Returns the window that had the focus on entry, even if activation moves the focus in the
// meantime, or null when hwnd is unknown. The state is read again after each send, because a
// handler may destroy the window or move the focus.
HWND set_focus(HWND hwnd) {
  State& s = state();
  HWND first_old = nullptr;
  HWND top = nullptr;
  {
    Lock lock(s.mutex);
    Window* w = nullptr;
    if (hwnd && !(w = find_locked(hwnd))) return nullptr;
    first_old = s.focus ? s.focus->handle : nullptr;
    if (s.focus == w) return first_old;
    // The focus window must lie in the active top-level window, so another root is activated
    // first.
    if (w && root_locked(w) != s.active) top = root_locked(w)->handle;
  }
  if (top) activate(top, WA_ACTIVE);
  HWND old;
  {
    Lock lock(s.mutex);
    Window* w = hwnd ? find_locked(hwnd) : nullptr;
    if (hwnd && !w) return first_old;
    // The activation above may have put the focus here already; going on would send the focus
    // messages a second time.
    if (s.focus == w) return first_old;
    old = s.focus ? s.focus->handle : nullptr;
  }
  if (old) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  {
    Lock lock(s.mutex);
    Window* w = hwnd ? find_locked(hwnd) : nullptr;
    if (hwnd && !w) return first_old;
    // The focus moves only after WM_KILLFOCUS has returned, so during that message GetFocus still
    // names the old window.
    s.focus = w;
  }
  if (hwnd) send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return first_old;
}

// Takes activation and focus away from a window, handing activation to a successor and a child's
// focus to its parent. A window that is neither active nor holds the focus is left as it is.
void release_activation(HWND hwnd) {
  State& s = state();
  HWND next = nullptr;
  bool was_active = false, focus_inside = false, in_front = false;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hwnd);
    if (!w) return;
    focus_inside = within_locked(w, s.focus);
    if (!w->parent && s.active == w) {
      was_active = true;
      in_front = !s.background;
      // In front, the successor may be a window of another process.
      next = in_front ? foreground_successor_locked(w) : successor_locked(w);
    }
  }
  if (was_active) {
    // A local successor goes through the usual activation, which also deactivates this window.
    // Behind another process, activate just records the successor as active and sends nothing.
    if (next && (is_local_handle(next) || !in_front)) {
      activate(next, WA_ACTIVE);
    } else {
      // No local window follows, so activate_window will not send this deactivation. A process
      // behind another has its active window deactivated already.
      if (in_front) send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(next));
      {
        Lock lock(s.mutex);
        // The handler may have activated another window, which must not be cleared here.
        if (Window* w = find_locked(hwnd); w && s.active == w) record_active_locked(nullptr);
        if (next) s.background = true;
      }
      // The other process activates its window itself; with no successor nothing is in front.
      if (next) device::station().request_foreground(number(next), s.process_id);
      else if (in_front && device::station().foreground() == number(hwnd)) device::station().set_foreground(0);
    }
  }
  bool still_inside;
  HWND parent = nullptr;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hwnd);
    still_inside = w && within_locked(w, s.focus);
    if (w && w->parent && focus_inside) parent = w->parent->handle;
  }
  // For a child the focus goes to its parent; for a top-level window parent is null and the focus
  // is cleared.
  if (still_inside) set_focus(parent);
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

HWND WINAPI SetActiveWindow(HWND hWnd) {
  State& s = state();
  HWND old;
  {
    Lock lock(s.mutex);
    old = s.active ? s.active->handle : nullptr;
    if (hWnd && !find_locked(hWnd)) return nullptr;
  }
  if (hWnd) {
    activate(hWnd, WA_ACTIVE);
  } else if (old) {
    send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    Lock lock(s.mutex);
    s.active = nullptr;
    ce::device::station().set_active_window(s.process_id, 0);
  }
  return old;
}

HWND WINAPI GetActiveWindow(void) {
  Lock lock(state().mutex);
  return state().active ? state().active->handle : nullptr;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  State& s = state();
  uintptr_t v = reinterpret_cast<uintptr_t>(hWnd);
  // Bit 0 of the handle is a flag, not part of the number: it asks for the window's last active
  // popup. 0x1235 therefore means window 0x1234 with the popup wanted, and the bit is removed
  // before any lookup.
  bool popup = v & 1;
  v &= ~uintptr_t(1);
  ce::device::Station& st = ce::device::station();
  if (popup) v = st.last_active_popup(v);
  HWND h = reinterpret_cast<HWND>(v);
  if (is_local_handle(h)) {
    {
      Lock lock(s.mutex);
      if (!find_locked(h)) return FALSE;
    }
    bring_forward(h, WA_ACTIVE);
    st.set_foreground(v);
    return TRUE;
  }
  if (!v || !st.window(v)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A window of another process cannot be activated from here. TRUE means that the request was
  // passed to the station, not that the window is in front yet.
  st.request_foreground(v, s.process_id);
  return TRUE;
}

HWND WINAPI GetForegroundWindow(void) { return reinterpret_cast<HWND>(ce::device::station().foreground()); }

// An unknown handle returns null and leaves the focus alone, while a null handle is valid and
// clears the focus.
HWND WINAPI SetFocus(HWND hWnd) {
  if (hWnd) {
    Lock lock(state().mutex);
    if (!find_locked(hWnd)) return nullptr;
  }
  return set_focus(hWnd);
}

HWND WINAPI GetFocus(void) {
  Lock lock(state().mutex);
  return state().focus ? state().focus->handle : nullptr;
}

HWND WINAPI SetCapture(HWND hWnd) {
  State& s = state();
  HWND old;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hWnd);
    if (!w) return nullptr;
    old = s.capture ? s.capture->handle : nullptr;
    // The new capture is stored before the old window is told, so GetCapture in its handler
    // already names the new one. Capturing again for the same window sends no message.
    s.capture = w;
  }
  if (old && old != hWnd) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

// Succeeds even when no window has the capture. It is cleared before the message goes out, and
// lParam is 0 because no window takes it over.
BOOL WINAPI ReleaseCapture(void) {
  State& s = state();
  HWND old;
  {
    Lock lock(s.mutex);
    old = s.capture ? s.capture->handle : nullptr;
    s.capture = nullptr;
  }
  if (old) send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture(void) {
  Lock lock(state().mutex);
  return state().capture ? state().capture->handle : nullptr;
}

}  // extern "C"
