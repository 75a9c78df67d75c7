// GetMessageW and PeekMessageW: the retrieval order is sent messages, posted messages, input,
// WM_QUIT, WM_PAINT, then WM_TIMER. A thread with nothing to do blocks in the clock until a
// message arrives or its next timer is due.
#include "coredll/gwes/activation.h"
#include "coredll/gwes/paint.h"
#include "coredll/gwes/queue.h"
#include "coredll/gwes/scroll_bars.h"
#include "coredll/gwes/served_screen.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace ce::gwes {

bool retrieve_locked(Lock& lock, ThreadQueue& q, MSG& out, HWND filter, UINT first, UINT last, bool remove) {
  for (;;) {
    process_sent_locked(lock, q);
    for (auto* list : {&q.posted, &q.input}) {
      for (auto it = list->begin(); it != list->end(); ++it) {
        if (!passes_filter(filter, it->hwnd) || !in_range(it->message, first, last)) continue;
        out = *it;
        if (remove) list->erase(it);
        return true;
      }
    }
    if (q.quit) {
      out = make_message_locked(nullptr, WM_QUIT, WPARAM(q.quit_code), 0);
      if (remove) q.quit = false;
      return true;
    }
    if (in_range(WM_PAINT, first, last) && filter != reinterpret_cast<HWND>(-1)) {
      if (Window* w = find_paint_window_locked(q, filter)) {
        if (w->update.empty()) {
          // Only the frame waits: paint it and look again.
          w->frame_pending = false;
          update_paint_state_locked(*w);
          HWND h = w->handle;
          WNDPROC proc = w->proc;
          lock.unlock();
          call_procedure(proc, h, WM_NCPAINT, 1, 0, CallOrigin::Sent);
          lock.lock();
          continue;
        }
        out = make_message_locked(w->handle, WM_PAINT, 0, 0);
        return true;
      }
    }
    if (in_range(WM_TIMER, first, last) && take_due_timer_locked(q, filter, remove, out)) return true;
    return false;
  }
}

namespace {

bool next_message(Lock& lock, ThreadQueue& q, MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
  for (;;) {
    if (!retrieve_locked(lock, q, msg, filter, first, last, remove)) return false;
    if (remove && msg.message == WM_LBUTTONDOWN && msg.hwnd) {
      lock.unlock();
      bool eat = click_activate(msg.hwnd);
      lock.lock();
      if (eat) continue;
    }
    if (remove && (msg.message == WM_LBUTTONDOWN || msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
      // A scroll bar the stylus went down on, or holds, takes the stylus's messages.
      lock.unlock();
      bool used = scroll_track_input(msg);
      lock.lock();
      if (used) continue;
    }
    q.last_time = msg.time;
    q.last_pos = msg.pt;
    return true;
  }
}

}  // namespace

bool gui_threads_idle() {
  const uint64_t now = device::current().clock().now_ms();
  State& s = state();
  Lock lock(s.mutex);
  bool any = false;
  for (const auto& [id, q] : s.queues) {
    if (!q->joined && q->windows == 0) continue;  // a thread that only sent to other threads
    any = true;
    if (!q->waiting || q->changes != q->wait_seen || next_timer_due_locked(*q, nullptr) <= now) return false;
  }
  return any;
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  ce::device::Clock& clock = ce::device::current().clock();
  Lock lock(state().mutex);
  std::shared_ptr<ThreadQueue> keep = current_queue_shared_locked();
  ThreadQueue& q = *keep;
  if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !find_locked(hWnd)) return -1;
  // A thread that waits for messages takes part in the clock's idle accounting from its first
  // call on, so that advancing a virtual clock waits for it to finish what it is doing.
  if (!q.joined) {
    q.joined = true;
    clock.join();
  }
  for (;;) {
    if (next_message(lock, q, *lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) return lpMsg->message != WM_QUIT;
    if (screen_damage_pending()) {
      // What was painted shows once the thread has nothing more to do for now.
      lock.unlock();
      report_screen_damage();
      lock.lock();
      continue;
    }
    uint64_t seen = q.changes;
    uint64_t deadline = next_timer_due_locked(q, hWnd);
    q.waiting = true;
    q.wait_seen = seen;
    clock.wait_until(lock, q.cv, deadline, [&] { return q.changes != seen; });
    q.waiting = false;
  }
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Lock lock(state().mutex);
  std::shared_ptr<ThreadQueue> keep = current_queue_shared_locked();
  return next_message(lock, *keep, *lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0);
}

DWORD WINAPI GetMessagePos(void) {
  Lock lock(state().mutex);
  const ThreadQueue& q = current_queue_locked();
  return DWORD(MAKELONG(q.last_pos.x, q.last_pos.y));
}

LONG WINAPI GetMessageTime(void) {
  Lock lock(state().mutex);
  return LONG(current_queue_locked().last_time);
}

}  // extern "C"
