// The navigation bar's layout, pixels and hit areas.
#include "nav_bar.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/utf.h"
#include "fixtures.h"

namespace ce::screen {
namespace {

using test::count;
using test::count_other;

// A made-up colour that the bar must not draw itself, so a count of it tells untouched pixels from
// painted ones.
constexpr uint32_t kBelow = 0x123456;  // what lies under the bar

// The bounding box of the white (text) pixels inside r; empty when there are none.
Rect ink(const Frame& f, Rect r) {
  // The box starts inside out, its left at r.right and its right at r.left, so the first text
  // pixel found sets all four edges. If none is found, right never passes left and the empty Rect
  // is returned.
  Rect box{r.right, r.bottom, r.left, r.top};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (f.at(x, y) == kNavBarText) {
        // Right and bottom are exclusive, hence the + 1: a single text pixel at x = 10 gives left
        // 10, right 11 and a width of 1.
        box.left = std::min(box.left, x), box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
      }
  return box.right > box.left ? box : Rect{};
}

TEST(NavBar, ClockTextIsTwelveHourHmm) {
  // Minutes count from midnight and wrap at both ends of the day: 24 * 60 + 10 reads as ten past
  // midnight, "12:10", and -1 as 23:59, "11:59". Hour 0 and hour 12 both show as 12.
  struct Case {
    long long minutes;
    const char* text;
  } cases[] = {{0, "12:00"}, {65, "1:05"}, {12 * 60, "12:00"}, {13 * 60 + 7, "1:07"},
               {23 * 60 + 59, "11:59"}, {24 * 60 + 10, "12:10"}, {-1, "11:59"}};
  for (const Case& c : cases) EXPECT_EQ(ce::to_utf8(clock_text(c.minutes)), c.text) << c.minutes;
}

TEST(NavBar, HeightScalesWithDpi) {
  // The height is 26 pixels at 96 DPI, scaled and rounded to the nearest pixel: 131 gives 35.48
  // and so 35, while 120 gives exactly 32.5 and goes up to 33.
  for (auto [dpi, height] : {std::pair{96, 26}, {192, 52}, {131, 35}, {120, 33}}) {
    EXPECT_EQ(nav_bar_height(dpi), height) << dpi;
    EXPECT_EQ(NavBar(dpi).height(), height) << dpi;
  }
}

TEST(NavBar, UsesTheHandsetFontWhenInstalled) {
  struct stat st;
  if (stat("/usr/share/wine/fonts/tahoma.ttf", &st) != 0) GTEST_SKIP() << "fonts-wine is not installed";
  EXPECT_EQ(BarFont(13, false).file(), "/usr/share/wine/fonts/tahoma.ttf");
  EXPECT_EQ(BarFont(13, true).file(), "/usr/share/wine/fonts/tahomabd.ttf");
}

TEST(NavBar, DrawsTitleClockAndOkButtonInTheirPlaces) {
  NavBar bar(96);
  Frame f(240, 320, kBelow);
  NavBarContent c{u"Settings", u"9:41", true};
  bar.draw(f, c);
  NavBarLayout l = bar.layout(240, c);

  EXPECT_EQ(count_other(f, Rect{0, 26, 240, 320}, kBelow), 0);  // nothing below the bar
  EXPECT_EQ(count(f, Rect{0, 0, 240, 26}, kBelow), 0);          // the bar covers its rows

  // Text is measured by its pixels rather than by the layout's rectangles, so the bounds below
  // hold for what is really drawn and leave some room for differences between fonts.
  Rect title = ink(f, l.title), clock = ink(f, l.clock);
  ASSERT_GT(title.width(), 30);
  EXPECT_GE(title.left, 6);
  EXPECT_GT(title.height(), 6);
  EXPECT_LE(title.height(), 14);
  ASSERT_GT(clock.width(), 12);
  EXPECT_LT(title.right, clock.left);
  // The clock sits just left of the button, the button at the right end.
  EXPECT_EQ(l.ok.right, 238);
  EXPECT_LE(clock.right, l.ok.left);
  EXPECT_GE(clock.right, l.ok.left - 9);
  // The outermost pixel of the button is its edge colour; two pixels in, the face begins.
  EXPECT_EQ(f.at(l.ok.left, l.ok.top), kOkButtonEdge);
  EXPECT_EQ(f.at(l.ok.left + 2, l.ok.top + 2), kOkButtonFace);
  // Shrunk by one pixel on each side to leave the edge out; otherwise the edge pixels would count
  // as lettering.
  Rect inside{l.ok.left + 1, l.ok.top + 1, l.ok.right - 1, l.ok.bottom - 1};
  EXPECT_GT(count_other(f, inside, kOkButtonFace), 10);  // the word "ok" on the face

  // Without the button the clock moves to the right end and no button face shows.
  Frame g(240, 320, kBelow);
  // A fresh frame is used for the second drawing, so nothing left from the first button can be
  // counted.
  c.ok_button = false;
  bar.draw(g, c);
  EXPECT_EQ(count(g, Rect{0, 0, 240, 26}, kOkButtonFace), 0);
  Rect moved = ink(g, bar.layout(240, c).clock);
  EXPECT_GT(moved.right, 225);
  EXPECT_LE(moved.right, 234);
}

TEST(NavBar, TitleTextDecidesThePixelsAndIsCutBeforeTheClock) {
  NavBar bar(96);
  // Returns the frame together with the layout for the same content, since each title has to be
  // measured inside its own rectangle.
  auto title_pixels = [&](const std::u16string& title) {
    Frame f(240, 26, kBelow);
    NavBarContent c{title, u"12:00", false};
    bar.draw(f, c);
    return std::pair{f, bar.layout(240, c)};
  };
  auto [settings, l] = title_pixels(u"Settings");
  auto [power, l2] = title_pixels(u"Power");
  auto [none, l3] = title_pixels(u"");
  EXPECT_NE(settings.pixels, power.pixels);
  EXPECT_EQ(count(none, l3.title, kNavBarText), 0);
  EXPECT_LT(ink(power, l2.title).width(), ink(settings, l.title).width());

  auto [longer, l4] = title_pixels(u"A title far too long to fit beside the clock of the bar");
  EXPECT_GT(ink(longer, l4.title).right, 150);
  // The gap between title and clock must be plain background: an overlong title is cut at its
  // rectangle and does not spill towards the clock.
  EXPECT_EQ(count_other(longer, Rect{l4.title.right, 0, l4.clock.left, 26}, kNavBarBackground), 0);
}

TEST(NavBar, DoubleDpiDoublesTheBar) {
  NavBarContent c{u"Settings", u"9:41", true};
  NavBar small(96), big(192);
  Frame a(240, 320), b(480, 640);
  small.draw(a, c);
  big.draw(b, c);
  // Text height need not double exactly, as glyphs land on whole pixels, so a range around 2 is
  // accepted. The button's width is held to exactly twice.
  double ratio = double(ink(b, big.layout(480, c).title).height()) / ink(a, small.layout(240, c).title).height();
  EXPECT_GT(ratio, 1.7);
  EXPECT_LT(ratio, 2.3);
  EXPECT_EQ(big.layout(480, c).ok.width(), 2 * small.layout(240, c).ok.width());
}

TEST(NavBar, HitAreas) {
  NavBar bar(96);
  NavBarContent with{u"T", u"1:00", true}, without{u"T", u"1:00", false};
  Rect ok = bar.layout(240, with).ok;
  // The cases sit on the borders: row 25 is the bar's last and row 26 is already outside, as is x
  // = -1. Column 239 lies right of the button, which ends at 238, and so belongs to the bar. The
  // button answers in row 0 too, and its place counts as plain bar when it isn't shown.
  struct Case {
    int x, y;
    bool button;
    NavBarPart part;
  } cases[] = {
      {(ok.left + ok.right) / 2, 13, true, NavBarPart::Ok}, {ok.left + 1, 0, true, NavBarPart::Ok},
      {ok.left - 1, 13, true, NavBarPart::Bar},           {10, 5, true, NavBarPart::Bar},
      {ok.left + 1, 13, false, NavBarPart::Bar},          {10, 26, true, NavBarPart::None},
      {239, 25, true, NavBarPart::Bar},                   {-1, 5, true, NavBarPart::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bar.hit(240, c.button ? with : without, c.x, c.y), c.part) << c.x << "," << c.y;
}

}  // namespace
}  // namespace ce::screen
