// How an edit control's text falls into lines: at its line breaks ("\r\n", or a lone "\n"),
// and, when it wraps, after the last space that still fits the width (inside a word too long
// for a line). Pure: it works on the width of each character, so it is tested on its own.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ce::controls {

struct EditLine {
  size_t start = 0;   // index of its first character
  size_t length = 0;  // its characters, without the line break that ends it
};

// `advances` holds the width of each character of `text` (the same length). A `wrap_width` of
// 0 or less wraps nothing. There is always at least one line.
std::vector<EditLine> lay_out_lines(std::u16string_view text, const std::vector<int>& advances, int wrap_width);

// The line holding `pos`: at a wrap the position starts the next line.
size_t line_of(const std::vector<EditLine>& lines, size_t pos);

}  // namespace ce::controls
