// The scroll bar rules on their own: values kept within range and page, the thumb's size and
// place, what lies under a point, and the position a dragged thumb stands for.
#include <gtest/gtest.h>

#include <climits>

#include "coredll/gwes/scroll_model.h"

namespace {

using ce::gwes::ScrollGeometry;
using ce::gwes::ScrollModel;
using ce::gwes::ScrollPart;

ScrollModel model(int min, int max, UINT page, int pos) {
  ScrollModel m;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0};
  EXPECT_TRUE(ce::gwes::apply_scroll_info(m, si));
  return m;
}

TEST(ScrollModel, PositionAndPageStayWithinTheRange) {
  struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT want_page;
    int want_pos;
    bool scrollable;
  } cases[] = {
      {0, 100, 0, 50, 0, 50, true},
      {0, 100, 0, 150, 0, 100, true},     // no page: the last position is max
      {0, 100, 10, 95, 10, 91, true},     // the page's last row stays on max
      {0, 100, 10, -5, 10, 0, true},
      {-50, 50, 20, 40, 20, 31, true},
      {0, 9, 10, 5, 10, 0, false},        // the page covers the range
      {0, 9, 500, 5, 10, 0, false},       // a page longer than the range shrinks to it
      {5, 5, 0, 9, 0, 5, false},          // a one-value range
      {INT_MIN, INT_MIN + INT_MAX, 0, 0, 0, -1, true},  // the widest range taken
  };
  for (const Case& c : cases) {
    ScrollModel m = model(c.min, c.max, c.page, c.pos);
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
    EXPECT_EQ(m.page, c.want_page);
    EXPECT_EQ(m.pos, c.want_pos);
    EXPECT_EQ(m.scrollable(), c.scrollable);
  }
}

TEST(ScrollModel, ABadRangeIsRefusedAndChangesNothing) {
  ScrollModel m = model(0, 100, 10, 30);
  SCROLLINFO backwards{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 10, 5, 0, 7, 0};
  EXPECT_FALSE(ce::gwes::apply_scroll_info(m, backwards));
  SCROLLINFO too_wide{sizeof(SCROLLINFO), SIF_RANGE, INT_MIN, INT_MAX, 0, 0, 0};
  EXPECT_FALSE(ce::gwes::apply_scroll_info(m, too_wide));
  EXPECT_EQ(m.min, 0);
  EXPECT_EQ(m.max, 100);
  EXPECT_EQ(m.pos, 30);
  // Only the masked fields change; a new range pulls the position into it.
  SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE, 0, 20, 99, 99, 0};
  ASSERT_TRUE(ce::gwes::apply_scroll_info(m, range));
  EXPECT_EQ(m.page, 10u);
  EXPECT_EQ(m.pos, 11);
}

TEST(ScrollModel, ReadingGivesTheMaskedFieldsAndTheDraggedPosition) {
  ScrollModel m = model(0, 50, 5, 12);
  SCROLLINFO si{sizeof si, SIF_POS | SIF_TRACKPOS, -1, -1, 77, -1, -1};
  ce::gwes::read_scroll_info(m, si);
  EXPECT_EQ(si.nMin, -1);  // not asked for
  EXPECT_EQ(si.nPage, 77u);
  EXPECT_EQ(si.nPos, 12);
  EXPECT_EQ(si.nTrackPos, 12);
  m.tracking = true;
  m.track_pos = 30;
  ce::gwes::read_scroll_info(m, si);
  EXPECT_EQ(si.nPos, 12);
  EXPECT_EQ(si.nTrackPos, 30);
  EXPECT_TRUE(ce::gwes::valid_scroll_info_size(sizeof(SCROLLINFO)));
  EXPECT_TRUE(ce::gwes::valid_scroll_info_size(sizeof(SCROLLINFO) - sizeof(int)));
  EXPECT_FALSE(ce::gwes::valid_scroll_info_size(0));
  EXPECT_FALSE(ce::gwes::valid_scroll_info_size(sizeof(SCROLLINFO) + 4));
}

