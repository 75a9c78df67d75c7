// ce-demo: a handset program that boots its private device (no CE_DEVICE set) and shows, in a
// few lines on standard output, that the platform works: the screen it reports, one value
// written and read back under each registry root, a named event set and pulsed, and a string
// loaded from the program's resources.
#include <windows.h>

#include <cstdio>
#include <string>

#include "resource.h"

namespace {

// The demo's texts are ASCII; anything else is shown as '?'.
std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return out;
}

void show_screen() {
  std::printf("screen:   %d x %d pixels\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void show_registry() {
  struct Root {
    HKEY key;
    const char* name;
  };
  const Root roots[] = {{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
                        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
                        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
                        {HKEY_USERS, "HKEY_USERS"}};
  DWORD n = 0;
  for (const Root& root : roots) {
    ++n;
    HKEY key = nullptr;
    DWORD disposition = 0;
    DWORD read = 0, size = sizeof read, type = 0;
    bool ok = RegCreateKeyExW(root.key, L"Software\\Demo", 0, nullptr, 0, 0, nullptr, &key, &disposition) ==
                  ERROR_SUCCESS &&
              RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n) ==
                  ERROR_SUCCESS &&
              RegQueryValueExW(key, L"Number", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) ==
                  ERROR_SUCCESS;
    if (key) RegCloseKey(key);
    if (ok && type == REG_DWORD && read == n) {
      std::printf("registry: %s\\Software\\Demo created, \"Number\" = %u read back\n", root.name, read);
    } else {
      std::printf("registry: %s\\Software\\Demo failed\n", root.name);
    }
  }
}

void show_event() {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"Demo/Ready");
  if (!event) {
    std::printf("event:    cannot create \"Demo/Ready\"\n");
    return;
  }
  SetEvent(event);
  bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
  PulseEvent(event);  // releases the waiters there are (none) and leaves the event reset
  bool reset = WaitForSingleObject(event, 0) == WAIT_TIMEOUT;
  CloseHandle(event);
  std::printf("event:    \"Demo/Ready\" set (%s), then pulsed and reset (%s)\n", set ? "signalled" : "not signalled",
              reset ? "not signalled" : "still signalled");
}

void show_string(HINSTANCE instance) {
  WCHAR text[80];
  int n = static_cast<int>(LoadStringW(instance, IDS_TEXT, text, 80));
  std::printf("string:   %d characters: \"%s\"\n", n, narrow(text).c_str());
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  WCHAR title[32];
  LoadStringW(hInstance, IDS_TITLE, title, 32);
  std::printf("%s: a handset program on its own private device\n", narrow(title).c_str());
  show_screen();
  show_registry();
  show_event();
  show_string(hInstance);
  std::fflush(stdout);  // the device log line below goes to standard error
  NKDbgPrintfW(L"ce-demo: done\r\n");
  return 0;
}
