/*
 * Checks region arithmetic against a plain model, a set holding every covered pixel. Each test
 * does the same operation on a Region and on such a set, then compares the two, so the expected
 * result does not depend on how the rectangles are cut. Separate checks cover what the set cannot
 * show: that rectangles are disjoint, come in order, and merge where they can. Coordinates stay
 * small because the model visits pixels one by one.
 */
#include "base/region.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace ce {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels pixels(const std::vector<RECT>& rects) {
  Pixels out;
  for (const RECT& r : rects)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.insert({x, y});
  return out;
}

// Non-empty and pairwise disjoint: every pixel is in exactly one rectangle.
void expect_disjoint(const Region& r) {
  // An overlapped pixel adds to the summed area twice but enters the set once, so the two agree
  // only when no rectangles overlap.
  size_t area = 0;
  for (const RECT& x : r.rects()) {
    EXPECT_FALSE(rect_empty(x));
    area += size_t(x.right - x.left) * size_t(x.bottom - x.top);
  }
  EXPECT_EQ(area, pixels(r.rects()).size());
}

const std::vector<RECT> kLeft{{0, 0, 6, 4}, {2, 2, 9, 8}};
const std::vector<RECT> kRight{{4, 1, 12, 5}, {1, 6, 3, 10}};

TEST(Region, CombineKeepsThePixelsOfEachModeBanded) {
  Region a = Region::from_rects(kLeft), b = Region::from_rects(kRight);
  Pixels pa = pixels(kLeft), pb = pixels(kRight);
  struct Case {
    int mode;
    bool (*keep)(bool, bool);
  } cases[] = {
      {RGN_AND, [](bool x, bool y) { return x && y; }},
      {RGN_OR, [](bool x, bool y) { return x || y; }},
      {RGN_XOR, [](bool x, bool y) { return x != y; }},
      {RGN_DIFF, [](bool x, bool y) { return x && !y; }},
  };
  for (const Case& c : cases) {
    Region out = Region::combine(a, b, c.mode);
    Pixels want;
    // The sampled window must enclose both operands, which span 0 to 11 across and 0 to 9 down; a
    // kept pixel outside it would be missing from the expected set.
    for (int y = -1; y < 12; ++y)
      for (int x = -1; x < 14; ++x)
        if (c.keep(pa.count({x, y}), pb.count({x, y}))) want.insert({x, y});
    EXPECT_EQ(pixels(out.rects()), want) << c.mode;
    expect_disjoint(out);
    const auto& rs = out.rects();
    for (size_t i = 1; i < rs.size(); ++i)
      EXPECT_TRUE(rs[i - 1].top < rs[i].top || (rs[i - 1].top == rs[i].top && rs[i - 1].left < rs[i].left)) << c.mode;
  }
  EXPECT_EQ(Region::combine(a, b, RGN_COPY), a);
}

TEST(Region, FromRectsMergesBandsWithTheSameRuns) {
  // The first two rectangles touch at y 2 and share the run 0 to 4, the third lies inside them and
  // the fourth has no width, which leaves one rectangle 0,0,4,5.
  Region r = Region::from_rects({{0, 0, 4, 2}, {0, 2, 4, 5}, {1, 1, 3, 3}, {5, 5, 5, 9}});
  ASSERT_EQ(r.rects().size(), 1u);
  EXPECT_EQ(r.type(), SIMPLEREGION);
  EXPECT_EQ(r.bounds().bottom, 5);
  EXPECT_EQ(Region().type(), NULLREGION);
  EXPECT_EQ(Region::from_rects(kLeft).type(), COMPLEXREGION);
}

TEST(Region, InPlaceOperationsKeepTheOrderOfWhatIsThere) {
  Region r(RECT{0, 0, 10, 10});
  // Unlike the banded result of combine, the existing rectangle must not be split here; only the
  // part of the new one outside it may be appended.
  r.add(RECT{5, 5, 15, 15});
  ASSERT_GE(r.rects().size(), 2u);
  EXPECT_EQ(r.rects().front().right, 10);  // the first rectangle stays first and whole
  EXPECT_EQ(r.rects().front().bottom, 10);
  expect_disjoint(r);
  Pixels want = pixels({{0, 0, 10, 10}, {5, 5, 15, 15}});
  EXPECT_EQ(pixels(r.rects()), want);

  r.subtract(RECT{3, 3, 7, 7});
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 7; ++x) want.erase({x, y});
  EXPECT_EQ(pixels(r.rects()), want);
  expect_disjoint(r);
  EXPECT_FALSE(r.contains(4, 4));
  EXPECT_TRUE(r.contains(14, 14));

  r.intersect(Region(RECT{0, 0, 12, 12}));
  std::erase_if(want, [](auto p) { return p.first >= 12 || p.second >= 12; });
  EXPECT_EQ(pixels(r.rects()), want);

  r.offset(2, -1);
  EXPECT_EQ(r.bounds().left, 2);
  EXPECT_EQ(r.bounds().top, -1);
  r.subtract(r.bounds());
  EXPECT_TRUE(r.empty());
}

}  // namespace
}  // namespace ce
