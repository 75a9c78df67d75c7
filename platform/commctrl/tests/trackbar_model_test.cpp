/*
 * Checks the arithmetic behind a trackbar with no window involved. TrackbarModel keeps the range,
 * position, step sizes and tics, while trackbar_geometry() turns a client rectangle, style and DPI
 * into the places of the parts; the free functions take both to convert between positions and
 * pixels or to tell what a point hits. Within a test one model is often changed step after step,
 * so an expectation can depend on the range and position left by the lines before.
 */
#include "commctrl/trackbar_model.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace ce::commctrl {
namespace {

TEST(TrackbarModel, RangePositionSizesAndTics) {
  TrackbarModel m;
  EXPECT_EQ(m.page_size(), 20);  // a fifth of 0..100 until one is set
  m.set_pos(140);
  EXPECT_EQ(m.pos(), 100);
  m.set_range(50, 10);  // upside down: taken the right way round, the position pulled in
  EXPECT_EQ(m.min(), 10);
  EXPECT_EQ(m.max(), 50);
  EXPECT_EQ(m.pos(), 50);
  // No page size has been set, so it follows the range: (50 - 10) / 5 is 8, where the default
  // range gave 20.
  EXPECT_EQ(m.page_size(), 8);
  m.set_min(60);  // past the high end: the range is 50..60
  EXPECT_EQ(m.min(), 50);
  EXPECT_EQ(m.max(), 60);
  m.set_range(0, 3);
  EXPECT_EQ(m.page_size(), 1);  // never less than one
  // The setters return the size they replace, here the derived page size 1 and then the default
  // line size 1. A negative line size is stored as 0.
  EXPECT_EQ(m.set_page_size(2), 1);
  EXPECT_EQ(m.set_line_size(-4), 1);
  EXPECT_EQ(m.line_size(), 0);

  m.set_range(0, 10);
  EXPECT_FALSE(m.add_tic(0));  // the ends are tics already
  EXPECT_FALSE(m.add_tic(11));
  EXPECT_TRUE(m.add_tic(7));
  EXPECT_TRUE(m.add_tic(3));
  // A repeated tic is accepted with true yet stored once, and the list comes out sorted whatever
  // the order of adding.
  EXPECT_TRUE(m.add_tic(7));
  EXPECT_EQ(m.tics(), (std::vector<int>{3, 7}));
  EXPECT_EQ(m.drawn_tics(false), (std::vector<int>{0, 3, 7, 10}));
  m.set_tic_freq(4);
  // The frequency counts from the low end, giving 0, 4 and 8; the tics set by hand and the high
  // end 10 are merged in.
  EXPECT_EQ(m.drawn_tics(true), (std::vector<int>{0, 3, 4, 7, 8, 10}));
  m.set_tic_freq(0);  // taken as one
  EXPECT_EQ(m.drawn_tics(true).size(), 11u);
  m.set_range(5, 10);  // tics outside the new range go
  EXPECT_TRUE(m.tics() == std::vector<int>{7});
  m.clear_tics();
  EXPECT_EQ(m.drawn_tics(false), (std::vector<int>{5, 10}));
  m.set_range(5, 5);
  EXPECT_EQ(m.drawn_tics(true), (std::vector<int>{5}));
}

TEST(TrackbarModel, ScrollCodesAndKeys) {
  struct Case {
    int code, from, expected;
  } cases[] = {
      {TB_LINEUP, 5, 4},    {TB_LINEUP, 0, 0},    {TB_LINEDOWN, 5, 6},   {TB_LINEDOWN, 10, 10},
      {TB_PAGEUP, 5, 2},    {TB_PAGEUP, 1, 0},    {TB_PAGEDOWN, 5, 8},   {TB_PAGEDOWN, 9, 10},
      {TB_TOP, 5, 0},       {TB_BOTTOM, 5, 10},   {TB_ENDTRACK, 5, 5},   {TB_THUMBTRACK, 5, 5},
  };
  for (const Case& c : cases) {
    TrackbarModel m;
    m.set_range(0, 10);
    m.set_page_size(3);
    m.set_pos(c.from);
    EXPECT_EQ(m.target(c.code), c.expected) << "code " << c.code << " from " << c.from;
  }
  struct Key {
    UINT vk;
    std::optional<int> code;
  } keys[] = {{VK_LEFT, TB_LINEUP},  {VK_UP, TB_LINEUP},    {VK_RIGHT, TB_LINEDOWN}, {VK_DOWN, TB_LINEDOWN},
              {VK_PRIOR, TB_PAGEUP}, {VK_NEXT, TB_PAGEDOWN}, {VK_HOME, TB_TOP},      {VK_END, TB_BOTTOM},
              {VK_RETURN, std::nullopt}, {'A', std::nullopt}};
  for (const Key& k : keys) EXPECT_EQ(trackbar_key_code(k.vk), k.code) << "key " << k.vk;
  TrackbarModel wide;  // no overflow at the ends of int
  // The span of this range does not fit an int, and neither do INT_MAX + INT_MAX and INT_MIN -
  // INT_MAX, the unclamped targets below.
  wide.set_range(INT_MIN, INT_MAX);
  wide.set_pos(INT_MAX);
  wide.set_line_size(INT_MAX);
  EXPECT_EQ(wide.target(TB_LINEDOWN), INT_MAX);
  wide.set_pos(INT_MIN);
  EXPECT_EQ(wide.target(TB_LINEUP), INT_MIN);
}

TEST(TrackbarGeometry, PartsFollowTheStyle) {
  // from and to are where the thumb's centre lies at the two ends of the range: in the first case
  // 2 + 5 and 98 - 5 for a thumb 10 long. before and after hold the place of each tic row, or -1
  // where no tics are drawn; TBS_NOTICKS leaves the layout of TBS_BOTH as it is.
  struct Case {
    RECT client;
    DWORD style;
    bool vertical;
    int across, along, offset, from, to, before, after;
    RECT channel;
    int dpi = 96;
    int tic_length = 3;
  } cases[] = {
      // 24 high, tics below: a row of 4 under a thumb of 18 centred in the 20 above it.
      {{0, 0, 100, 24}, TBS_HORZ, false, 18, 10, 1, 7, 93, -1, 20, {2, 8, 98, 12}},
      {{0, 0, 100, 24}, TBS_TOP, false, 18, 10, 5, 7, 93, 1, -1, {2, 12, 98, 16}},
      {{0, 0, 100, 30}, TBS_BOTH, false, 19, 11, 5, 7, 92, 1, 25, {2, 12, 98, 16}},
      {{0, 0, 100, 30}, TBS_NOTICKS | TBS_BOTH, false, 19, 11, 5, 7, 92, -1, -1, {2, 12, 98, 16}},
      {{0, 0, 24, 80}, TBS_VERT, true, 18, 10, 1, 7, 73, -1, 20, {8, 2, 12, 78}},
      {{0, 0, 20, 6}, TBS_HORZ, false, 2, 5, 0, 4, 15, -1, 3, {2, -1, 18, 3}},  // too small: still sane
      // At 192 DPI every part is twice as large.
      {{0, 0, 200, 48}, TBS_HORZ, false, 36, 19, 2, 13, 186, -1, 40, {4, 16, 196, 24}, 192, 6},
  };
  for (const Case& c : cases) {
    TrackbarGeometry g = trackbar_geometry(c.client, c.style, c.dpi);
    SCOPED_TRACE("style " + std::to_string(c.style) + " size " + std::to_string(c.client.right) + "x" +
                 std::to_string(c.client.bottom) + " at " + std::to_string(c.dpi));
    EXPECT_EQ(g.tic_length, c.tic_length);
    EXPECT_EQ(g.vertical, c.vertical);
    EXPECT_EQ(g.thumb_across, c.across);
    EXPECT_EQ(g.thumb_along, c.along);
    EXPECT_EQ(g.thumb_offset, c.offset);
    EXPECT_EQ(g.from, c.from);
    EXPECT_EQ(g.to, c.to);
    EXPECT_EQ(g.tics_before, c.before);
    EXPECT_EQ(g.tics_after, c.after);
    EXPECT_EQ(g.channel.left, c.channel.left);
    EXPECT_EQ(g.channel.top, c.channel.top);
    EXPECT_EQ(g.channel.right, c.channel.right);
    EXPECT_EQ(g.channel.bottom, c.channel.bottom);
  }
}

TEST(TrackbarGeometry, PixelsAndPositionsMapBothWays) {
  TrackbarGeometry g = trackbar_geometry(RECT{0, 0, 100, 24}, TBS_HORZ);  // centre 7 .. 93
  TrackbarModel m;
  m.set_range(0, 10);
  // Ten steps over 86 pixels are 8.6 pixels each, so rounding to a whole pixel and back cannot
  // reach a neighbouring position.
  for (int pos = 0; pos <= 10; ++pos) EXPECT_EQ(trackbar_pos_at(m, g, trackbar_pixel(m, g, pos)), pos) << pos;
  EXPECT_EQ(trackbar_pixel(m, g, 5), 50);
  // (53 - 7) / 8.6 is about 5.3 and rounds to 5; (55 - 7) / 8.6 is about 5.6 and rounds to 6.
  EXPECT_EQ(trackbar_pos_at(m, g, 53), 5);  // the nearest position
  EXPECT_EQ(trackbar_pos_at(m, g, 55), 6);
  EXPECT_EQ(trackbar_pos_at(m, g, -40), 0);
  EXPECT_EQ(trackbar_pos_at(m, g, 400), 10);
  m.set_range(-1000, 1000);  // more positions than pixels: the ends still reach the ends
  EXPECT_EQ(trackbar_pos_at(m, g, g.from), -1000);
  EXPECT_EQ(trackbar_pos_at(m, g, g.to), 1000);
  m.set_range(3, 3);  // an empty range sits at the low end
  EXPECT_EQ(trackbar_pixel(m, g, 3), g.from);
  EXPECT_EQ(trackbar_pos_at(m, g, 60), 3);

  m.set_range(0, 10);
  m.set_pos(5);
  RECT t = trackbar_thumb(m, g);
  // The centre is at 50 and the thumb is 10 long, so it covers 45 to 54. right and bottom are
  // exclusive, which is why x = 55 below counts as beside the thumb.
  EXPECT_EQ(t.left, 45);
  EXPECT_EQ(t.right, 55);
  EXPECT_EQ(t.top, 1);
  EXPECT_EQ(t.bottom, 19);
  struct Hit {
    POINT pt;
    TrackbarHit hit;
  } hits[] = {{{50, 10}, TrackbarHit::Thumb},   {{45, 1}, TrackbarHit::Thumb},   {{44, 10}, TrackbarHit::PageUp},
              {{55, 10}, TrackbarHit::PageDown}, {{2, 18}, TrackbarHit::PageUp},  {{50, 21}, TrackbarHit::None},
              {{50, 0}, TrackbarHit::None}};
  for (const Hit& h : hits) EXPECT_EQ(trackbar_hit(m, g, h.pt), h.hit) << h.pt.x << "," << h.pt.y;
  TrackbarGeometry v = trackbar_geometry(RECT{0, 0, 24, 80}, TBS_VERT);
  // Position 5 puts the centre at 40, halfway between 7 and 73, so the thumb covers y from 35 to
  // 44.
  EXPECT_EQ(trackbar_hit(m, v, POINT{10, 3}), TrackbarHit::PageUp);  // the low end is at the top
  EXPECT_EQ(trackbar_hit(m, v, POINT{10, 77}), TrackbarHit::PageDown);
}

}  // namespace
}  // namespace ce::commctrl
