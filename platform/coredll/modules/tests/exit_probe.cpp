// A handset program that reports its life on the device log: two static objects, WinMain's
// arguments, and (when PROBE_LIBRARY names one) a library it loads and never frees. Ends with 7.
#include <windows.h>

#include <cstdlib>

namespace {

struct Noisy {
  explicit Noisy(const WCHAR* name) : name_(name) { NKDbgPrintfW(L"exit_probe: construct %s\r\n", name_); }
  ~Noisy() { NKDbgPrintfW(L"exit_probe: destroy %s\r\n", name_); }
  const WCHAR* name_;
};

Noisy g_first(L"first");
Noisy g_second(L"second");

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd) {
  NKDbgPrintfW(L"exit_probe: WinMain [%s] show %d prev %d self %d\r\n", lpCmdLine, nShowCmd, hPrevInstance == nullptr,
               hInstance == GetModuleHandleW(nullptr));
  if (const char* library = std::getenv("PROBE_LIBRARY")) {
    WCHAR path[MAX_PATH] = {};
    for (int i = 0; library[i] && i < MAX_PATH - 1; ++i) path[i] = static_cast<unsigned char>(library[i]);
    NKDbgPrintfW(L"exit_probe: loaded %d\r\n", LoadLibraryW(path) != nullptr);
  }
  NKDbgPrintfW(L"exit_probe: WinMain returns\r\n");
  return 7;
}
