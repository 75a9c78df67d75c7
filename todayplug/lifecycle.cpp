// The library's attach and detach, the registry configuration, the launcher icons, the item
// window's creation and the options dialog.
#include "todayplug.h"

// Holds the state shared by the library and takes it from load to unload. DllMain registers the
// window class on attach; InitializeCustomItem then reads the registry, lays out the slots, loads
// the launcher icons and creates the window. Slots are numbered across launchers and special icons
// alike, and a launcher's index is also its subkey's name. ReleaseLauncherSlots undoes the
// loading, both on detach and before a repeated initialisation, and depends on the special indices
// still being those the slots were loaded with.
#define CONFIG_KEY L"software\\trovik\\Tessaly"

HINSTANCE g_hInst;
DWORD g_dwIconCount;
int g_nPowerIconSlot = -1;
int g_nRotateIconSlot = -1;
DWORD g_dwRotateInterval;
DWORD g_dwLastRotateTick;
ICONSLOT g_IconSlots[MAX_ICON_SLOTS];
int g_nSelected;
BOOL g_bHighlight;
DWORD g_dwLandscapeMode;
int g_nPowerIconId;
int g_nRotateIconId;

// String 1 is stored with its terminating NUL, so it is used straight from the resource.
LPCWSTR GetClassNameString(void) {
  // A NULL buffer makes Windows CE return a pointer to the string inside the module's resources,
  // so it must not be freed or written and is valid only while the module is loaded.
  return (LPCWSTR)LoadStringW(g_hInst, IDS_CLASS_NAME, NULL, 0);
}

static BOOL IsSpecialSlot(int nSlot) {
  return nSlot == g_nPowerIconSlot || nSlot == g_nRotateIconSlot;
}

// Destroys the launcher icons and frees their resource libraries; the special slots hold none.
void ReleaseLauncherSlots(void) {
  for (DWORD i = 0; i < g_dwIconCount && i < MAX_ICON_SLOTS; i++) {
    if (IsSpecialSlot((int)i)) {
      continue;
    }
    if (g_IconSlots[i].hIcon != NULL) {
      DestroyIcon(g_IconSlots[i].hIcon);
      // Handles are cleared as they are released, so a second pass over the table finds nothing to
      // free.
      g_IconSlots[i].hIcon = NULL;
    }
    if (g_IconSlots[i].hResLib != NULL) {
      FreeLibrary(g_IconSlots[i].hResLib);
      g_IconSlots[i].hResLib = NULL;
    }
  }
}

// A special slot index: 0 to 6, anything else (unsigned) counts as absent.
static int ReadSpecialSlot(LPCWSTR pszValue, DWORD* pdwSpecialCount) {
  DWORD dwSlot = 0;
  if (RegistryGetDWORD(HKEY_LOCAL_MACHINE, CONFIG_KEY, pszValue, &dwSlot) != S_OK || dwSlot > 6) {
    return -1;
  }
  (*pdwSpecialCount)++;
  return (int)dwSlot;
}

