// Measuring and drawing runs of text with a context's font; shared by ExtTextOutW and DrawTextW.
#pragma once

#include <windows.h>

#include <string_view>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/font_engine.h"

namespace ce::gdi {

// The rendered font selected into a context, with the underline and strike-out of its logical
// font; font is null when no font can be rendered (the reason was logged).
struct DcFont {
  RealFont* font = nullptr;
  bool underline = false;
  bool strikeout = false;
};
DcFont dc_font(const Dc& dc);

// Calls f(code point, UTF-16 units it took) for each character; a lone surrogate stands for itself.
template <class F>
void for_each_char(std::u16string_view s, F f) {
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      f(char32_t(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00)), 2);
      ++i;
    } else {
      f(c, 1);
    }
  }
}

int text_width(RealFont& font, std::u16string_view s);

// Draws s with the top of its cell at y and the pen starting at x; `dx` (one entry per UTF-16
// unit) replaces the font's advances when given. Returns where the pen ends.
int draw_run(Canvas& c, const DcFont& f, std::u16string_view s, int x, int y, uint32_t color, const INT* dx = nullptr);

// A line under a span of text whose cell starts at y (the '&' prefix underline).
void underline_span(Canvas& c, const RealFont& font, int x0, int x1, int y, uint32_t color);

}  // namespace ce::gdi
