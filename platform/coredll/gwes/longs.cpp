// GetWindowLongW / SetWindowLongW and the window text functions.
//
// The extra window bytes (cbWndExtra) are addressed in steps of four, as on the 32-bit
// handset, and each step holds a pointer-sized value, so a pointer stored at index 0, 4 or 8
// (the dialog's DWL_MSGRESULT, DWL_DLGPROC, DWL_USER) is never truncated.
#include <algorithm>

#include "coredll/gwes/state.h"
#include "device/station/station.h"

using namespace ce::gwes;

namespace {

// With cbWndExtra 12, index 8 passes (8 + 4 <= 12) and selects slot 2, while 12 runs past the end
// and 6 is no multiple of four. Negative indexes that are not handled by name end here too. The
// pointer is good only while the mutex is held.
LONG_PTR* extra_slot_locked(Window* w, int index) {
  if (index < 0 || index % 4 != 0 || index + 4 > w->cls->window_extra || size_t(index / 4) >= w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
  }
  return &w->extra[size_t(index / 4)];
}

}  // namespace

extern "C" {

LONG_PTR WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w) return 0;
  switch (nIndex) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: {
      // A child reports its parent, a top-level window its owner, or null when it has none.
      Window* p = w->parent ? w->parent : w->owner;
      return reinterpret_cast<LONG_PTR>(p ? p->handle : nullptr);
    }
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->ex_style);
    case GWL_ID: return LONG_PTR(w->id);
    case GWL_USERDATA: return w->user_data;
    default: {
      LONG_PTR* slot = extra_slot_locked(w, nIndex);
      // A slot may itself hold 0, so only the last error tells a stored 0 from a bad index; a
      // caller who cares clears it first.
      return slot ? *slot : 0;
    }
  }
}

// Each case returns the value it replaces, and a refused change returns 0 and leaves the window as
// it was.
LONG_PTR WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (nIndex) {
    case GWL_WNDPROC:
      // DispatchMessageW calls the stored procedure without a null check, so null must never get
      // in. The old procedure is returned so that the new one can pass messages on through
      // CallWindowProcW.
      if (!dwNewLong) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
      return old;
    case GWL_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
      return old;
    case GWL_HWNDPARENT: {
      Window* p = w->parent ? w->parent : w->owner;
      old = reinterpret_cast<LONG_PTR>(p ? p->handle : nullptr);
      // For a child nothing is changed: the call just returns its parent.
      if (!w->parent) {
        // A top-level window's owner.
        HWND h = reinterpret_cast<HWND>(dwNewLong);
        Window* o = h ? find_locked(h) : nullptr;
        // An unknown handle leaves the present owner in place; only an explicit null is let
        // through as no owner.
        if (h && !o) return 0;
        o = root_locked(o);
        if (o == w) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
        w->owner = o;
        publish_locked(w);
      }
      return old;
    }
    case GWL_STYLE:
      old = LONG_PTR(w->style);
      // Hit testing reads WS_VISIBLE and WS_DISABLED straight from this field, so a change counts
      // from the next stylus event on.
      w->style = DWORD(dwNewLong);
      publish_locked(w);
      return old;
    case GWL_EXSTYLE:
      old = LONG_PTR(w->ex_style);
      w->ex_style = DWORD(dwNewLong);
      publish_locked(w);
      return old;
    case GWL_ID:
      old = LONG_PTR(w->id);
      w->id = UINT_PTR(dwNewLong);
      return old;
    case GWL_USERDATA:
      old = w->user_data;
      w->user_data = dwNewLong;
      return old;
    default: {
      LONG_PTR* slot = extra_slot_locked(w, nIndex);
      if (!slot) return 0;
      old = *slot;
      *slot = dwNewLong;
      return old;
    }
  }
}

// The text travels as a message, so a window procedure can handle it itself; otherwise
// DefWindowProcW stores it. The lock is dropped before the send, because the procedure may run
// other calls that take it.
BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  {
    Lock lock(state().mutex);
    if (!find_locked(hWnd)) return FALSE;
  }
  return send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  if (hWnd && !is_local_handle(hWnd)) {
    // A window of another process: the title the station knows.
    auto t = ce::device::station().window(reinterpret_cast<uintptr_t>(hWnd));
    if (!t) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      lpString[0] = 0;
      return 0;
    }
    // One place is kept for the terminator: a ten-character title with nMaxCount 5 gives four
    // characters and the result 4.
    int n = std::min<int>(int(t->title.size()), nMaxCount - 1);
    std::copy_n(t->title.data(), n, reinterpret_cast<char16_t*>(lpString));
    lpString[n] = 0;
    return n;
  }
  {
    Lock lock(state().mutex);
    if (!find_locked(hWnd)) {
      // The buffer is terminated on this failure too, so a caller who ignores the result reads an
      // empty string.
      lpString[0] = 0;
      return 0;
    }
  }
  return int(send(hWnd, WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

// The length leaves out the terminator, so a buffer for GetWindowTextW needs one character more.
int WINAPI GetWindowTextLengthW(HWND hWnd) {
  {
    Lock lock(state().mutex);
    if (!find_locked(hWnd)) return 0;
  }
  return int(send(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // extern "C"
