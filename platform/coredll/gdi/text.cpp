/*
 * Turns a context's logical font into a rendered one, then measures and draws runs of text with
 * it. A caller gets a DcFont from dc_font, checks that its font is not null, and passes it to
 * draw_run, which walks the characters, blends each glyph into the canvas and moves the pen.
 * Measuring adds up the font's own advances, so it matches draw_run when no dx array is given.
 * Underline and strike-out are drawn last, over the span the pen covered.
 */
#include "coredll/gdi/text.h"

#include <algorithm>

#include "coredll/gdi/raster.h"

namespace ce::gdi {

DcFont dc_font(const Dc& dc) {
  DcFont out;
  Font* font = find_as<Font>(dc.state.font);
  if (!font) return out;
  // The font is rendered on first use and kept in the Font object. A failed attempt leaves null
  // there, so the next call tries again.
  if (!font->real) font->real = realize_font(font->logfont);
  out.font = font->real;
  out.underline = font->logfont.lfUnderline != 0;
  out.strikeout = font->logfont.lfStrikeOut != 0;
  return out;
}

int text_width(RealFont& font, std::u16string_view s) {
  int w = 0;
  for_each_char(s, [&](char32_t ch, int) { w += font.advance(ch); });
  return w;
}

namespace {

void blit_glyph(Canvas& c, const Glyph& g, int gx, int gy, uint32_t color) {
  if (g.width == 0 || g.rows == 0) return;
  RECT box{gx, gy, gx + g.width, gy + g.rows};
  // Every clip rectangle is blended by itself, so they must not overlap: an antialiased pixel in
  // two of them would be blended twice and come out too dark.
  for (const RECT& clip : c.clip) {
    RECT a = rect_intersect(box, clip);
    for (int y = a.top; y < a.bottom; ++y) {
      const uint8_t* cov = &g.coverage[size_t(y - gy) * size_t(g.width)];
      uint32_t* row = &c.at(a.left, y);
      for (int x = a.left; x < a.right; ++x) {
        uint8_t v = cov[x - gx];
        if (v) row[x - a.left] = blend(row[x - a.left], color, v);
      }
    }
  }
}

}  // namespace

int draw_run(Canvas& c, const DcFont& f, std::u16string_view s, int x, int y, uint32_t color, const INT* dx) {
  RealFont& font = *f.font;
  int baseline = y + font.metrics().ascent;
  int pen = x;
  size_t unit = 0;
  for_each_char(s, [&](char32_t ch, int units) {
    const Glyph& g = font.glyph(ch);
    blit_glyph(c, g, pen + g.left, baseline - g.top, color);
    int advance = g.advance;
    if (dx) {
      advance = 0;
      // A surrogate pair owns two dx entries, and both count: entries 7 and 0 move the pen by 7.
      for (int k = 0; k < units; ++k) advance += dx[unit + size_t(k)];
    }
    unit += size_t(units);
    pen += advance;
  });
  if (f.underline) underline_span(c, font, x, pen, y, color);
  if (f.strikeout) {
    int thickness = font.metrics().underline_thickness;
    int sy = baseline - font.metrics().ascent / 3;
    fill_rect(c, RECT{std::min(x, pen), sy, std::max(x, pen), sy + thickness}, solid_paint(color));
  }
  return pen;
}

void underline_span(Canvas& c, const RealFont& font, int x0, int x1, int y, uint32_t color) {
  const FontMetrics& m = font.metrics();
  // The offset is capped so that the line stays in the cell when the descent exceeds its
  // thickness. With offset 4, descent 3 and thickness 1 it becomes min(4, max(1, 2)) = 2 rows
  // below the baseline row.
  int uy = y + m.ascent + std::min(m.underline_offset, std::max(1, m.descent - m.underline_thickness));
  // Negative dx entries can leave the pen left of its start, so the ends are put in order first.
  fill_rect(c, RECT{std::min(x0, x1), uy, std::max(x0, x1), uy + m.underline_thickness}, solid_paint(color));
}

}  // namespace ce::gdi
