/*
 * Scales integers through 64-bit magnitudes, restoring the sign last, and converts rectangles edge
 * by edge with that rounding.
 */
#include "coredll/dialogs/units.h"

#include <cstdint>

namespace ce::dialogs {

int mul_div(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = int64_t(a) * b;
  bool negative = (product < 0) != (c < 0);
  uint64_t num = uint64_t(product < 0 ? -product : product);
  uint64_t den = uint64_t(c < 0 ? -int64_t(c) : int64_t(c));
  // Half the divisor is added first: (768 + 36) / 72 gives 11.
  uint64_t q = (num + den / 2) / den;
  // A negative result may reach 2147483648, one more than a positive one.
  if (q > uint64_t(INT32_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? int(-int64_t(q)) : int(q);
}

BaseUnits base_units(int letters_width, int text_height) {
  return BaseUnits{(letters_width / 26 + 1) / 2, text_height};
}

RECT units_to_pixels(const RECT& units, const BaseUnits& b) {
  return RECT{units_to_x(units.left, b), units_to_y(units.top, b), units_to_x(units.right, b),
              units_to_y(units.bottom, b)};
}

}  // namespace ce::dialogs
