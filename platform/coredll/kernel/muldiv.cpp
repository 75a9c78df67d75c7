// MulDiv: scaling with a 64-bit intermediate, rounded half away from zero.
#include <windows.h>

#include <cstdint>
#include <cstdlib>

// Works on magnitudes and puts the sign back last, so that truncating division rounds halves away
// from zero; -1 reports a zero divisor or a result outside int.
extern "C" int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
  bool negative = (product < 0) != (nDenominator < 0);
  uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
  uint64_t divisor = static_cast<uint64_t>(nDenominator < 0 ? -static_cast<int64_t>(nDenominator) : nDenominator);
  // -7 * 1 / 2 gives (7 + 1) / 2 = 4, returned as -4.
  uint64_t quotient = (magnitude + divisor / 2) / divisor;
  if (quotient > static_cast<uint64_t>(INT32_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(quotient)) : static_cast<int>(quotient);
}
