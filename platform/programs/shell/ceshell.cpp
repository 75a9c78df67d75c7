// The shell program of the emulated handset: the Today screen, the home the foreground returns
// to when a program ends. It runs until its window is closed.
#include <windows.h>

#include "today_host.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
  ce::shell::HostOptions options;
  options.quit_on_destroy = true;
  std::unique_ptr<ce::shell::TodayHost> host = ce::shell::TodayHost::start(hInstance, options);
  if (!host) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  host->shutdown();
  return int(msg.wParam);
}
