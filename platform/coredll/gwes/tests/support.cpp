#include "coredll/gwes/tests/support.h"

#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace ce::test {

void boot_virtual_device(int width, int height, int dpi) {
  device::BootOptions options;
  options.virtual_clock = true;
  options.screen.width = width;
  options.screen.height = height;
  options.screen.dpi = dpi;
  device::boot_private(options);
}

int pump_messages(HWND dialog) {
  int n = 0;
  MSG msg;
  while (n < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    ++n;
    if (dialog && IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return n;
}

void advance_and_pump(uint64_t ms) {
  device::current().clock().advance(ms);
  pump_messages();
}

}  // namespace ce::test
