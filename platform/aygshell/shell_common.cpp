/*
 * Turns a bad request into a logged failure, and finds the top-level window above a child.
 */
#include "aygshell/shell_common.h"

#include "coredll/internal/log.h"

namespace ce::aygshell {

BOOL refuse(DWORD error, const std::string& text) {
  // Logged before the last error is set, so logging cannot replace the code the caller reads.
  ce::internal::write_log("aygshell: " + text);
  SetLastError(error);
  return FALSE;
}

HWND top_level_of(HWND hwnd) {
  while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

}  // namespace ce::aygshell
