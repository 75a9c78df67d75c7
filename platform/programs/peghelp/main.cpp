// The help viewer: "peghelp FILE#ANCHOR" shows a help file of the device (a bare name is in
// \Windows) full screen with "ok", scrolled to the anchor. Links within the file scroll, links
// to another help file open it in the same window, and Backspace goes back to the file before.
// The title in the navigation bar is the document's own.
#include <aygshell.h>
#include <htmlctrl.h>

#include <stdlib.h>
#include <string.h>

#include "peghelp.h"

#define MAX_HISTORY 16
#define MAX_ANCHOR 64

static HINSTANCE g_hInstance;
static HWND g_hHtml;
static WCHAR g_szCurrent[MAX_HELP_PATH];
static WCHAR g_szHistory[MAX_HISTORY][MAX_HELP_PATH];  // the files before, oldest first
static int g_nHistory;

static void ShowTitle(HWND hDlg, LPCWSTR pszTitle) {
  SetWindowTextW(hDlg, pszTitle);
  SHSetNavBarText(hDlg, pszTitle);
}

static void ReportUnopened(HWND hDlg, LPCWSTR pszPath) {
  WCHAR szFormat[128], szText[MAX_HELP_PATH + 128], szCaption[32];
  LoadStringW(g_hInstance, IDS_CANNOT_OPEN, szFormat, 128);
  LoadStringW(g_hInstance, IDS_HELP, szCaption, 32);
  _snwprintf(szText, sizeof(szText) / sizeof(szText[0]), szFormat, pszPath);
  MessageBoxW(hDlg, szText, szCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Shows the help file at pszPath scrolled to pszAnchor (may be empty); FALSE, with a message,
// when it cannot be read, and the file shown before stays.
static BOOL OpenHelp(HWND hDlg, LPCWSTR pszPath, LPCWSTR pszAnchor) {
  char* pText = ReadHelpFile(pszPath);
  if (pText == NULL) {
    ReportUnopened(hDlg, pszPath);
    return FALSE;
  }
  WCHAR szHelp[32];
  LoadStringW(g_hInstance, IDS_HELP, szHelp, 32);
  ShowTitle(hDlg, szHelp);  // until the document names itself
  wcscpy(g_szCurrent, pszPath);
  SendMessageW(g_hHtml, DTM_CLEAR, 0, 0);
  SendMessageW(g_hHtml, DTM_ADDTEXT, FALSE, (LPARAM)pText);
  if (pszAnchor != NULL && pszAnchor[0] != 0) {
    SendMessageW(g_hHtml, DTM_ANCHORW, 0, (LPARAM)pszAnchor);
  }
  SendMessageW(g_hHtml, DTM_ENDOFSOURCE, 0, 0);
  free(pText);
  return TRUE;
}

static void GoBack(HWND hDlg) {
  if (g_nHistory == 0) {
    return;
  }
  g_nHistory--;
  OpenHelp(hDlg, g_szHistory[g_nHistory], L"");
}

// A link was tapped: TRUE when the viewer dealt with it, FALSE to let the control scroll to an
// anchor of the file shown.
static BOOL FollowLink(HWND hDlg, const char* pszTarget) {
  if (pszTarget == NULL || pszTarget[0] == '#') {
    return FALSE;
  }
  if (strstr(pszTarget, "://") != NULL) {
    return TRUE;  // nothing outside the help files is shown here
  }
  WCHAR szRef[MAX_HELP_PATH + MAX_ANCHOR];
  if (MultiByteToWideChar(CP_UTF8, 0, pszTarget, -1, szRef, MAX_HELP_PATH + MAX_ANCHOR) == 0) {
    return TRUE;
  }
  WCHAR szPath[MAX_HELP_PATH], szAnchor[MAX_ANCHOR];
  if (!ResolveHelpReference(szRef, g_szCurrent, szPath, szAnchor, MAX_ANCHOR)) {
    ReportUnopened(hDlg, szRef);
    return TRUE;
  }
  WCHAR szBefore[MAX_HELP_PATH];
  wcscpy(szBefore, g_szCurrent);
  if (OpenHelp(hDlg, szPath, szAnchor)) {
    if (g_nHistory == MAX_HISTORY) {
      memmove(g_szHistory[0], g_szHistory[1], sizeof(g_szHistory[0]) * (MAX_HISTORY - 1));
      g_nHistory--;
    }
    wcscpy(g_szHistory[g_nHistory++], szBefore);
  }
  return TRUE;
}

static BOOL CALLBACK HelpDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG: {
      SHINITDLGINFO shidi;
      memset(&shidi, 0, sizeof(shidi));
      shidi.dwMask = SHIDIM_FLAGS;
      shidi.hDlg = hDlg;
      shidi.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
      SHInitDialog(&shidi);
      RECT rc;
      GetClientRect(hDlg, &rc);
      g_hHtml = CreateWindowExW(0, WC_HTML, NULL, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0, rc.right,
                                rc.bottom, hDlg, (HMENU)IDC_HTML, g_hInstance, NULL);
      SetFocus(g_hHtml);
      return FALSE;
    }
    case WM_SIZE:
      if (g_hHtml != NULL) {
        MoveWindow(g_hHtml, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      }
      return TRUE;
    case WM_NOTIFY: {
      NM_HTMLVIEW* pnm = (NM_HTMLVIEW*)lParam;
      if (pnm->hdr.idFrom != IDC_HTML) {
        break;
      }
      if (pnm->hdr.code == NM_TITLE && pnm->szTarget != NULL && pnm->szTarget[0] != 0) {
        WCHAR szTitle[128];
        if (MultiByteToWideChar(CP_UTF8, 0, pnm->szTarget, -1, szTitle, 128) != 0) {
          ShowTitle(hDlg, szTitle);
        }
      } else if (pnm->hdr.code == NM_HOTSPOT) {
        SetWindowLongW(hDlg, DWL_MSGRESULT, FollowLink(hDlg, pnm->szTarget));
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(hDlg);
        return TRUE;
      }
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
  (void)hPrevInstance;
  g_hInstance = hInstance;
  InitHTMLControl(hInstance);

  WCHAR szPath[MAX_HELP_PATH], szAnchor[MAX_ANCHOR];
  if (!ResolveHelpReference(lpCmdLine, NULL, szPath, szAnchor, MAX_ANCHOR)) {
    ReportUnopened(NULL, lpCmdLine ? lpCmdLine : L"");
    return 1;
  }
  HWND hDlg = CreateDialogW(hInstance, MAKEINTRESOURCEW(IDD_HELP), NULL, HelpDlgProc);
  if (hDlg == NULL) {
    return 1;
  }
  if (!OpenHelp(hDlg, szPath, szAnchor)) {
    DestroyWindow(hDlg);
    return 1;
  }
  ShowWindow(hDlg, nCmdShow);
  UpdateWindow(hDlg);

  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_BACK) {
      GoBack(hDlg);
      continue;
    }
    if (!IsDialogMessageW(hDlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return 0;
}
