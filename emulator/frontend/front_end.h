// The front ends of the emulated handset: a desktop window (SDL2) that shows the composed
// screen 1:1 or 2:1 above a small device panel and turns the mouse into the stylus and the
// keyboard into the hardware keys; and the headless front end, which shows nothing (the screen
// is reached with `cectl screenshot` and driven with `cectl tap` and `cectl key`).
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "compositor.h"
#include "input_router.h"
#include "panel.h"

namespace ce::frontend {

enum class Mode { Auto, Desktop, Headless };

struct Options {
  Mode mode = Mode::Auto;  // Auto: the desktop window when a display is there, else headless
  int scale = 1;           // 1 or 2
  std::string screenshot_folder = ".";
};

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY, or a video driver chosen
// with SDL_VIDEODRIVER).
bool display_named();

class Desktop;

class FrontEnd {
 public:
  // `panel` may be null (no device panel).
  FrontEnd(ce::screen::Compositor& compositor, ce::screen::InputRouter& router, DevicePanel* panel, Options options);
  ~FrontEnd();

  // Opens the desktop window when the mode asks for it and it can be opened. Returns the front
  // end that runs; `note` says why it is headless when the desktop was possible but failed
  // (Desktop mode asked but failing: Headless is not chosen, the error is returned in `note`
  // and the result is Mode::Auto).
  Mode start(std::string* note);
  // Runs until stop() is called or the window is closed; true when the user closed the window.
  bool run();
  // Thread-safe; run() returns soon after.
  void stop();
  // Writes the next free "ceemu-screenshot-N.png" in the screenshot folder; its path, or "".
  std::string screenshot(std::string* error);

 private:
  ce::screen::Compositor& compositor_;
  ce::screen::InputRouter& router_;
  DevicePanel* panel_;
  Options options_;
  std::unique_ptr<Desktop> desktop_;
  std::mutex mutex_;
  std::condition_variable stopped_cv_;
  std::atomic<bool> stopping_{false};
};

}  // namespace ce::frontend
