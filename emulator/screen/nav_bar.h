// The navigation bar across the top of the screen: the title of the active program at the left,
// the clock, and an "ok" button at the right end when the active window asks for one. 26 pixels
// tall at 96 DPI, everything scaled with the DPI.
#pragma once

#include <memory>
#include <string>

#include "bar_font.h"
#include "frame.h"

namespace ce::screen {

struct NavBarContent {
  std::u16string title;
  std::u16string clock;  // "h:mm"
  bool ok_button = false;
  bool operator==(const NavBarContent&) const = default;
};

struct NavBarLayout {
  Rect bar;
  Rect title;  // where the title may draw (it is cut at the right edge)
  Rect clock;
  Rect ok;  // empty without the button
};

enum class NavBarPart { None, Bar, Ok };

// The bar's height in pixels at `dpi`.
int nav_bar_height(int dpi);

// The clock as the bar shows it: 12-hour "h:mm" from minutes since midnight (any value; it is
// taken modulo a day).
std::u16string clock_text(long long minutes_since_midnight);

inline constexpr uint32_t kNavBarBackground = 0x0A246A;
inline constexpr uint32_t kNavBarText = 0xFFFFFF;
inline constexpr uint32_t kOkButtonFace = 0x3A6ED0;
inline constexpr uint32_t kOkButtonEdge = 0x9DB9EB;

class NavBar {
 public:
  // Throws std::runtime_error when no font can be opened.
  explicit NavBar(int dpi);

  int dpi() const { return dpi_; }
  int height() const { return height_; }
  NavBarLayout layout(int screen_width, const NavBarContent& content);
  // Paints the bar over the top rows of the frame.
  void draw(Frame& frame, const NavBarContent& content);
  // Which part of the bar a point in screen pixels falls on.
  NavBarPart hit(int screen_width, const NavBarContent& content, int x, int y);

 private:
  int scaled(int px) const;
  int dpi_;
  int height_;
  std::unique_ptr<BarFont> title_font_;
  std::unique_ptr<BarFont> clock_font_;
  std::unique_ptr<BarFont> ok_font_;
};

}  // namespace ce::screen
