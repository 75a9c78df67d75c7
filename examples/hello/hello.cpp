// The smallest handset program: loads its greeting from its own string table, writes it to the
// device log and ends with exit code 3.
#include <windows.h>

#include "resource.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  WCHAR greeting[64];
  if (LoadStringW(hInstance, IDS_GREETING, greeting, 64) == 0) return 1;
  NKDbgPrintfW(L"hello: %s\r\n", greeting);
  return 3;
}
