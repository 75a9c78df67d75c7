// What the screen shows, as the compositor gathers it from the device: the screen's size, whether
// it is on and how bright, the foreground window and its process, the navigation bar's content, the
// foreground process's surface (and the windows of the others around it) and the frame of the
// wait indicator when that process waits. Two equal scenes compose to the same frame, so the compositor
// recomposes only when the scene changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nav_bar.h"

namespace ce::screen {

struct SurfaceRef {
  std::string name;  // shared-memory object; empty: no surface
  int width = 0;
  int height = 0;
  uint64_t damage = 0;
  bool operator==(const SurfaceRef&) const = default;
};

// A visible top-level window as the screen shows it: its screen rectangle, taken from the surface
// of its process.
struct WindowLayer {
  uint32_t pid = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  SurfaceRef surface;
  bool operator==(const WindowLayer&) const = default;
};

struct Scene {
  int width = 240;
  int height = 320;
  int dpi = 96;
  bool screen_on = true;
  int brightness = 100;  // percent of full brightness the backlight shows the frame at
  uint64_t foreground_hwnd = 0;
  uint32_t foreground_pid = 0;
  NavBarContent bar;
  SurfaceRef surface;
  // Every visible top-level window, the bottom one first, so that a program's windows show
  // around a smaller window of the program in front. Empty: the foreground surface is the
  // whole screen.
  std::vector<WindowLayer> windows;
  int wait_frame = -1;  // the wait indicator's frame shown over the screen; -1: none
  bool operator==(const Scene&) const = default;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual Scene scene() = 0;
  // The process of the topmost visible top-level window at a screen point; 0 when there is
  // none (or the source does not know).
  virtual uint32_t process_at(int /*x*/, int /*y*/) { return 0; }
};

}  // namespace ce::screen
