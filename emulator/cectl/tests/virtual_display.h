// A virtual X display (Xvfb) for the tests of the desktop window: started on a display number
// nobody uses, its screen read back from the frame buffer Xvfb keeps in a file, and xdotool for
// a synthetic pointer and keyboard on it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class VirtualDisplay {
 public:
  // Where Xvfb or xdotool is missing, says which (tests skip with it); "" when both are there.
  static std::string missing();
  // Starts Xvfb on a display it finds free, with its frame buffer in `folder`, and sets DISPLAY
  // for this process and the programs it starts; false with the reason.
  bool start(const std::string& folder, std::string* error);
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

  Ran xdotool(const std::vector<std::string>& args) const;
  // The first window titled exactly `title` (waiting for it up to `seconds`); "" when none.
  std::string find_window(const std::string& title, double seconds = 30) const;
  WindowGeometry geometry(const std::string& window) const;
  // Clicks at a point of the window with the left button.
  bool click(const std::string& window, int x, int y) const;
  // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
  bool close(const std::string& window) const;
  // The window's pixels (0x00RRGGBB) as the display shows them, written as PNG into `path`.
  bool picture(const std::string& window, const std::string& path, int& width, int& height,
               std::vector<uint32_t>& pixels) const;

 private:
  pid_t xvfb_ = 0;
  int held_ = -1;  // the lock under which the tests' displays live one at a time
  std::string xdotool_, fb_dir_, display_;
};

}  // namespace e2e
