// A page of the power settings program made straight from its dialog template, without the
// sheet or WinMain: a fresh private device with a virtual clock, the program's globals set up as
// WinMain and the sheet would (instance, string slots, fonts, main window, page count), and a
// visible top-level host window that stands in for the sheet and for the main window.
//
//   pages_test::PageHost host({.power = status});
//   HWND page = host.create(IDD_STATUS_PAGE, StatusPageProc);
//   host.tick();                                  // one second of the virtual clock
//   EXPECT_EQ(host.text(IDC_MAIN_CHEMISTRY), "Li-ion");
//
// The program's globals live for the whole process, so one PageHost per test case (ctest runs
// each test case in its own process).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/core/device.h"
#include "device/drivers/drivers.h"

namespace pages_test {

inline constexpr ce::device::Screen kPortrait{240, 320, 96, 0};
inline constexpr ce::device::Screen kSquare{320, 320, 96, 0};
inline constexpr ce::device::Screen kVga{480, 640, 192, 0};
inline constexpr ce::device::Screen kLandscape{640, 480, 192, 0};

struct HostSetup {
  ce::device::Screen screen = kPortrait;
  std::string registry;  // .reg text without the header, applied before the globals are set up
  ce::device::PowerStatus power;
  std::optional<ce::device::BackpackRecord> backpack;  // attached when set
  DWORD pages = 2;                                     // g_nPages
  bool power_manager = false;  // the device runs its power manager (it takes the pulses of its event)
};

inline HostSetup on_screen(const ce::device::Screen& screen) {
  HostSetup setup;
  setup.screen = screen;
  return setup;
}

class PageHost {
 public:
  explicit PageHost(const HostSetup& setup = {});
  ~PageHost();
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // Creates the page from its template as a child of the host, shows it and paints it.
  HWND create(int template_id, DLGPROC proc);
  HWND host() const { return host_; }
  HWND page() const { return page_; }
  HWND item(int id) const { return GetDlgItem(page_, id); }

  ce::device::Device& device() const;
  ce::device::Drivers& drivers() const;
  void set_power(const ce::device::PowerStatus& status) const;

  // Runs every message that is waiting, paints included.
  void pump() const;
  // Moves the virtual clock on by ms, then runs the messages that brings.
  void advance(uint64_t ms) const;
  // One second of the virtual clock: one tick of a page's timer.
  void tick() const { advance(1000); }
  // Hardware-layer requests seen so far: one per tick of the battery status page.
  uint64_t hal_requests() const;

  std::string text(int id) const;  // UTF-8
  bool visible(int id) const;      // the control's own WS_VISIBLE
  // WM_CLOSE messages the host (as g_hMainWnd) has received.
  int closes() const;

  // Pixels of the screen surface, 0x00RRGGBB.
  uint32_t pixel(int x, int y) const;
  // The client area's origin of a window, in screen pixels.
  static POINT client_origin(HWND hwnd);
  void screenshot(const std::string& png_path) const;

 private:
  HWND host_ = nullptr;
  HWND page_ = nullptr;
};

// A bitmap resource of the program, read back through a memory device context.
struct BitmapPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
BitmapPixels load_bitmap_pixels(int id);

std::string utf8(const WCHAR* text);

}  // namespace pages_test
