// Posting messages to windows and threads. A window of another process is reached through the
// device (cross_process.cpp).
#include <algorithm>

#include "coredll/gwes/cross_process.h"
#include "coredll/gwes/queue.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace ce::gwes {

MSG make_message_locked(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  MSG msg{};
  msg.hwnd = h;
  msg.message = m;
  msg.wParam = wp;
  msg.lParam = lp;
  // The cast keeps the low 32 bits, so the time wraps to 0 after 2^32 ms, about 49.7 days.
  msg.time = DWORD(device::current().clock().now_ms());
  msg.pt = state().stylus_pos;
  return msg;
}

void purge_window_messages_locked(Window* w) {
  ThreadQueue& q = *w->queue;
  // Thread messages carry a null hwnd and so stay queued when a window goes.
  auto mine = [&](const MSG& m) { return m.hwnd == w->handle; };
  std::erase_if(q.posted, mine);
  std::erase_if(q.input, mine);
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // A result ends the call even when it holds FALSE; without one the local path goes on.
  if (hWnd != HWND_BROADCAST)
    if (auto r = post_to_other_process(hWnd, Msg, wParam, lParam)) return *r;
  State& s = state();
  Lock lock(s.mutex);
  if (!hWnd) {
    ThreadQueue& q = current_queue_locked();
    q.posted.push_back(make_message_locked(nullptr, Msg, wParam, lParam));
    wake_locked(q);
    return TRUE;
  }
  if (hWnd == HWND_BROADCAST) {
    for (Window* t : s.top_levels) {
      t->queue->posted.push_back(make_message_locked(t->handle, Msg, wParam, lParam));
      wake_locked(*t->queue);
    }
    return TRUE;
  }
  Window* w = find_locked(hWnd);
  if (!w) return FALSE;
  w->queue->posted.push_back(make_message_locked(hWnd, Msg, wParam, lParam));
  wake_locked(*w->queue);
  return TRUE;
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  State& s = state();
  Lock lock(s.mutex);
  // Called for its effect, not its result: a thread posting to itself must have its queue in
  // s.queues before the lookup.
  if (idThread == current_thread_id()) current_queue_locked();
  auto it = s.queues.find(idThread);
  // The queue of an ended thread can still be in the map, so finding it is not enough.
  if (it == s.queues.end() || !it->second->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  it->second->posted.push_back(make_message_locked(nullptr, Msg, wParam, lParam));
  wake_locked(*it->second);
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
  Lock lock(state().mutex);
  ThreadQueue& q = current_queue_locked();
  // Quit is a flag, not a queued message: retrieve_locked takes posted and input messages ahead of
  // it, and a second call just replaces the exit code.
  q.quit = true;
  q.quit_code = nExitCode;
  wake_locked(q);
}

}  // extern "C"
