// Dialog-unit arithmetic.
#include "coredll/dialogs/units.h"

#include <gtest/gtest.h>

namespace ce::dialogs {
namespace {

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expect;
  };
  // 8 * 96 / 72 is 10.67 and gives 11, while 7 * 3 / -2 is -10.5 and gives -11. The last two rows
  // overflow 32 bits midway: dividing by 2 brings the result back into range, but 0x7FFFFFFF * 4
  // does not fit and gives -1.
  const Case cases[] = {
      {8, 96, 72, 11},  {8, 192, 72, 21},  {9, 96, 72, 12},  {3, 1, 2, 2},      {-3, 1, 2, -2},
      {5, 7, 4, 9},     {1, 1, 0, -1},     {-8, 96, 72, -11}, {7, 3, -2, -11},
      {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},      {0x7FFFFFFF, 4, 1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(mul_div(c.a, c.b, c.c), c.expect) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnits, BaseUnitsAndConversion) {
  // 8-point text at 96 DPI: an 11 px character height; the letters are about 270 px wide.
  EXPECT_EQ(font_height(8, 96), -11);
  EXPECT_EQ(font_height(8, 192), -21);
  BaseUnits b = base_units(270, 13);
  EXPECT_EQ(b.x, 5);  // (270 / 26 + 1) / 2 = (10 + 1) / 2
  EXPECT_EQ(b.y, 13);
  RECT r = units_to_pixels(RECT{102, 29, 152, 86}, b);
  EXPECT_EQ(r.left, 128);  // 102 * 5 / 4 = 127.5
  EXPECT_EQ(r.top, 47);    // 29 * 13 / 8 = 47.125
  EXPECT_EQ(r.right, 190);
  EXPECT_EQ(r.bottom, 140);  // 86 * 13 / 8 = 139.75
  // -1 * 5 / 4 is -1.25, which rounds to -1, so here -1 is a true result and not the error value.
  EXPECT_EQ(units_to_x(-1, b), -1);
}

}  // namespace
}  // namespace ce::dialogs