static void LoadLauncherIcon(int nSlot) {
  WCHAR szKey[64];
  WCHAR szResPath[MAX_PATH];
  // Slot 2 reads the subkey named 2; a subkey whose name is no slot number adds to the count but
  // is never opened.
  wsprintfW(szKey, CONFIG_KEY L"\\%d", nSlot);
  if (RegistryGetString(HKEY_LOCAL_MACHINE, szKey, L"ResPath", szResPath, MAX_PATH) != S_OK) {
    return;
  }
  DWORD dwIconIndex = 0;
  if (RegistryGetDWORD(HKEY_LOCAL_MACHINE, szKey, L"iconIndex", &dwIconIndex) != S_OK) {
    // A missing or unreadable index selects icon 101.
    dwIconIndex = 101;
  }
  g_IconSlots[nSlot].hResLib = LoadLibraryExW(szResPath, NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (g_IconSlots[nSlot].hResLib == NULL) {
    return;
  }
  // Only the low 16 bits form a resource id: 0x00010065 selects 0x65, which is 101.
  LPCWSTR pszIcon = MAKEINTRESOURCE(LOWORD(dwIconIndex));
  HICON hIcon = (HICON)LoadImageW(g_IconSlots[nSlot].hResLib, pszIcon, IMAGE_ICON, ScaleY(24), ScaleY(24),
                                  LR_DEFAULTCOLOR);
  if (hIcon == NULL) {
    // Second try for a library whose icon cannot be had at the larger size.
    hIcon = (HICON)LoadImageW(g_IconSlots[nSlot].hResLib, pszIcon, IMAGE_ICON, ScaleY(16), ScaleY(16),
                              LR_DEFAULTCOLOR);
  }
  // May be NULL: the slot then stays blank but keeps its library until the release.
  g_IconSlots[nSlot].hIcon = hIcon;
}

extern "C" HWND WINAPI InitializeCustomItem(TODAYLISTITEM* ptliItem, HWND hwndParent) {
  (void)ptliItem;
  LPCWSTR pszClass = GetClassNameString();
  int xNext = ScaleX(2);

  // A repeated initialisation in the same load releases what the earlier one loaded.
  ReleaseLauncherSlots();
  g_dwIconCount = 0;
  g_dwLastRotateTick = 0;
  // Wipes the table only after the release above, since the handles in it would otherwise be lost.
  memset(g_IconSlots, 0, sizeof(g_IconSlots));
  DWORD dwSpecialCount = 0;

  if (RegistryGetDWORD(HKEY_LOCAL_MACHINE, CONFIG_KEY, L"RotateInterval", &g_dwRotateInterval) != S_OK) {
    g_dwRotateInterval = 1000;
  }
  // Read after the release, which must skip the slots that were special in the earlier
  // configuration, not in the new one.
  g_nPowerIconSlot = ReadSpecialSlot(L"PowerIconSlot", &dwSpecialCount);
  g_nRotateIconSlot = ReadSpecialSlot(L"RotateIconSlot", &dwSpecialCount);

  DWORD dwSubKeys = 0;
  HKEY hKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, CONFIG_KEY, 0, 0, &hKey) == ERROR_SUCCESS) {
    if (RegQueryInfoKeyW(hKey, NULL, NULL, NULL, &dwSubKeys, NULL, NULL, NULL, NULL, NULL, NULL, NULL) !=
        ERROR_SUCCESS) {
      dwSubKeys = 0;
    }
    RegCloseKey(hKey);
  }
  // The log shows the sum before the cap: 9 subkeys and 2 special slots are logged as 11, and 7
  // slots remain.
  g_dwIconCount = dwSubKeys + dwSpecialCount;
  NKDbgPrintfW(L"Tessaly :  g_dwIconCount = %d \r\n", g_dwIconCount);
  if (g_dwIconCount > MAX_ICON_SLOTS) {
    g_dwIconCount = MAX_ICON_SLOTS;
  }

  // Every slot takes its place in the strip, the special ones included.
  for (DWORD i = 0; i < g_dwIconCount; i++) {
    g_IconSlots[i].xLeft = xNext;
    // Cell width plus gap: at 96 DPI the left edges are 2, 28, 54 and so on.
    xNext += ScaleY(24) + ScaleX(2);
    if (IsSpecialSlot((int)i)) {
      // A special slot uses up its index, so a launcher subkey with that number is not loaded.
      continue;
    }
    LoadLauncherIcon((int)i);
  }

  HWND hwnd = CreateWindowExW(0, pszClass, pszClass, WS_CHILD | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, hwndParent, NULL, g_hInst, NULL);
  if (hwnd == NULL) {
    // The configuration and icons stay loaded without a window; a repeated initialisation or the
    // detach releases them.
    return NULL;
  }
  SetWindowLongW(hwnd, GWL_WNDPROC, (LONG_PTR)ItemWndProc);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  return hwnd;
}

extern "C" BOOL WINAPI CustomItemOptionsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        EndDialog(hDlg, IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return (BOOL)DefWindowProcW(hDlg, message, wParam, lParam);
  }
}

extern "C" BOOL WINAPI DllMain(HANDLE hModule, DWORD dwReason, LPVOID lpReserved) {
  (void)lpReserved;
  if (dwReason == DLL_PROCESS_ATTACH) {
    // Must come first, because the class name is loaded from this module's resources.
    g_hInst = (HINSTANCE)hModule;
    LPCWSTR pszClass = GetClassNameString();
    // Removes a registration left under this name, which would make RegisterClassW fail.
    UnregisterClassW(pszClass, g_hInst);

    WNDCLASSW wc;
    memset(&wc, 0, sizeof(wc));
    wc.style = 0;
    wc.lpfnWndProc = ItemWndProc;
    wc.hInstance = g_hInst;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = pszClass;
    RegisterClassW(&wc);
  } else if (dwReason == DLL_PROCESS_DETACH) {
    ReleaseLauncherSlots();
    CloseShellReadyEvent();
    UnregisterClassW(GetClassNameString(), g_hInst);
    // Cleared last: the class name lookup and the unregistering above still need it.
    g_hInst = NULL;
  }
  return TRUE;
}
