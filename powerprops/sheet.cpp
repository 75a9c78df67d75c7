// The "Power Property" sheet and the protocol its pages share: help, closing, the page-set check.
#include "powerprops.h"

DWORD g_nPages;

// Tab titles, loaded each time the sheet is built.
static WCHAR s_szTabTitles[3][32];

HWND ShowPropertySheet(HWND hwndOwner) {
  static PROPSHEETPAGEW s_Pages[3];
  PROPSHEETHEADERW psh;
  memset(s_Pages, 0, sizeof(s_Pages));
  memset(&psh, 0, sizeof(psh));

  g_nPages = IsBackpackBatteryAbsent() == 0 ? 3 : 2;

  psh.dwSize = sizeof(psh);
  psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MODELESS | PSH_MAXIMIZE;
  psh.hwndParent = hwndOwner;
  psh.hInstance = g_hInstance;
  psh.hIcon = NULL;
  psh.pszCaption = L"Power Property";
  psh.nPages = g_nPages;
  psh.nStartPage = 0;
  psh.ppsp = s_Pages;
  psh.pfnCallback = PropSheetCallback;

  static const UINT s_TitleIds[3] = {IDS_TAB_MAIN, IDS_TAB_ADVANCED, IDS_TAB_BACKPACK};
  static const UINT s_TemplateIds[3] = {IDD_STATUS_PAGE, IDD_ADVANCED_PAGE, IDD_BACKPACK_PAGE};
  static const DLGPROC s_Procs[3] = {StatusPageProc, AdvancedDlgProc, BackpackDlgProc};
  for (int i = 0; i < 3; i++) {
    LoadStringW(g_hInstance, s_TitleIds[i], s_szTabTitles[i], 32);
    s_Pages[i].dwSize = sizeof(PROPSHEETPAGEW);
    s_Pages[i].dwFlags = PSP_USETITLE;
    s_Pages[i].hInstance = g_hInstance;
    s_Pages[i].pszTemplate = MAKEINTRESOURCE(s_TemplateIds[i]);
    s_Pages[i].hIcon = NULL;
    s_Pages[i].pszTitle = s_szTabTitles[i];
    s_Pages[i].pfnDlgProc = s_Procs[i];
    s_Pages[i].lParam = 0;
  }

  return (HWND)PropertySheetW(&psh);
}

int CALLBACK PropSheetCallback(HWND hwndDlg, UINT uMsg, LPARAM lParam) {
  switch (uMsg) {
    case PSCB_INITIALIZED: {
      SHMENUBARINFO mbi;
      memset(&mbi, 0, sizeof(mbi));
      mbi.cbSize = sizeof(mbi);
      mbi.hwndParent = hwndDlg;
      mbi.dwFlags = SHCMBF_EMPTYBAR;
      SHCreateMenuBar(&mbi);
      return 1;
    }
    case PSCB_GETVERSION:
      return 0x20E;
    case PSCB_GETLINKTEXT:
      // The sheet supplies a buffer of at least 256 characters; the slot holds at most 255.
      wcscpy((WCHAR*)lParam, g_szLinkText);
      return 1;
    default:
      return 0;
  }
}

void StartPowerHelp(void) {
  CreateProcessW(L"peghelp", L"ctpnl.htm#power", NULL, NULL, FALSE, 0, NULL, NULL, NULL, NULL);
}

void PostCloseToMainWindow(void) {
  PostMessageW(g_hMainWnd, WM_CLOSE, 0, 0);
}

// A backpack battery attached or removed while the sheet is open ends the program: the sheet is
// never rebuilt with another set of pages. Only the comparison for the current page count asks
// the device, so each tick makes one query.
void CheckPageSet(void) {
  if (g_nPages == 3 && IsBackpackBatteryAbsent() == 1) {
    PostCloseToMainWindow();
  }
  if (g_nPages == 2 && IsBackpackBatteryAbsent() == 0) {
    PostCloseToMainWindow();
  }
}
