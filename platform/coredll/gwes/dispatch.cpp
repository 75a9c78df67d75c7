// TranslateMessage, DispatchMessageW and CallWindowProcW.
#include "coredll/gwes/queue.h"

namespace ce::gwes {
namespace {

// The character a key makes, or 0 for keys that make none (arrows, function keys). With the
// control key a letter makes its control character (Ctrl+A is 1), which edit controls take as
// their commands.
WCHAR key_character(UINT vk, bool shift, bool control) {
  if (vk >= 'A' && vk <= 'Z' && control) return WCHAR(vk - 'A' + 1);
  if (vk >= 'A' && vk <= 'Z') return WCHAR(shift ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return WCHAR(vk);
  switch (vk) {
    case VK_RETURN: return L'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_TAB: return L'\t';
    case VK_BACK: return 0x08;
    case VK_SPACE: return L' ';
    default: return 0;
  }
}

}  // namespace
}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg) return FALSE;
  if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_KEYUP && lpMsg->message != WM_SYSKEYDOWN &&
      lpMsg->message != WM_SYSKEYUP)
    return FALSE;
  if (lpMsg->message != WM_KEYDOWN) return TRUE;
  Lock lock(state().mutex);
  WCHAR ch = key_character(UINT(lpMsg->wParam), state().shift_down, state().keys_down.test(VK_CONTROL));
  if (ch) {
    // The character comes before anything else posted.
    ThreadQueue& q = current_queue_locked();
    MSG m = *lpMsg;
    m.message = WM_CHAR;
    m.wParam = ch;
    q.posted.push_front(m);
    wake_locked(q);
  }
  return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    // A timer with its own procedure: called only while the timer still exists.
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    {
      Lock lock(state().mutex);
      if (!timer_exists_locked(lpMsg->hwnd, lpMsg->wParam, proc)) return 0;
    }
    proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  WNDPROC proc;
  HWND target = lpMsg->hwnd;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(lpMsg->hwnd);
    if (!w) return 0;
    if (w->queue->thread_id != current_thread_id()) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return 0;
    }
    bool soft_key = (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_KEYUP) &&
                    (lpMsg->wParam == VK_F1 || lpMsg->wParam == VK_F2);
    if (HWND bar = soft_key ? soft_key_target_locked(w) : nullptr) {
      target = bar;
      w = find_locked(bar);
    }
    proc = w->proc;
  }
  return call_procedure(proc, target, lpMsg->message, lpMsg->wParam, lpMsg->lParam, CallOrigin::Posted);
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

}  // extern "C"
