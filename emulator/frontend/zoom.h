// How the desktop window scales the handset: 1x, 2x, or to fit the window, always with whole
// pixels (nearest neighbour), by a whole factor where the window leaves room for one, centred
// with bars around it.
#pragma once

namespace ce::frontend {

enum class Zoom { One, Two, Fit };

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;  // in the window
  double scale = 1;                          // window pixels per device pixel
  // The device pixel under a window point (may lie outside the picture).
  void to_device(int wx, int wy, int& dx, int& dy) const;
};

// Where a picture of w x h goes in an area of area_w x area_h.
Placement place(Zoom zoom, int w, int h, int area_w, int area_h);

}  // namespace ce::frontend
