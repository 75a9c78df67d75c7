// The dialog item helpers and the dialog-unit queries.
#include <windows.h>

#include "coredll/controls/controls.h"
#include "coredll/dialogs/dialog.h"

using namespace ce::dialogs;

extern "C" {

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  if (lpString && cchMax > 0) lpString[0] = 0;
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item || !lpString || cchMax <= 0) return 0;
  return UINT(GetWindowTextW(item, lpString, cchMax));
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (!item) return FALSE;
  SendMessageW(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  return item ? UINT(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

// The base units of the system font, as MAKELONG(horizontal, vertical).
LONG WINAPI GetDialogBaseUnits(void) {
  BaseUnits u = measure_base_units(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return MAKELONG(u.x, u.y);
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  auto s = IsWindow(hDlg) ? dialog_state(hDlg) : nullptr;
  if (!s || !lpRect) {
    SetLastError(s ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = units_to_pixels(*lpRect, s->units);
  return TRUE;
}

}  // extern "C"
