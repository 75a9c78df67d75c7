// SHSetNavBarText: the navigation bar's title while a window, or one it owns, is active.
#include <windows.h>
#include <aygshell.h>

#include "coredll/internal/nav_bar.h"
#include "base/utf.h"

extern "C" BOOL WINAPI SHSetNavBarText(HWND hwndRequester, LPCWSTR pszText) {
  std::u16string text = pszText ? std::u16string(ce::view16(pszText)) : std::u16string();
  if (!ce::gwes::set_nav_bar_text(hwndRequester, text)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}
