// The control panel launcher: "ctlpnl APPLET,INDEX" opens one applet's settings. The Backlight
// settings are "cplmain,1" (and "vexa,0", the name the power settings' link uses), the Beam
// settings "cplmain,15"; anything else is a setting this handset does not have.
#include "ctlpnl.h"

#include <stdlib.h>
#include <string.h>

HINSTANCE g_hInstance;

typedef struct {
  LPCWSTR pszApplet;
  int nIndex;
  LPCWSTR pszClass;
  APPLETPROC pfnRun;
} APPLETENTRY;

static const APPLETENTRY s_Applets[] = {
    {L"cplmain", 1, L"CPL_Backlight", RunBacklightApplet},
    {L"vexa", 0, L"CPL_Backlight", RunBacklightApplet},
    {L"cplmain", 15, L"CPL_Beam", RunBeamApplet},
};

// Splits "APPLET,INDEX" (spaces around either part allowed) and finds the applet; NULL when the
// line is not of that form or names no applet of ours.
static const APPLETENTRY* FindApplet(LPCWSTR pszCmdLine) {
  WCHAR szLine[64];
  if (pszCmdLine == NULL || wcslen(pszCmdLine) >= 64) {
    return NULL;
  }
  wcscpy(szLine, pszCmdLine);
  WCHAR* pszComma = wcschr(szLine, L',');
  if (pszComma == NULL) {
    return NULL;
  }
  *pszComma = 0;
  WCHAR* pszName = szLine;
  while (*pszName == L' ') pszName++;
  WCHAR* pszEnd = pszComma;
  while (pszEnd > pszName && pszEnd[-1] == L' ') *--pszEnd = 0;
  WCHAR* pszIndex = pszComma + 1;
  while (*pszIndex == L' ') pszIndex++;
  if (*pszIndex < L'0' || *pszIndex > L'9') {
    return NULL;
  }
  WCHAR* pszRest = NULL;
  long nIndex = wcstol(pszIndex, &pszRest, 10);
  while (*pszRest == L' ') pszRest++;
  if (*pszRest != 0) {
    return NULL;
  }
  for (size_t i = 0; i < sizeof(s_Applets) / sizeof(s_Applets[0]); i++) {
    if (_wcsicmp(s_Applets[i].pszApplet, pszName) == 0 && s_Applets[i].nIndex == nIndex) {
      return &s_Applets[i];
    }
  }
  return NULL;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
  (void)hPrevInstance;
  (void)nCmdShow;
  g_hInstance = hInstance;
  InitCommonControls();

  const APPLETENTRY* pApplet = FindApplet(lpCmdLine);
  if (pApplet == NULL) {
    WCHAR szText[128];
    WCHAR szCaption[32];
    LoadStringW(hInstance, IDS_UNAVAILABLE, szText, 128);
    LoadStringW(hInstance, IDS_SETTINGS, szCaption, 32);
    MessageBoxW(NULL, szText, szCaption, MB_OK | MB_ICONEXCLAMATION);
    return 2;
  }

  // An applet already open is brought to the front instead: the low bit asks for the most
  // recently active window it owns, which is its sheet.
  HWND hRunning = FindWindowW(pApplet->pszClass, NULL);
  if (hRunning != NULL) {
    SetForegroundWindow((HWND)((ULONG_PTR)hRunning | 1));
    return 0;
  }
  return RunApplet(pApplet->pszClass, pApplet->pfnRun);
}
