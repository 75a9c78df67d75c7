// Start-up, run counters, the test-run guard, the single-instance rule, the main window and the
// message loop.
#include "powerprops.h"

#include <stdio.h>

HINSTANCE g_hInstance;
HWND g_hMainWnd;
HWND g_hActivePage;

// The main window's class name: "CPL_" followed by string 4101.
static void BuildClassName(WCHAR* pszClass, int cchClass) {
  // _snwprintf adds no terminator when the text fills the space it is given, so the last element
  // is set separately. The suffix has at most 99 characters, so the name needs at most 103 of the
  // callers' 128.
  _snwprintf(pszClass, cchClass - 1, L"CPL_%s", g_szClassSuffix);
  pszClass[cchClass - 1] = 0;
}

// Adds one to a registry counter named prefix_name, such as "Power_StartCount". The key is only
// opened, never created, so nothing is counted on a device without it.
void CountRun(LPCWSTR pszPrefix, LPCWSTR pszName) {
  HKEY hKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\OEM\\_Log_", 0, 0x2001F, &hKey) != ERROR_SUCCESS) {
    return;
  }
  // Without the name buffer nothing is counted and the registry stays as it was.
  WCHAR* pszValue = (WCHAR*)malloc(260 * sizeof(WCHAR));
  if (pszValue == NULL) {
    RegCloseKey(hKey);
    return;
  }
  _snwprintf(pszValue, 259, L"%s_%s", pszPrefix, pszName);
  pszValue[259] = 0;

  DWORD dwType = 0;
  DWORD dwCount = 0;
  DWORD cbData = sizeof(dwCount);
  // A missing value or one of another type counts as 0, so it is written back as a REG_DWORD of 1.
  if (RegQueryValueExW(hKey, pszValue, NULL, &dwType, (LPBYTE)&dwCount, &cbData) != ERROR_SUCCESS ||
      dwType != REG_DWORD) {
    dwCount = 0;
  }
  dwCount = dwCount + 1;
  RegSetValueExW(hKey, pszValue, 0, REG_DWORD, (const BYTE*)&dwCount, sizeof(dwCount));
  RegFlushKey(hKey);
  RegCloseKey(hKey);
  free(pszValue);
}

// Only the existence of the key matters; no value is read from it.
BOOL IsTestRunMarkerPresent(void) {
  HKEY hKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"ControlPanel\\Test", 0, 0x2001F, &hKey) == ERROR_SUCCESS) {
    RegCloseKey(hKey);
    return TRUE;
  }
  return FALSE;
}

// Registration, creation and the search in WinMain all take the name from BuildClassName, so the
// three must see the same g_szClassSuffix.
ATOM RegisterMainWindowClass(HINSTANCE hInstance) {
  WCHAR szClass[128];
  BuildClassName(szClass, 128);

  WNDCLASSW wc;
  memset(&wc, 0, sizeof(wc));
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInstance;
  wc.hIcon = LoadIconW(hInstance, MAKEINTRESOURCE(IDI_POWER));
  wc.hCursor = NULL;
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = szClass;
  return RegisterClassW(&wc);
}

BOOL CreateMainWindow(HINSTANCE hInstance, int nCmdShow) {
  WCHAR szClass[128];
  BuildClassName(szClass, 128);

  g_hMainWnd = CreateWindowExW(WS_EX_CAPTIONOKBTN | WS_EX_NODRAG, szClass, NULL, WS_VISIBLE, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
  if (!IsWindow(g_hMainWnd)) {
    return FALSE;
  }
  ShowWindow(g_hMainWnd, nCmdShow);
  UpdateWindow(g_hMainWnd);
  return TRUE;
}

LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE:
      return 1;
    case WM_DESTROY:
      PostQuitMessage(0);
      // Clearing the handle also ends the loop in WinMain, whose condition is
      // IsWindow(g_hMainWnd).
      g_hMainWnd = NULL;
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_ACTIVE) {
        SHSetNavBarText(hWnd, g_szSettings);
        return 1;
      }
      return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    case WM_CLOSE:
      // The pages' close requests arrive here through PostCloseToMainWindow. The Advanced page is
      // applied first because DestroyWindow also destroys the property sheet, which this window
      // owns.
      ApplyAdvancedPage();
      DestroyWindow(hWnd);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(hWnd);
      }
      return 1;
    default:
      return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
  (void)hPrevInstance;
  (void)lpCmdLine;
  (void)nCmdShow;

  // StartCount rises on every launch, RunningCount only when the test marker is absent, and
  // EndCount on the test exit and after the message loop.
  CountRun(L"Power", L"StartCount");
  if (IsTestRunMarkerPresent()) {
    CountRun(L"Power", L"EndCount");
    return 0;
  }
  CountRun(L"Power", L"RunningCount");

  g_hInstance = hInstance;
  // Must come before BuildClassName, which reads the suffix slot loaded here.
  LoadStringSlots();

  // A running instance is brought to the front instead: the low bit asks for the most recently
  // active window it owns, which is its property sheet.
  WCHAR szClass[128];
  BuildClassName(szClass, 128);
  HWND hRunning = FindWindowW(szClass, NULL);
  if (hRunning != NULL) {
    SetForegroundWindow((HWND)((ULONG_PTR)hRunning | 1));
    return 0;
  }

  RegisterMainWindowClass(g_hInstance);
  if (!CreateMainWindow(g_hInstance, SW_SHOW)) {
    return 1;
  }
  // The fonts must exist before the sheet, because its pages hand these handles to their controls
  // while they initialise.
  CreateFonts();
  ShowPropertySheet(g_hMainWnd);

  MSG msg;
  while (IsWindow(g_hMainWnd)) {
    if (!GetMessageW(&msg, NULL, 0, 0)) {
      break;
    }
    // The sheet is modeless, so this loop must do the dialog keyboard handling itself. A message
    // that IsDialogMessageW has processed must not be dispatched again.
    if (IsWindow(g_hActivePage) && IsDialogMessageW(g_hActivePage, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  DeleteFonts();
  CountRun(L"Power", L"EndCount");
  return 0;
}
