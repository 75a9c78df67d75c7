// SHCreateMenuBar: the empty soft-key bar for a window.
#include <windows.h>
#include <aygshell.h>

#include "aygshell/menu_bar.h"
#include "aygshell/shell_common.h"

using ce::aygshell::refuse;

namespace {
constexpr DWORD kKnownBarFlags = SHCMBF_EMPTYBAR | SHCMBF_HIDDEN | SHCMBF_HIDESIPBUTTON | SHCMBF_COLORBK | SHCMBF_HMENU;
}  // namespace

extern "C" BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi) {
  if (!pmbi) return refuse(ERROR_INVALID_PARAMETER, "SHCreateMenuBar: no SHMENUBARINFO");
  if (pmbi->cbSize < sizeof(SHMENUBARINFO))
    return refuse(ERROR_INVALID_PARAMETER, "SHCreateMenuBar: cbSize " + std::to_string(pmbi->cbSize) +
                                               " (SHMENUBARINFO is " + std::to_string(sizeof(SHMENUBARINFO)) + " bytes)");
  pmbi->hwndMB = nullptr;
  if (!IsWindow(pmbi->hwndParent)) return refuse(ERROR_INVALID_WINDOW_HANDLE, "SHCreateMenuBar: hwndParent is not a window");
  if (pmbi->dwFlags & ~kKnownBarFlags)
    return refuse(ERROR_INVALID_PARAMETER, "SHCreateMenuBar: unknown flags " + std::to_string(pmbi->dwFlags & ~kKnownBarFlags));
  if (!(pmbi->dwFlags & SHCMBF_EMPTYBAR) && pmbi->nToolBarId != 0)
    return refuse(ERROR_NOT_SUPPORTED, "SHCMBF_EMPTYBAR is the only menu bar this shell makes (asked for bar resource " +
                                           std::to_string(pmbi->nToolBarId) + ")");
  HWND bar = ce::aygshell::create_menu_bar(ce::aygshell::top_level_of(pmbi->hwndParent), pmbi->dwFlags, pmbi->clrBk);
  if (!bar) return FALSE;
  pmbi->hwndMB = bar;
  return TRUE;
}
