// DestroyWindow: the windows it owns go first; the window is hidden and gives up activation
// and focus; WM_DESTROY goes to the window and then to its children, WM_NCDESTROY to the
// children first and then to the window; then the handles become invalid.
#include "coredll/gwes/destroy.h"

#include <algorithm>

#include "coredll/gwes/activation.h"
#include "coredll/gwes/queue.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"
#include "device/station/station.h"

namespace ce::gwes {
namespace {

void mark_destroying_locked(Window* w) {
  w->destroying = true;
  for (Window* c : w->children) mark_destroying_locked(c);
}

std::vector<HWND> children_of(HWND h) {
  std::vector<HWND> out;
  Lock lock(state().mutex);
  if (Window* w = find_locked(h))
    for (Window* c : w->children) out.push_back(c->handle);
  return out;
}

void send_destroy(HWND h) {
  send(h, WM_DESTROY, 0, 0);
  for (HWND c : children_of(h)) send_destroy(c);
}

void send_nc_destroy(HWND h) {
  for (HWND c : children_of(h)) send_nc_destroy(c);
  send(h, WM_NCDESTROY, 0, 0);
}

// Takes the window and its subtree out of every structure and invalidates the handles.
void free_window_locked(Window* w) {
  State& s = state();
  std::vector<Window*> kids = w->children;
  for (Window* c : kids) free_window_locked(c);
  if (w->parent) std::erase(w->parent->children, w);
  else std::erase(s.top_levels, w);
  for (Window* t : s.top_levels)
    if (t->owner == w) t->owner = nullptr;
  if (s.active == w) {
    s.active = nullptr;
    device::station().set_active_window(s.process_id, 0);
  }
  if (s.focus == w) s.focus = nullptr;
  if (s.caret.owner == w->handle) s.caret = Caret{};
  if (s.capture == w) s.capture = nullptr;
  if (s.stylus_target == w) s.stylus_target = nullptr;
  kill_window_timers_locked(w);
  purge_window_messages_locked(w);
  if (!w->parent) device::station().remove_window(reinterpret_cast<uintptr_t>(w->handle));
  w->update.clear();
  w->frame_pending = false;
  w->destroyed = true;
  update_paint_state_locked(*w);
  --w->cls->windows;
  --w->queue->windows;
  w->parent = nullptr;
  w->owner = nullptr;
  w->children.clear();
  free_handle_locked(w->handle);
}

}  // namespace

void discard_failed_window(HWND hwnd) {
  send(hwnd, WM_NCDESTROY, 0, 0);
  Lock lock(state().mutex);
  if (Window* w = find_locked(hwnd)) free_window_locked(w);
}

void discard_thread_windows_locked(ThreadQueue& q) {
  State& s = state();
  for (;;) {
    Window* victim = nullptr;
    s.windows.for_each([&](std::shared_ptr<Window>& w) {
      if (!victim && !w->destroyed && w->queue.get() == &q) victim = w.get();
    });
    if (!victim) return;
    free_window_locked(victim);
  }
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) {
  State& s = state();
  std::shared_ptr<Window> keep;
  std::vector<HWND> owned;
  bool visible;
  {
    Lock lock(s.mutex);
    keep = share_locked(hWnd);
    if (!keep) return FALSE;
    if (keep->queue->thread_id != current_thread_id()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (keep->destroying) return TRUE;
    mark_destroying_locked(keep.get());
    for (Window* t : s.top_levels)
      if (t->owner == keep.get()) owned.push_back(t->handle);
    visible = (keep->style & WS_VISIBLE) != 0;
  }
  for (HWND o : owned) DestroyWindow(o);
  if (visible)
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  release_activation(hWnd);
  HWND lost_capture = nullptr;
  {
    Lock lock(s.mutex);
    if (s.capture && (s.capture == keep.get() || is_descendant_locked(keep.get(), s.capture))) {
      lost_capture = s.capture->handle;
      s.capture = nullptr;
    }
    if (s.stylus_target && (s.stylus_target == keep.get() || is_descendant_locked(keep.get(), s.stylus_target)))
      s.stylus_target = nullptr;
  }
  if (lost_capture) send(lost_capture, WM_CAPTURECHANGED, 0, 0);
  send_destroy(hWnd);
  send_nc_destroy(hWnd);
  {
    Lock lock(s.mutex);
    if (!keep->destroyed) free_window_locked(keep.get());
  }
  // The thread stays in the clock's idle accounting after its last window: what it does next
  // (a program's clean-up after its message loop) still counts as busy until the thread waits
  // for messages again or ends.
  return TRUE;
}
