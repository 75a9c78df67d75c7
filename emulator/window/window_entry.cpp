// libce_window.so: the desktop window of a handset program run on its own (the contract is
// device/core/desktop_window.h). The window runs on a thread of its own, which opens it, so that
// every call to the display comes from that thread; input goes to the process's windows through
// the same hooks that take a served device's pushes.
#include "device/core/desktop_window.h"

#include <SDL.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "device/core/device.h"
#include "device/station/process_hooks.h"
#include "handset_screen.h"

namespace {

using ce::device::InputEvent;

class ProcessInput final : public ce::screen::InputTarget {
 public:
  void stylus(uint32_t, ce::screen::StylusAction action, int x, int y) override {
    InputEvent e;
    e.kind = action == ce::screen::StylusAction::Down ? InputEvent::Kind::StylusDown
             : action == ce::screen::StylusAction::Move ? InputEvent::Kind::StylusMove
                                                        : InputEvent::Kind::StylusUp;
    e.x = x, e.y = y;
    deliver(e);
  }
  void key(uint32_t, uint32_t vk, bool down) override {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.vk = vk, e.down = down;
    deliver(e);
  }
  void character(uint32_t, char16_t ch) override {
    InputEvent e;
    e.kind = InputEvent::Kind::Char;
    e.vk = ch;
    deliver(e);
  }
  void post(uint32_t, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) override {
    auto hooks = ce::device::process_hooks();
    if (hooks->post) hooks->post(hwnd, msg, wparam, lparam);
  }

 private:
  static void deliver(const InputEvent& e) {
    auto hooks = ce::device::process_hooks();
    if (hooks->input) hooks->input(e);
  }
};

struct Window {
  ProcessInput input;
  std::unique_ptr<ce::frontend::HandsetScreen> screen;
  std::thread thread;
  std::atomic<bool> done{false};  // the thread has finished
};

std::mutex lock;
std::unique_ptr<Window> window;

}  // namespace

extern "C" int ce_window_open(void (*closed)(void*), void (*failed)(void*, const char*), void* context, char* error,
                              std::size_t error_size) {
  auto fail = [&](const std::string& why) {
    if (error && error_size) std::snprintf(error, error_size, "%s", why.c_str());
    return 1;
  };
  std::lock_guard guard(lock);
  if (window) return fail("the window is open already");
  if (!ce::frontend::display_named()) return fail("no display: DISPLAY and WAYLAND_DISPLAY are unset");
  auto w = std::make_unique<Window>();
  try {
    ce::frontend::Options options;
    options.mode = ce::frontend::Mode::Desktop;
    w->screen = std::make_unique<ce::frontend::HandsetScreen>(ce::device::current(), w->input, options);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  // The caller may hold the window manager's locks (it is about to paint): the window opens on
  // its own thread without being waited for.
  Window* open = w.get();
  w->thread = std::thread([open, closed, failed, context] {
    std::string note;
    if (open->screen->start(&note) != ce::frontend::Mode::Desktop) {
      if (failed) failed(context, note.empty() ? "the window did not open" : note.c_str());
    } else if (open->screen->run() && closed) {
      closed(context);
    }
    open->done = true;
  });
  window = std::move(w);
  return 0;
}

extern "C" void ce_window_close(void) {
  std::unique_ptr<Window> w;
  {
    std::lock_guard guard(lock);
    w = std::move(window);
  }
  if (!w) return;
  w->screen->stop();
  // The program is ending: a window that does not close within a few seconds is left to go
  // with the process.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!w->done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (w->done) {
    w->thread.join();
    w.reset();
    SDL_Quit();  // what SDL started for the window (its message bus too) goes with it
  } else {
    w->thread.detach();
    (void)w.release();  // the thread still uses it
  }
}
