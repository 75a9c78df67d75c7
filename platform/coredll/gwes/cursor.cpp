// LoadCursorW, SetCursor and GetCursor. The handset has a stylus and no pointer: of the system
// cursors it has the arrow, which is never drawn, and the wait cursor, which the compositor
// shows as the wait indicator in the middle of the screen while the process that set it owns
// the foreground window. The cursor is one per process; the window station learns whenever the
// wait cursor is set or cleared.
#include <windows.h>

#include <mutex>

#include "device/station/station.h"

namespace {

struct SystemCursor {
  WORD id;
  bool wait;
};

constexpr SystemCursor kArrow{32512, false};
constexpr SystemCursor kWait{32514, true};

HCURSOR handle_of(const SystemCursor& c) { return reinterpret_cast<HCURSOR>(const_cast<SystemCursor*>(&c)); }

struct ProcessCursor {
  std::mutex mutex;
  HCURSOR current = nullptr;
};

ProcessCursor& process_cursor() {
  static ProcessCursor c;
  return c;
}

bool is_wait(HCURSOR h) { return h == handle_of(kWait); }

}  // namespace

extern "C" HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  // The system cursors are named by number with no instance; a module has no cursor resources
  // on the handset.
  if (!hInstance && IS_INTRESOURCE(lpCursorName)) {
    for (const SystemCursor* c : {&kArrow, &kWait}) {
      if (reinterpret_cast<ULONG_PTR>(lpCursorName) == c->id) return handle_of(*c);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

extern "C" HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  if (hCursor && hCursor != handle_of(kArrow) && !is_wait(hCursor)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return nullptr;
  }
  ProcessCursor& pc = process_cursor();
  std::lock_guard lock(pc.mutex);
  HCURSOR previous = pc.current;
  pc.current = hCursor;
  if (is_wait(previous) != is_wait(hCursor)) {
    ce::device::station().set_wait_cursor(GetCurrentProcessId(), is_wait(hCursor));
  }
  return previous;
}

extern "C" HCURSOR WINAPI GetCursor(void) {
  ProcessCursor& pc = process_cursor();
  std::lock_guard lock(pc.mutex);
  return pc.current;
}
