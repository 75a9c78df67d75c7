// A handset library that reports on the device log when it is constructed, attached, detached
// and destroyed, with exports by ordinal only, by ordinal and name, and under another name.
#include <windows.h>

namespace {

struct Announce {
  Announce() { NKDbgPrintfW(L"probe: constructed\r\n"); }
  ~Announce() { NKDbgPrintfW(L"probe: destroyed\r\n"); }
} g_announce;

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HANDLE, DWORD dwReason, LPVOID lpReserved) {
  NKDbgPrintfW(L"probe: DllMain %u %s\r\n", dwReason, lpReserved ? L"exit" : L"call");
  return TRUE;
}

int WINAPI ProbeAnswer(void) { return 42; }
int WINAPI ProbeHidden(void) { return 240; }
int WINAPI ProbeRenamed(void) { return 7; }

}  // extern "C"
