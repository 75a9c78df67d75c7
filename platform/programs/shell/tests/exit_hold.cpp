// A program that ends while a Today item holds a reference to its own library: the item's
// launcher slot takes its icon from the item's own file, and the program frees only its own
// reference before it returns. The exit-time detach then runs the item's DllMain, which frees
// the slot's reference, the last one, from inside that DllMain.
//
//   exit_hold LIBRARY
#include <windows.h>
#include <todaycmn.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR library, int) {
  HKEY key;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"software\\trovik\\Tessaly\\0", 0, nullptr, 0, 0, nullptr, &key,
                      &disposition) != ERROR_SUCCESS) {
    return 2;
  }
  RegSetValueExW(key, L"ResPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(library),
                 DWORD((wcslen(library) + 1) * sizeof(WCHAR)));
  RegCloseKey(key);

  HMODULE item = LoadLibraryW(library);
  auto initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(
      reinterpret_cast<void*>(GetProcAddressW(item, MAKEINTRESOURCE(ORDINAL_INITIALIZEITEM))));
  if (!initialize) return 3;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = L"ExitHoldHost";
  RegisterClassW(&wc);
  HWND host = CreateWindowExW(0, L"ExitHoldHost", L"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, instance, nullptr);
  TODAYLISTITEM record{};
  if (!initialize(&record, host)) return 4;
  FreeLibrary(item);
  return 0;
}
