// Test harness of the power settings program: runs its WinMain in-process, on a GUI thread of
// its own, against a fresh private device with a virtual clock.
//
// A test describes the device (screen, registry, OEM text, power status, backpack battery),
// starts the program, moves the clock, looks at and drives the windows, and closes the program:
//
//   powerprops_test::Options setup;
//   setup.screen = powerprops_test::kVga;
//   setup.registry = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OEM\\_Log_]\n";
//   setup.backpack = ce::device::make_backpack_record(50, 0x0020, 0x0040);
//   powerprops_test::Program program(setup);
//   program.start();                           // returns once the first frame is painted
//   EXPECT_EQ(program.tab_titles(), (std::vector<std::string>{"Main", "Advanced", "Backpack"}));
//   program.drivers().detach_backpack();
//   program.advance(1000);                     // one page timer tick
//   EXPECT_EQ(program.exit_code(), 0);         // the page-set check closed it
//
// Rules:
// - One Program per test process. The program's globals (string slots, fonts, page handles) and
//   its window class live for the whole process, as they do on the handset; ctest runs every test
//   case in its own process (ce_add_test), which is what the harness relies on.
// - The test executable carries the program's resources: link it with the powerprops_objects
//   library and embed res/powerprops.rc with ce_embed_resources (see tests/CMakeLists.txt), so
//   that GetModuleHandleW(NULL) is the program's instance.
// - Everything the harness does from the test thread happens while the GUI thread is idle in
//   GetMessageW: messages sent to its windows are served there, and reading the program's globals
//   is safe. Every call that lets the program run (start, advance, send, post, tap, key, close)
//   returns only when the GUI thread is idle again (or WinMain has returned).
// - After WinMain returns, the GUI thread stays alive serving messages, so that windows made by
//   `before_start` (for example a stand-in for a running instance) and the device's foreground
//   can still be inspected. It ends when the Program is destroyed.
// - Failures of the harness itself (a device that does not boot, bad registry text, a screenshot
//   that cannot be written) are thrown as std::runtime_error with a message that says what.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/processes/launcher.h"

namespace powerprops_test {

// Screens the handset comes with.
inline constexpr ce::device::Screen kPortrait{240, 320, 96, 0};
inline constexpr ce::device::Screen kVga{480, 640, 192, 0};
inline constexpr ce::device::Screen kSquare{320, 320, 96, 0};
inline constexpr ce::device::Screen kLandscape{640, 480, 192, 0};

// The registry key of the run counters; present, the program counts its runs in it.
inline constexpr char kLogKey[] = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OEM\\_Log_]\n";

struct Options {
  ce::device::Screen screen = kPortrait;
  // .reg text applied to the empty registry before the start; the "REGEDIT4" header is added
  // when missing.
  std::string registry;
  std::string oem_info = "Pocket PC handset";
  ce::device::PowerStatus power;
  // Attached with this record when set; else "BAT2:" does not open.
  std::optional<ce::device::BackpackRecord> backpack;
  // Runs on the GUI thread just before WinMain (windows made here belong to that thread).
  std::function<void()> before_start;
  // The main window's creation fails: its class is taken beforehand by one whose windows refuse
  // WM_NCCREATE, so the program's own registration fails and CreateWindowExW returns NULL.
  bool fail_main_window = false;
};

class Program {
 public:
  // Boots the fresh device and prepares it; the program is not started yet.
  explicit Program(Options setup = {});
  // Closes a program still running (WM_CLOSE) and ends the GUI thread.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts WinMain on the GUI thread; returns when it is idle (its first frame is complete) or
  // WinMain has returned.
  void start();
  // Starts and expects WinMain to return by itself (test marker, second instance, no window);
  // gives its exit code, or nothing when it is still running.
  std::optional<int> run();
  bool running() const;
  // WinMain's result once it has returned.
  std::optional<int> exit_code() const;

  // Moves the virtual clock on by ms; returns when the GUI thread is idle with nothing due.
  void advance(uint64_t ms);
  void settle() { advance(0); }

  // Windows. Null when absent.
  HWND main_window() const;  // the top-level window of class "CPL_" + string 4101, made by WinMain
  HWND sheet() const;        // the property sheet: the top-level window the main window owns
  HWND tabs() const;         // the sheet's tab strip
  HWND page() const;         // the sheet's current page
  HWND page_at(int index) const;  // a page's window; null while the page was never shown
  HWND menu_bar() const;     // the soft-key bar of the sheet
  HWND item(HWND dialog, int id) const;
  std::vector<std::string> tab_titles() const;
  // Taps the tab of page `index` and settles.
  void open_tab(int index);

  std::string text(HWND hwnd) const;  // UTF-8
  bool visible(HWND hwnd) const;      // the window and its ancestors
  RECT screen_rect(HWND hwnd) const;  // window rectangle in screen pixels
  std::string tree() const;           // the window-tree dump

  // Input and messages; each settles before it returns.
  LRESULT send(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
  void post(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
  void tap(int x, int y);  // screen pixels
  void tap(HWND hwnd);     // the window's centre
  void key(UINT vk);

  // The process's screen surface.
  uint32_t pixel(int x, int y) const;  // 0x00RRGGBB
  // The first pixel of `rgb` (0x00RRGGBB) inside `area` (screen pixels), row by row.
  std::optional<POINT> find_pixel(uint32_t rgb, const RECT& area) const;
  void screenshot(const std::string& png_path) const;

  // Ending: each asks, settles and gives WinMain's result (nothing while it still runs).
  std::optional<int> close();                  // WM_CLOSE to the main window
  std::optional<int> command(WORD id);         // WM_COMMAND with id (IDOK, IDCANCEL) to the main window

  // The device.
  ce::device::Device& device() const { return *device_; }
  ce::device::Drivers& drivers() const;
  std::string registry_text() const;  // the whole registry as .reg text
  // A value of HKEY_LOCAL_MACHINE: its type and data; nothing when the key or value is absent.
  std::optional<std::pair<uint32_t, std::vector<uint8_t>>> value(const std::string& key,
                                                                 const std::string& name) const;
  std::optional<uint32_t> dword(const std::string& key, const std::string& name) const;
  std::vector<std::string> log() const;  // every line of the device log
  std::vector<ce::device::LaunchRecord> launches() const;

 private:
  struct Gui;
  void wait_for_exit_or_idle();

  Options setup_;
  ce::device::Device* device_ = nullptr;
  std::shared_ptr<Gui> gui_;
  std::thread thread_;
};

// UTF-16 text of the handset as UTF-8, for comparisons in tests.
std::string utf8(const WCHAR* text);

}  // namespace powerprops_test
