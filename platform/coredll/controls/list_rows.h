// What the list box and the combo box's drop-down list share when they show their entries: the
// height of a row and how a row is painted.
#pragma once

#include <windows.h>

#include <string>

namespace ce::controls {

// A row's height for text of `text_height` pixels at `dpi`: the text with a pad above and below.
inline int list_row_height(int text_height, int dpi) { return text_height + 2 * (dpi / 96 > 1 ? dpi / 96 : 1); }

// Paints one row: the text, indented, in the window text colour, or in the highlight colours
// when `highlighted`; grey when `enabled` is false. The font must be selected into `hdc`.
void paint_list_row(HDC hdc, const RECT& row, const std::u16string& text, bool highlighted, bool enabled);

}  // namespace ce::controls
