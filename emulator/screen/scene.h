// What the screen shows, as the compositor gathers it from the device: the screen's size, whether
// it is on, the foreground window and its process, the navigation bar's content, the
// foreground process's surface and the frame of the wait indicator when that process waits. Two equal scenes compose to the same frame, so the compositor
// recomposes only when the scene changed.
#pragma once

#include <cstdint>
#include <string>

#include "nav_bar.h"

namespace ce::screen {

struct SurfaceRef {
  std::string name;  // shared-memory object; empty: no surface
  int width = 0;
  int height = 0;
  uint64_t damage = 0;
  bool operator==(const SurfaceRef&) const = default;
};

struct Scene {
  int width = 240;
  int height = 320;
  int dpi = 96;
  bool screen_on = true;
  uint64_t foreground_hwnd = 0;
  uint32_t foreground_pid = 0;
  NavBarContent bar;
  SurfaceRef surface;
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
