// Test fixture of the Today item: the item's code is linked into the test program and runs on the
// test thread against a fresh private device with a virtual clock, under a stand-in for the
// Today screen host that answers the colour and watermark requests and records its messages.
//
//   todayplug_test::Config setup;
//   setup.registry = "[HKEY_LOCAL_MACHINE\\software\\trovik\\Tessaly]\n\"PowerIconSlot\"=dword:0\n";
//   todayplug_test::Plugin plugin(setup);  // boots the device, attaches the library
//   plugin.init();                          // InitializeCustomItem under the stand-in host
//   plugin.send(WM_TODAYCUSTOM_QUERYREFRESHCACHE, (WPARAM)&plugin.tli);
//
// ctest runs every test case in a process of its own, so the item's globals (and its cached DPI)
// start from their load-time values in each case, as they do on the handset.
#pragma once

#include <windows.h>
#include <todaycmn.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "coredll/gwes/tests/msg_recorder.h"
#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/processes/launcher.h"
#include "todayplug.h"

namespace todayplug_test {

// The key of the item's configuration, as .reg text wants it.
inline constexpr char kConfigKey[] = "HKEY_LOCAL_MACHINE\\software\\trovik\\Tessaly";
inline constexpr COLORREF kHighlight = RGB(0x20, 0x60, 0xC0);  // the stand-in's highlight colour
inline constexpr uint32_t kHighlightPixel = 0x2060C0;           // the same on the screen surface
inline constexpr uint32_t kWatermark = 0xF4F0E0;                // what its watermark paints

struct Config {
  int width = 240;
  int height = 320;
  int dpi = 96;
  std::string registry;  // .reg text without the header
  ce::device::PowerStatus power;
};

class Plugin {
 public:
  explicit Plugin(const Config& setup = {});
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // InitializeCustomItem under the host, then the host's placement: the item at the top of the
  // host's client area, the screen's width wide and ScaleY(26) high. Pumps.
  HWND init();
  void detach();  // DllMain(DLL_PROCESS_DETACH), once

  LRESULT send(UINT message, WPARAM wp = 0, LPARAM lp = 0);  // to the item, then pumps
  LRESULT query();  // the refresh query with `tli`
  void tap(int x, int y = 10);  // down and up in item coordinates
  void press(int x, int y = 10);
  void release(int x, int y);  // in screen pixels
  void pump();
  void advance(uint64_t ms);

  // The item's pending update region as a rectangle (empty when it has none), then validated.
  RECT take_update_rect();
  uint32_t pixel(int x, int y) const;  // item coordinates, 0x00RRGGBB of the screen surface

  std::vector<std::string> log(const std::string& prefix = "Tessaly") const;
  std::vector<ce::device::LaunchRecord> launches() const;
  ce::device::Drivers& drivers() const;
  void registry(const std::string& reg_text) const;  // applies .reg text (without header)
  std::optional<uint32_t> dword(const std::string& key, const std::string& name) const;

  ce::test::MessageRecorder recorder;  // the host stand-in's messages
  HWND host = nullptr;
  HWND item = nullptr;
  TODAYLISTITEM tli{};

 private:
  bool attached_ = false;
};

// The launcher icon library of the tests (see res/fixture.rc).
std::string fixture_library();
// A configuration subkey of slot `name` with a launcher icon from the fixture library.
std::string launcher_slot(const std::string& name, const std::string& extra = "");

std::string utf8(const WCHAR* text);

}  // namespace todayplug_test

// Rectangles compare and print in test expectations.
bool operator==(const RECT& a, const RECT& b);
void PrintTo(const RECT& r, std::ostream* os);
