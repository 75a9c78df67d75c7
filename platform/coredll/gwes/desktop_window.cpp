/*
 * Decides whether a program gets a desktop window, then loads the library that draws it and
 * connects the window's closing to the program's message loop. The decision and the opening each
 * run once and share one WindowState. A failure to open is reported on standard error and leaves
 * the program running headless, with no second try. Closing works in both directions: the user's
 * click posts WM_QUIT to the GUI thread, and a normal exit closes the window.
 */
#include "coredll/gwes/desktop_window.h"

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "device/core/desktop_window.h"
#include "device/core/device.h"
#include "device/kernel/log.h"

namespace ce::gwes {
namespace {

struct WindowState {
  std::once_flag decided, opened;
  bool wanted = false;
  DWORD gui_thread = 0;
  void (*close)() = nullptr;
};

WindowState& state() {
  static WindowState* s = new WindowState;  // never destroyed: the window closes at exit
  return *s;
}

void say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str()); }

// A variable that is set but empty counts as unset.
bool display_named() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

// The user closed the window: the program ends as when its message loop ends. One that does
// not end by itself is ended after a while, its registry saved.
void window_closed(void*) {
  PostThreadMessageW(state().gui_thread, WM_QUIT, 0, 0);
  // The wait runs on a detached thread so that the library's callback returns at once. If the
  // program exits within the five seconds, this thread goes with it.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    device::current().log().write("gwes: the window was closed and the program did not end: ending it");
    // The shutdown has to come first, because _Exit runs no atexit handlers and no static
    // destructors.
    device::current().shutdown();
    std::_Exit(0);
  }).detach();
}

void window_failed(void*, const char* why) { say(std::string("no desktop window (") + why + "): running headless"); }

void close_at_exit() {
  if (state().close) state().close();
}

// The library lies beside libcoredll.so.
std::string library_path() {
  // Asks the loader which file holds a function of this library. From "/opt/ce/libcoredll.so" the
  // part up to the last slash, "/opt/ce/", is kept; with no slash the bare library name is left to
  // dlopen's own search.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&wants_desktop_window), &info) || !info.dli_fname) return kDesktopWindowLibrary;
  std::string self = info.dli_fname;
  size_t slash = self.rfind('/');
  return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + kDesktopWindowLibrary;
}

void open_once() {
  WindowState& s = state();
  // Recorded before the window exists, since window_closed posts to this thread. The first caller
  // must therefore be the thread that runs the message loop.
  s.gui_thread = GetCurrentThreadId();
  std::string path = library_path();
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return say(std::string("no desktop window (") + dlerror() + "): running headless");
  using Open = int (*)(void (*)(void*), void (*)(void*, const char*), void*, char*, std::size_t);
  auto open = reinterpret_cast<Open>(dlsym(library, "ce_window_open"));
  s.close = reinterpret_cast<void (*)()>(dlsym(library, "ce_window_close"));
  if (!open || !s.close) return say("no desktop window (" + path + " is not the window's library): running headless");
  char why[512] = "";
  if (open(window_closed, window_failed, nullptr, why, sizeof why) != 0) {
    s.close = nullptr;
    return say(std::string("no desktop window (") + why + "): running headless");
  }
  std::atexit(close_at_exit);  // before the device goes, which was made first
}

}  // namespace

bool wants_desktop_window() {
  WindowState& s = state();
  std::call_once(s.decided, [&] {
    const char* v = std::getenv("CE_WINDOW");
    std::string asked = v ? v : "";
    if (asked == "0") return;
    // Any value other than "0" and "1" is treated like an unset variable: the display decides.
    s.wanted = asked == "1" || display_named();
    if (!s.wanted && isatty(2)) say("no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
  });
  return s.wanted;
}

void open_desktop_window() {
  if (!wants_desktop_window()) return;
  std::call_once(state().opened, open_once);
}

}  // namespace ce::gwes
