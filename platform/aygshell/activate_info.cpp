// SHHandleWMActivate and SHHandleWMSettingChange: what a full-screen program hands the shell
// library from its WM_ACTIVATE and WM_SETTINGCHANGE. This handset has no input panel, so what is
// left is the focus kept across deactivation and the window fitted to the work area when the
// screen is turned.
#include <windows.h>
#include <aygshell.h>

#include "shell_common.h"

extern "C" BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai,
                                          DWORD dwFlags) {
  (void)lParam;
  (void)dwFlags;
  if (!psai || psai->cbSize != sizeof(SHACTIVATEINFO) || !IsWindow(hwnd))
    return ce::aygshell::refuse(ERROR_INVALID_PARAMETER, "SHHandleWMActivate needs the window and its SHACTIVATEINFO");
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    psai->hwndLastFocus = focus && (focus == hwnd || IsChild(hwnd, focus)) ? focus : nullptr;
    psai->fActive = 0;
    return TRUE;
  }
  psai->fActive = 1;
  if (psai->hwndLastFocus && IsWindow(psai->hwndLastFocus) && IsChild(hwnd, psai->hwndLastFocus))
    SetFocus(psai->hwndLastFocus);
  return TRUE;
}

extern "C" BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai) {
  (void)lParam;
  if (!psai || psai->cbSize != sizeof(SHACTIVATEINFO) || !IsWindow(hwnd))
    return ce::aygshell::refuse(ERROR_INVALID_PARAMETER,
                                "SHHandleWMSettingChange needs the window and its SHACTIVATEINFO");
  if (wParam != SETTINGCHANGE_RESET && wParam != SPI_SETSIPINFO) return TRUE;
  if (GetParent(hwnd)) return TRUE;  // only a top-level window fills the work area
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  MoveWindow(hwnd, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
  return TRUE;
}
