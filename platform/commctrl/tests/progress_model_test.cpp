/*
 * Checks the progress bar's numbers without a window: how the position is clamped, how stepping
 * wraps round, and which rectangles get filled. The model holds range, position and step, and the
 * block function turns these into rectangles inside a given area.
 */
#include "commctrl/progress_model.h"

#include <gtest/gtest.h>

namespace ce::commctrl {
namespace {

TEST(ProgressModel, PositionStaysInRangeAndOldValuesAreReturned) {
  ProgressModel m;
  // A new model starts at position 0 in the range 0 to 100, with a step of 10. Setters return the
  // value from before the call.
  EXPECT_EQ(m.set_pos(150), 0);
  EXPECT_EQ(m.pos(), 100);
  EXPECT_EQ(m.delta_pos(-130), 100);
  EXPECT_EQ(m.pos(), 0);
  m.set_pos(80);
  m.set_range(10, 50);  // a new range pulls the position in
  EXPECT_EQ(m.pos(), 50);
  EXPECT_EQ(m.set_step(15), 10);
  // Each limit keeps its low 16 bits: -1 becomes 0xFFFF in the low word, and 70000 (0x11170)
  // becomes 0x1170 in the high word.
  EXPECT_EQ(pack_range(-1, 70000), LRESULT(0x1170FFFF));
}

TEST(ProgressModel, StepItStartsOverPastEitherEnd) {
  // The excess wraps by the length of the range: 18 + 7 = 25 in 10..20 gives 15, and 0 + 250 in
  // 0..100 gives 50. An empty range stays put.
  struct Case {
    int low, high, pos, step, expected;
  } cases[] = {
      {0, 100, 0, 10, 10},   {0, 100, 95, 10, 5},  {0, 100, 100, 10, 10}, {10, 20, 18, 7, 15},
      {0, 100, 5, -10, 95},  {0, 100, 0, 250, 50}, {5, 5, 5, 3, 5},
  };
  for (const Case& c : cases) {
    ProgressModel m;
    m.set_range(c.low, c.high);
    m.set_pos(c.pos);
    m.set_step(c.step);
    EXPECT_EQ(m.step_it(), c.pos);
    EXPECT_EQ(m.pos(), c.expected) << c.low << ".." << c.high << " at " << c.pos << " by " << c.step;
  }
}

TEST(ProgressModel, BlocksCoverTheFilledLength) {
  ProgressModel m;
  RECT inner{2, 2, 102, 14};  // 100 x 12: blocks of 8 with gaps of 2
  EXPECT_TRUE(progress_blocks(inner, m, false, false, 2).empty());
  m.set_pos(25);
  std::vector<RECT> b = progress_blocks(inner, m, false, false, 2);
  ASSERT_EQ(b.size(), 3u);  // 25 pixels: blocks at 0, 10, 20 (the last one whole)
  EXPECT_EQ(b[0].left, 2);
  EXPECT_EQ(b[0].right, 10);
  EXPECT_EQ(b[2].left, 22);
  EXPECT_EQ(b[2].right, 30);
  EXPECT_EQ(b[2].top, 2);
  EXPECT_EQ(b[2].bottom, 14);
  m.set_pos(100);
  b = progress_blocks(inner, m, false, false, 2);
  // The tenth block starts at 2 + 90 and is 8 wide, so it ends at 100, with the last gap left
  // before the edge at 102.
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b.back().right, 100);
  m.set_pos(100);
  m.set_range(0, 200);  // half full, smooth: one rectangle
  b = progress_blocks(inner, m, true, false, 2);
  ASSERT_EQ(b.size(), 1u);
  // 100 of 200 fills 50 of the 100 pixels, from 2 to 52.
  EXPECT_EQ(b[0].right, 52);
  b = progress_blocks(RECT{0, 0, 10, 100}, m, true, true, 2);  // vertical: from the bottom
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].top, 50);
  EXPECT_EQ(b[0].bottom, 100);
  // A range of no length has no proportion to fill, so nothing is drawn.
  m.set_range(0, 0);
  EXPECT_TRUE(progress_blocks(inner, m, false, false, 2).empty());
}

}  // namespace
}  // namespace ce::commctrl
