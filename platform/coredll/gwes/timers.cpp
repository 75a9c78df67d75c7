// Window and thread timers on the device clock. A timer is not a queued message: WM_TIMER is
// made when the thread asks for a message, nothing else is waiting and the timer is due, so a
// timer is never pending twice, and killing or resetting it takes effect at once.
#include <algorithm>

#include "coredll/gwes/queue.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace ce::gwes {
namespace {

constexpr UINT kMinimumPeriod = 10;

uint64_t now_ms() { return device::current().clock().now_ms(); }

}  // namespace

uint64_t next_timer_due_locked(const ThreadQueue& q, HWND filter) {
  uint64_t next = device::Clock::kNoDeadline;
  for (const Timer& t : q.timers)
    if (passes_filter(filter, t.hwnd)) next = std::min(next, t.due);
  return next;
}

bool take_due_timer_locked(ThreadQueue& q, HWND filter, bool remove, MSG& out) {
  if (q.timers.empty()) return false;
  uint64_t now = now_ms();
  Timer* best = nullptr;
  for (Timer& t : q.timers) {
    if (t.due > now || !passes_filter(filter, t.hwnd)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  if (!best) return false;
  out = make_message_locked(best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
  out.time = DWORD(now);
  if (remove) best->due = now + best->period;
  return true;
}

bool timer_exists_locked(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  ThreadQueue* q = nullptr;
  if (hwnd) {
    Window* w = find_locked(hwnd);
    if (!w) return false;
    q = w->queue.get();
  } else {
    q = &current_queue_locked();
  }
  return std::any_of(q->timers.begin(), q->timers.end(),
                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

void kill_window_timers_locked(Window* w) {
  std::erase_if(w->queue->timers, [&](const Timer& t) { return t.hwnd == w->handle; });
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  Lock lock(state().mutex);
  return set_timer_locked(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  Lock lock(state().mutex);
  return kill_timer_locked(hWnd, uIDEvent);
}

}  // extern "C"

namespace ce::gwes {

UINT_PTR set_timer_locked(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  State& s = state();
  ThreadQueue* q;
  if (hWnd) {
    Window* w = find_locked(hWnd);
    if (!w) return 0;
    q = w->queue.get();
  } else {
    q = &current_queue_locked();
  }
  UINT period = std::clamp<UINT>(uElapse, kMinimumPeriod, 0x7FFFFFFF);
  uint64_t due = now_ms() + period;
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
  if (it != q->timers.end() && (hWnd || nIDEvent)) {
    // Setting a timer again resets it: new period, new procedure, the count starts afresh.
    it->period = period;
    it->due = due;
    it->proc = lpTimerFunc;
  } else {
    UINT_PTR id = nIDEvent;
    if (!hWnd) {
      // Thread timers get an identifier of their own.
      do {
        id = ++s.next_thread_timer;
      } while (std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
    q->timers.push_back(Timer{hWnd, id, period, due, lpTimerFunc, ++s.timer_order});
    it = q->timers.end() - 1;
  }
  UINT_PTR result = it->id ? it->id : 1;
  wake_locked(*q);
  return result;
}

BOOL kill_timer_locked(HWND hWnd, UINT_PTR uIDEvent) {
  ThreadQueue* q;
  if (hWnd) {
    Window* w = find_locked(hWnd);
    if (!w) return FALSE;
    q = w->queue.get();
  } else {
    q = &current_queue_locked();
  }
  auto n = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  if (!n) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // namespace ce::gwes
