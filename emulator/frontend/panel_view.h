// The device panel as the desktop window draws it, right of the handset: the main battery (level
// slider, AC, charging, a failing driver), the backpack battery (attached, charging, level, a
// failing driver), the screen (rotate, screenshot, zoom, help) and the state in words. It is laid
// out at the window's scale; every label keeps a margin inside its box.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bar_font.h"
#include "frame.h"
#include "panel.h"
#include "zoom.h"

namespace ce::frontend {

struct PanelControl {
  enum class Kind { Heading, Toggle, Button, Slider, Text } kind;
  PanelAction action;  // what a click does (Heading and Text do nothing)
  ce::screen::Rect box;
  std::string label;
  ce::screen::Rect text;  // where the label's text was drawn
  bool cut = false;       // the label did not fit its box
};

class PanelView {
 public:
  // `scale` 1 or 2; throws std::runtime_error when no font can be opened.
  explicit PanelView(int scale);
  int width() const { return width_; }
  int height() const { return height_; }

  // Lays the panel out for the state and draws it.
  void draw(ce::screen::Frame& out, const PanelState& state, const std::string& battery, const std::string& pack,
            const std::string& message, Zoom zoom);
  const std::vector<PanelControl>& controls() const { return controls_; }

  struct Hit {
    PanelAction action;
    int value = 0;  // a slider's level at the point
  };
  std::optional<Hit> hit(int x, int y) const;
  // A slider's level at x (for a drag that began on it).
  int slider_value(PanelAction slider, int x) const;
  ce::screen::Rect box(PanelAction action) const;

 private:
  // Lines of at most `width` pixels, broken between words.
  std::vector<std::string> wrap(const std::string& text, int width);
  void lay_out(const PanelState& state, const std::string& battery, const std::string& pack, const std::string& message);
  int scale_;
  int width_, height_;
  std::unique_ptr<ce::screen::BarFont> font_, bold_;
  std::vector<PanelControl> controls_;
  PanelState state_;
};

}  // namespace ce::frontend
