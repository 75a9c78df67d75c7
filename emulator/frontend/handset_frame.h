// The handset drawn around the screen: its body (a nine-slice picture stretched to the screen's
// size), a dark well around the screen, and the keypad below it with the direction pad, the soft
// keys, ok, Today and power. Everything is in device pixels (one per screen pixel), the pictures
// enlarged by a whole factor on a screen of high DPI; the desktop window scales the whole picture.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame.h"
#include "hardware_buttons.h"

namespace ce::frontend {

struct FrameLayout {
  int width = 0, height = 0;  // the whole handset
  ce::screen::Rect screen;    // where the screen shows
  ce::screen::Rect keypad;
  int unit = 1;               // device pixels per pixel of the frame's pictures
};

// The frame's pictures are drawn for 96 DPI: a screen of 192 DPI gets them at twice the size.
int frame_unit(int dpi);

class HandsetFrame {
 public:
  // Decodes the pictures compiled in; throws std::runtime_error naming a picture that is not
  // what the frame needs.
  HandsetFrame();

  // The handset around a screen of this size, its pictures `unit` times their size.
  FrameLayout layout(int screen_width, int screen_height, int unit = 1) const;
  // Draws the handset with the screen's frame in it; the pressed button shows pressed, the one
  // under the pointer lit.
  void draw(ce::screen::Frame& out, const FrameLayout& layout, const ce::screen::Frame& screen,
            std::optional<HardwareButton> pressed, std::optional<HardwareButton> hover) const;
  // The button at a point of the handset, if any.
  std::optional<HardwareButton> hit(const FrameLayout& layout, int x, int y) const;
  // The smallest rectangle around a button's key (empty for a button without one).
  ce::screen::Rect button_box(const FrameLayout& layout, HardwareButton button) const;

  // Where a picture's transparent corners show: the window's background.
  static constexpr uint32_t kBackdrop = 0x1E2124;

 private:
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, or the map's key numbers
  };
  Picture body_, keypad_, map_;
};

}  // namespace ce::frontend
