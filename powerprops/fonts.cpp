// The three fonts every page uses; heights follow the user-interface language and double on
// screens larger than 320 by 320.
#include "powerprops.h"

DWORD g_dwSysLang;
HFONT g_hTextFont;
HFONT g_hTitleFont;
HFONT g_hListFont;

// Both sides must exceed 320, so a 320 by 480 screen still counts as small.
BOOL IsLargeScreen(void) {
  return GetSystemMetrics(SM_CXSCREEN) > 320 && GetSystemMetrics(SM_CYSCREEN) > 320;
}

static HFONT CreateTahoma(LONG lHeight, LONG lWeight) {
  LOGFONTW lf;
  memset(&lf, 0, sizeof(lf));
  wcscpy(lf.lfFaceName, L"Tahoma");
  lf.lfHeight = lHeight;
  lf.lfWeight = lWeight;
  return CreateFontIndirectW(&lf);
}

// Without the MUI key g_dwSysLang keeps its earlier value, zero at start-up, and a failed query
// resets it to 0; zero selects the default sizes.
void CreateFonts(void) {
  LONG lScale = IsLargeScreen() ? 2 : 1;

  HKEY hKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"MUI", 0, KEY_QUERY_VALUE, &hKey) == ERROR_SUCCESS) {
    DWORD cbData = sizeof(g_dwSysLang);
    if (RegQueryValueExW(hKey, L"SysLang", NULL, NULL, (LPBYTE)&g_dwSysLang, &cbData) != ERROR_SUCCESS) {
      g_dwSysLang = 0;
    }
    RegCloseKey(hKey);
  }

  LONG lText = 13, lTitle = 13, lList = 15, lTitleWeight = FW_BOLD;
  if (g_dwSysLang == 1028 || g_dwSysLang == 1042 || g_dwSysLang == 2052) {
    lText = 16, lTitle = 16, lList = 16, lTitleWeight = 0;
  } else if (g_dwSysLang == 1041) {
    lText = 14, lTitle = 14, lList = 16, lTitleWeight = 0;
  }

  // Language 1041 on a large screen, for example, gives heights 28, 28 and 32. Weight 0 leaves the
  // choice to the font mapper.
  g_hTextFont = CreateTahoma(lText * lScale, 0);
  g_hTitleFont = CreateTahoma(lTitle * lScale, lTitleWeight);
  g_hListFont = CreateTahoma(lList * lScale, 0);
}

// Runs after the message loop, since controls use a font from WM_SETFONT without owning it.
// Clearing the handles makes a repeated call do nothing.
void DeleteFonts(void) {
  if (g_hTextFont != NULL) DeleteObject(g_hTextFont);
  if (g_hTitleFont != NULL) DeleteObject(g_hTitleFont);
  if (g_hListFont != NULL) DeleteObject(g_hListFont);
  g_hTextFont = NULL;
  g_hTitleFont = NULL;
  g_hListFont = NULL;
}