// A vertical bar 13 wide and 113 long at (100, 0): arrows of 13, a track of 87 from y = 13.
TEST(ScrollModel, ThumbSizeAndPlaceFollowPageAndPosition) {
  const RECT bar{100, 0, 113, 113};
  struct Case {
    int min, max;
    UINT page;
    int pos;
    int length, offset;
  } cases[] = {
      {0, 99, 0, 0, 13, 0},      // no page: a square thumb
      {0, 99, 0, 99, 13, 74},    // at the end of the track
      {0, 99, 50, 0, 44, 0},     // half the range in view: half the track (rounded)
      {0, 99, 50, 50, 44, 43},
      {0, 99, 50, 25, 44, 22},
      {0, 999, 1, 0, 6, 0},      // a tiny page keeps half an arrow
      {0, 999, 1, 999, 6, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
    ScrollGeometry g = ce::gwes::scroll_geometry(model(c.min, c.max, c.page, c.pos), bar, true);
    EXPECT_EQ(g.track_length, 87);
    EXPECT_EQ(g.thumb_length, c.length);
    EXPECT_EQ(g.thumb_offset, c.offset);
    EXPECT_EQ(g.thumb.top, 13 + c.offset);
    EXPECT_EQ(g.thumb.left, 100);
    EXPECT_EQ(g.thumb.right, 113);
  }
  // Nothing to scroll, or disabled arrows: no thumb.
  EXPECT_EQ(ce::gwes::scroll_geometry(model(0, 9, 10, 0), bar, true).thumb_length, 0);
  ScrollModel off = model(0, 99, 10, 0);
  off.arrows = ESB_DISABLE_BOTH;
  EXPECT_EQ(ce::gwes::scroll_geometry(off, bar, true).thumb_length, 0);
  // A bar too short for two arrows shares its length between them.
  ScrollGeometry squat = ce::gwes::scroll_geometry(model(0, 99, 10, 0), RECT{0, 0, 13, 20}, true);
  EXPECT_EQ(squat.up.bottom - squat.up.top, 10);
  EXPECT_EQ(squat.track_length, 0);
  EXPECT_EQ(squat.thumb_length, 0);
}

TEST(ScrollModel, PartsUnderThePointAlongEitherAxis) {
  // Thumb at offset 22..66 of the track (13..100): y 35..78 / x 35..78.
  ScrollModel m = model(0, 99, 50, 25);
  ScrollGeometry v = ce::gwes::scroll_geometry(m, RECT{0, 0, 13, 113}, true);
  ScrollGeometry h = ce::gwes::scroll_geometry(m, RECT{0, 0, 113, 13}, false);
  struct Case {
    int along;
    ScrollPart part;
  } cases[] = {
      {0, ScrollPart::LineUp},   {12, ScrollPart::LineUp},   {13, ScrollPart::PageUp},
      {34, ScrollPart::PageUp},  {35, ScrollPart::Thumb},    {78, ScrollPart::Thumb},
      {79, ScrollPart::PageDown}, {99, ScrollPart::PageDown}, {100, ScrollPart::LineDown},
      {112, ScrollPart::LineDown}, {113, ScrollPart::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.along);
    EXPECT_EQ(ce::gwes::scroll_part_at(v, POINT{6, c.along}), c.part);
    EXPECT_EQ(ce::gwes::scroll_part_at(h, POINT{c.along, 6}), c.part);
  }
  EXPECT_EQ(ce::gwes::scroll_part_at(v, POINT{13, 50}), ScrollPart::None);  // beside the bar
}

TEST(ScrollModel, ADraggedThumbStandsForThePositionItWouldShowAt) {
  ScrollModel m = model(-10, 89, 50, -10);
  ScrollGeometry g = ce::gwes::scroll_geometry(m, RECT{0, 0, 13, 113}, true);
  EXPECT_EQ(ce::gwes::scroll_pos_for_offset(m, g, -20), -10);
  EXPECT_EQ(ce::gwes::scroll_pos_for_offset(m, g, 1000), m.max_pos());
  // Every position the thumb can take maps back to itself.
  for (int pos = m.min; pos <= m.max_pos(); ++pos) {
    ScrollModel at = model(-10, 89, 50, pos);
    ScrollGeometry ga = ce::gwes::scroll_geometry(at, RECT{0, 0, 13, 113}, true);
    int back = ce::gwes::scroll_pos_for_offset(at, ga, ga.thumb_offset);
    EXPECT_EQ(ce::gwes::scroll_geometry(model(-10, 89, 50, back), RECT{0, 0, 13, 113}, true).thumb_offset,
              ga.thumb_offset);
  }
}

}  // namespace
