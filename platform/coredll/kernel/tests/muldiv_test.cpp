#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesWhatDoesNotFit) {
  struct Case {
    int number, numerator, denominator, expected;
  } cases[] = {
      {8, 96, 72, 11},            // 10.67: a dialog font of 8 points at 96 DPI
      {8, 192, 72, 21},           // 21.33
      {3, 1, 2, 2},               // 1.5 goes up
      {-3, 1, 2, -2},             // and away from zero when negative
      {3, -1, 2, -2},
      {-3, -1, 2, 2},
      {7, 1, -2, -4},             // a negative denominator
      {0x40000000, 4, 2, -1},     // 2^31 does not fit
      {-0x40000000, 4, 2, INT32_MIN},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},  // the 64-bit intermediate
      {5, 5, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

}  // namespace
