/*
 * Measures, paints and hit-tests the bar from one shared geometry. layout places the parts from
 * the right end inwards, and draw and hit both call it, so for the same width and content a tap is
 * judged against what was painted. The constructor fixes the DPI, the height and the fonts; the
 * content comes in anew with each call.
 */
#include "nav_bar.h"

#include <algorithm>
#include <cmath>

namespace ce::screen {

// Rounds to the nearest pixel, halves upwards: 96 DPI gives 26, 120 gives 33 (from 32.5) and 192
// gives 52.
int nav_bar_height(int dpi) { return int(std::lround(26.0 * dpi / 96.0)); }

std::u16string clock_text(long long minutes) {
  minutes %= 24 * 60;
  // The remainder keeps the sign of a negative count: -1 becomes 1439 here and reads 11:59.
  if (minutes < 0) minutes += 24 * 60;
  int hour = int(minutes / 60) % 12, minute = int(minutes % 60);
  if (hour == 0) hour = 12;
  std::u16string s;
  if (hour >= 10) s.push_back(char16_t(u'0' + hour / 10));
  s.push_back(char16_t(u'0' + hour % 10));
  s.push_back(u':');
  s.push_back(char16_t(u'0' + minute / 10));
  s.push_back(char16_t(u'0' + minute % 10));
  return s;
}

NavBar::NavBar(int dpi) : dpi_(std::clamp(dpi, 48, 480)), height_(nav_bar_height(dpi_)) {
  title_font_ = std::make_unique<BarFont>(scaled(13), true);
  clock_font_ = std::make_unique<BarFont>(scaled(12), false);
  ok_font_ = std::make_unique<BarFont>(scaled(12), true);
}

int NavBar::scaled(int px) const { return std::max(1, int(std::lround(double(px) * dpi_ / 96.0))); }

NavBarLayout NavBar::layout(int width, const NavBarContent& c) {
  NavBarLayout l;
  l.bar = Rect{0, 0, width, height_};
  int right = width;
  if (c.ok_button) {
    int inset = scaled(3);
    // At 96 DPI on a 240 pixel screen this is columns 210 to 238, rows 3 to 23.
    l.ok = Rect{width - scaled(2) - scaled(28), inset, width - scaled(2), height_ - inset};
    right = l.ok.left;
  }
  int clock_width = clock_font_->width(c.clock);
  l.clock = Rect{right - scaled(6) - clock_width, 0, right - scaled(6), height_};
  // When the clock leaves no room, the maximum makes the title's rectangle empty instead of giving
  // it a negative width.
  l.title = Rect{scaled(6), 0, std::max(scaled(6), l.clock.left - scaled(6)), height_};
  return l;
}

void NavBar::draw(Frame& frame, const NavBarContent& c) {
  NavBarLayout l = layout(frame.width, c);
  frame.fill(l.bar, kNavBarBackground);
  // Centres the text's ascent plus descent in the rectangle, then steps down by the ascent to the
  // baseline.
  auto baseline = [&](BarFont& f, const Rect& r) { return r.top + (r.height() + f.ascent() - f.descent()) / 2; };
  title_font_->draw(frame, l.title.left, baseline(*title_font_, l.bar), c.title, kNavBarText, l.title);
  clock_font_->draw(frame, l.clock.left, baseline(*clock_font_, l.bar), c.clock, kNavBarText, l.clock);
  if (c.ok_button) {
    frame.fill(l.ok, kOkButtonEdge);
    int edge = std::max(1, scaled(1));
    frame.fill(Rect{l.ok.left + edge, l.ok.top + edge, l.ok.right - edge, l.ok.bottom - edge}, kOkButtonFace);
    const std::u16string ok = u"ok";
    int x = l.ok.left + (l.ok.width() - ok_font_->width(ok)) / 2;
    ok_font_->draw(frame, x, baseline(*ok_font_, l.ok), ok, kNavBarText, l.ok);
  }
}

NavBarPart NavBar::hit(int width, const NavBarContent& c, int x, int y) {
  NavBarLayout l = layout(width, c);
  if (!l.bar.contains(x, y)) return NavBarPart::None;
  // The button takes the bar's whole height above and below it: easier to hit with a finger.
  if (c.ok_button && x >= l.ok.left && x < l.ok.right) return NavBarPart::Ok;
  return NavBarPart::Bar;
}

}  // namespace ce::screen
