// Dialog units: the arithmetic that turns template coordinates into pixels.
//
// A dialog's base units come from its font: horizontally, half the average width of the 52
// Latin letters rounded up ((width / 26 + 1) / 2); vertically, the font's cell height. One
// horizontal dialog unit is a quarter of the horizontal base unit, one vertical unit an eighth
// of the vertical one.
#pragma once

#include <windows.h>

namespace ce::dialogs {

// The letters whose width gives the horizontal base unit.
inline constexpr char16_t kBaseUnitLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct BaseUnits {
  int x = 0;
  int y = 0;
};

// a * b / c with a 64-bit intermediate, rounded to the nearest integer (halves away from zero);
// -1 when c is 0, as the platform's MulDiv.
int mul_div(int a, int b, int c);

// The font height (negative: a character height) of a template font of `points` at `dpi`.
inline int font_height(int points, int dpi) { return -mul_div(points, dpi, 72); }

// Base units from the width of kBaseUnitLetters in the font and the font's tmHeight.
BaseUnits base_units(int letters_width, int text_height);

inline int units_to_x(int units, const BaseUnits& b) { return mul_div(units, b.x, 4); }
inline int units_to_y(int units, const BaseUnits& b) { return mul_div(units, b.y, 8); }
RECT units_to_pixels(const RECT& units, const BaseUnits& b);

}  // namespace ce::dialogs
