/*
 * Tests use these helpers to run windowed code on a virtual clock: one boots the device, one
 * empties the calling thread's message queue, and the others advance the clock, either before
 * pumping or from a second thread while the caller is busy.
 */
#include "coredll/gwes/tests/support.h"

#include <atomic>
#include <chrono>
#include <thread>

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
  // The limit ends the loop even if handling messages keeps producing new ones.
  while (n < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // WM_QUIT goes back for an outer loop to find, and is not counted.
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

void while_clock_moves(const std::function<void()>& f) {
  std::atomic<bool> stop{false};
  HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread ticker([&] {
    while (!stop) {
      device::current().clock().advance(10);  // returns once this thread waits again
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    SetEvent(stopped);
  });
  f();
  stop = true;
  WaitForSingleObject(stopped, INFINITE);  // a wait, so the ticker's last advance ends
  ticker.join();
  CloseHandle(stopped);
}

void advance_and_pump(uint64_t ms) {
  device::current().clock().advance(ms);
  pump_messages();
}

}  // namespace ce::test
