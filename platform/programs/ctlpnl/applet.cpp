// What every applet shares: its main window, its sheet, the title line of its pages and the
// registry values it keeps.
#include "ctlpnl.h"

#include <string.h>

// Gives an applet an owner window and a title font, runs its callback, then tears both down and
// returns the callback's result. The applets' callbacks go through RunSheet, which blocks until
// the sheet closes, so the font outlives the pages that draw with it. InitPageTitle and
// PageTitleColor serve those pages meanwhile. The registry helpers open and close their key within
// one call and keep no state between calls.
HFONT g_hTitleFont;

static WCHAR s_szSettings[32];

static LRESULT CALLBACK AppletWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        SHSetNavBarText(hWnd, s_szSettings);
      }
      return 0;
    case WM_CLOSE:
      // Closing without "ok" keeps what is stored; the sheet goes with its owner.
      DestroyWindow(hWnd);
      return 0;
    default:
      return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
}

static HFONT CreateTitleFont(void) {
  LOGFONTW lf;
  memset(&lf, 0, sizeof(lf));
  wcscpy(lf.lfFaceName, L"Tahoma");
  lf.lfHeight = 13;
  // Both sides must exceed 320 before the height doubles: 480x640 gets 26, while 240x320 and
  // 320x320 keep 13.
  if (GetSystemMetrics(SM_CXSCREEN) > 320 && GetSystemMetrics(SM_CYSCREEN) > 320) {
    lf.lfHeight *= 2;
  }
  lf.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&lf);
}

int RunApplet(LPCWSTR pszClass, APPLETPROC pfnRun) {
  // Loaded before the window exists, because a window created visible can get WM_ACTIVATE, which
  // reads this text, before CreateWindowExW returns.
  LoadStringW(g_hInstance, IDS_SETTINGS, s_szSettings, 32);
  WNDCLASSW wc;
  memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = AppletWndProc;
  wc.hInstance = g_hInstance;
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = pszClass;
  if (!RegisterClassW(&wc)) {
    return 1;
  }
  HWND hWnd = CreateWindowExW(WS_EX_NODRAG, pszClass, NULL, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, NULL, NULL, g_hInstance, NULL);
  if (hWnd == NULL) {
    return 1;
  }
  g_hTitleFont = CreateTitleFont();
  int nResult = pfnRun(hWnd);
  // WM_CLOSE may already have destroyed the window while the callback ran.
  if (IsWindow(hWnd)) {
    DestroyWindow(hWnd);
  }
  // WM_SETFONT does not hand over ownership, so the font is freed here, once no page uses it.
  DeleteObject(g_hTitleFont);
  g_hTitleFont = NULL;
  return nResult;
}

static int CALLBACK SheetCallback(HWND hwndDlg, UINT uMsg, LPARAM lParam) {
  (void)lParam;
  if (uMsg == PSCB_INITIALIZED) {
    // An empty menu bar, as every settings sheet has; the title stays "Settings".
    SHMENUBARINFO mbi;
    memset(&mbi, 0, sizeof(mbi));
    mbi.cbSize = sizeof(mbi);
    mbi.hwndParent = hwndDlg;
    mbi.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&mbi);
    SHSetNavBarText(hwndDlg, s_szSettings);
  }
  return 0;
}

INT_PTR RunSheet(HWND hwndOwner, UINT idsCaption, int nPages, const UINT* pTemplates, const UINT* pTitles,
                 const DLGPROC* pProcs) {
  // Pages and strings can live on the stack because PropertySheetW is modal here and returns only
  // after the sheet has closed.
  PROPSHEETPAGEW pages[4];
  WCHAR szTitles[4][32];
  WCHAR szCaption[32];
  if (nPages > 4) {
    return -1;
  }
  memset(pages, 0, sizeof(pages));
  for (int i = 0; i < nPages; i++) {
    LoadStringW(g_hInstance, pTitles[i], szTitles[i], 32);
    pages[i].dwSize = sizeof(PROPSHEETPAGEW);
    pages[i].dwFlags = PSP_USETITLE;
    pages[i].hInstance = g_hInstance;
    pages[i].pszTemplate = MAKEINTRESOURCE(pTemplates[i]);
    pages[i].pszTitle = szTitles[i];
    pages[i].pfnDlgProc = pProcs[i];
  }
  LoadStringW(g_hInstance, idsCaption, szCaption, 32);
  PROPSHEETHEADERW psh;
  memset(&psh, 0, sizeof(psh));
  psh.dwSize = sizeof(psh);
  psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MAXIMIZE;
  psh.hwndParent = hwndOwner;
  psh.hInstance = g_hInstance;
  psh.pszCaption = szCaption;
  psh.nPages = nPages;
  psh.ppsp = pages;
  psh.pfnCallback = SheetCallback;
  return PropertySheetW(&psh);
}

void InitPageTitle(HWND hPage) {
  SendDlgItemMessageW(hPage, IDC_PAGE_TITLE, WM_SETFONT, (WPARAM)g_hTitleFont, FALSE);
}

BOOL PageTitleColor(HWND hPage, WPARAM wParam, LPARAM lParam) {
  // For WM_CTLCOLORSTATIC, lParam is the control and wParam its device context.
  if ((HWND)lParam != GetDlgItem(hPage, IDC_PAGE_TITLE)) {
    return FALSE;
  }
  SetTextColor((HDC)wParam, GetSysColor(COLOR_ACTIVECAPTION));
  return TRUE;
}

DWORD ReadUserDword(LPCWSTR pszKey, LPCWSTR pszValue, DWORD dwDefault) {
  HKEY hKey;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, pszKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS) {
    return dwDefault;
  }
  // cbData goes in as the buffer's capacity and comes back as the stored size. A longer value
  // makes the query fail, and a four-byte value of another type fails the type test, so both give
  // the default.
  DWORD dwType = 0, dwValue = 0, cbData = sizeof(dwValue);
  LONG lResult = RegQueryValueExW(hKey, pszValue, NULL, &dwType, (LPBYTE)&dwValue, &cbData);
  RegCloseKey(hKey);
  if (lResult != ERROR_SUCCESS || dwType != REG_DWORD || cbData != sizeof(dwValue)) {
    return dwDefault;
  }
  return dwValue;
}

BOOL WriteUserDword(LPCWSTR pszKey, LPCWSTR pszValue, DWORD dwValue) {
  HKEY hKey;
  DWORD dwDisposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, pszKey, 0, NULL, 0, 0, NULL, &hKey, &dwDisposition) != ERROR_SUCCESS) {
    return FALSE;
  }
  // The result is kept across the flush and close, so the return value reports the write alone.
  LONG lResult = RegSetValueExW(hKey, pszValue, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue));
  RegFlushKey(hKey);
  RegCloseKey(hKey);
  return lResult == ERROR_SUCCESS;
}
