// A program built with ce-c++ that loads the plug-in named by its command line, calls its
// ordinal 240 and reads its string 1; its exit code is the ordinal's result.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR lpCmdLine, int) {
  HMODULE plugin = LoadLibraryW(lpCmdLine);
  if (!plugin) return 1;
  FARPROC value = GetProcAddressW(plugin, MAKEINTRESOURCE(240));
  WCHAR text[16];
  if (!value || LoadStringW(plugin, 1, text, 16) != 6 || GetProcAddressW(plugin, L"PluginValue")) return 2;
  NKDbgPrintfW(L"host: %s\r\n", text);
  int result = reinterpret_cast<int(WINAPI*)()>(value)();
  FreeLibrary(plugin);
  return result;
}
