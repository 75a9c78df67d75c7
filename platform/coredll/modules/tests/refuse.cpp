// A handset library whose DllMain refuses to attach.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HANDLE, DWORD dwReason, LPVOID) {
  NKDbgPrintfW(L"refuse: DllMain %u\r\n", dwReason);
  return dwReason != DLL_PROCESS_ATTACH;
}
