/*
 * Chooses between a desktop window and running without one, then blocks until stop() is called or
 * the window is closed. start() keeps the Desktop only if it opened; run() steps that window, or
 * sleeps on a condition variable when there is none. The stop flag is atomic because the window
 * loop reads it without the mutex.
 */
#include "front_end.h"

#include <sys/stat.h>

#include <cstdlib>

#include "desktop.h"

namespace ce::frontend {

bool display_named() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

FrontEnd::FrontEnd(ce::screen::Compositor& compositor, ce::screen::InputRouter& router, DevicePanel* panel, Options options)
    : compositor_(compositor), router_(router), panel_(panel), options_(std::move(options)) {}

FrontEnd::~FrontEnd() = default;

Mode FrontEnd::start(std::string* note) {
  if (options_.mode == Mode::Headless) return Mode::Headless;
  if (options_.mode == Mode::Auto && !display_named()) {
    if (note) *note = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return Mode::Headless;
  }
  auto desktop = std::make_unique<Desktop>(compositor_, router_, panel_, options_.scale, [this] {
    std::string error, path = screenshot(&error);
    return path.empty() ? "screenshot failed: " + error : "saved " + path;
  });
  std::string error;
  if (!desktop->open(&error)) {
    if (note) *note = error;
    return options_.mode == Mode::Desktop ? Mode::Auto : Mode::Headless;
  }
  desktop_ = std::move(desktop);
  return Mode::Desktop;
}

bool FrontEnd::run() {
  if (desktop_) {
    bool open = true;
    // Each step waits at most 16 ms for an event, which bounds how long an idle window takes to
    // notice stop().
    while (!stopping_ && (open = desktop_->step(16))) {
    }
    desktop_.reset();  // the window goes at once, not at the emulator's exit
    // open turns false only through step(), so ending by stop() returns false.
    return !open;
  }
  std::unique_lock lock(mutex_);
  stopped_cv_.wait(lock, [&] { return stopping_.load(); });
  return false;
}

void FrontEnd::stop() {
  {
    // Setting the flag under the mutex keeps the notification from falling between run()'s check
    // and its sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_cv_.notify_all();
}

std::string FrontEnd::screenshot(std::string* error) {
  // Takes the lowest free number: with 1 and 2 present it writes 3.
  for (int n = 1; n < 100000; ++n) {
    std::string path = options_.screenshot_folder + "/ceemu-screenshot-" + std::to_string(n) + ".png";
    struct stat st;
    if (stat(path.c_str(), &st) == 0) continue;
    return compositor_.screenshot(path, error) ? path : "";
  }
  if (error) *error = "no free screenshot name in " + options_.screenshot_folder;
  return "";
}

}  // namespace ce::frontend
