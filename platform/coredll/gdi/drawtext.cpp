// DrawTextW: text formatted in a rectangle (alignment, word breaking, '&' prefixes, tabs).
//
// The placement follows the platform's integer arithmetic: a centred line starts at
// (left + right - width) / 2, a vertically centred single line at
// top + (bottom - top) / 2 - height / 2, where height is the font's cell height.
#include <algorithm>
#include <string>
#include <vector>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/raster.h"
#include "coredll/gdi/text.h"
#include "base/utf.h"

using namespace ce::gdi;

namespace {

struct Layout {
  RealFont& font;
  UINT format;
  int tab_width;

  // Width of a line; tabs jump to the next stop when DT_EXPANDTABS is given.
  int measure(std::u16string_view s) const {
    if (!(format & DT_EXPANDTABS)) return text_width(font, s);
    int pen = 0;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
      if (i < s.size() && s[i] != u'\t') continue;
      pen += text_width(font, s.substr(start, i - start));
      if (i < s.size()) pen = (pen / tab_width + 1) * tab_width;
      start = i + 1;
    }
    return pen;
  }
};

// A paragraph with its '&' prefixes taken out: "&&" is a literal '&', "&x" underlines x.
struct Paragraph {
  std::u16string text;
  std::vector<size_t> underlined;
};

Paragraph strip_prefixes(std::u16string_view s, bool prefixes) {
  Paragraph p;
  for (size_t i = 0; i < s.size(); ++i) {
    if (prefixes && s[i] == u'&') {
      if (i + 1 >= s.size()) break;
      ++i;
      if (s[i] != u'&') p.underlined.push_back(p.text.size());
    }
    p.text.push_back(s[i]);
  }
  return p;
}

struct Line {
  size_t paragraph;
  size_t begin, end;  // within the paragraph's text
  int width;
};

// Greedy word wrap: words (with the spaces before them) are added while the line still fits;
// a word wider than the rectangle stands on a line of its own.
void wrap(const Layout& layout, const Paragraph& p, size_t index, int max_width, std::vector<Line>& lines) {
  const std::u16string& t = p.text;
  size_t begin = 0, end = 0;  // the current line so far
  size_t i = 0;
  while (t.size() > i && t[i] == u' ') ++i;  // leading spaces belong to the first word
  end = i;
  bool empty_line = true;
  while (i < t.size()) {
    while (i < t.size() && t[i] == u' ') ++i;
    size_t word_begin = i;
    while (i < t.size() && t[i] != u' ') ++i;
    if (word_begin == i) break;  // only trailing spaces are left
    std::u16string_view candidate(t.data() + begin, i - begin);
    if (empty_line || layout.measure(candidate) <= max_width) {
      end = i;
      empty_line = false;
      continue;
    }
    lines.push_back(Line{index, begin, end, layout.measure(std::u16string_view(t.data() + begin, end - begin))});
    begin = word_begin;
    end = i;
  }
  lines.push_back(Line{index, begin, end, layout.measure(std::u16string_view(t.data() + begin, end - begin))});
}

// Cuts a line so that it ends in "..." within max_width.
void add_ellipsis(const Layout& layout, std::u16string& text, int max_width) {
  if (layout.measure(text) <= max_width) return;
  while (!text.empty() && layout.measure(text + u"...") > max_width) text.pop_back();
  text += u"...";
}

int draw_line(Canvas& c, const DcFont& f, const Layout& layout, std::u16string_view s, int x, int y, uint32_t color) {
  if (!(layout.format & DT_EXPANDTABS)) return draw_run(c, f, s, x, y, color);
  int pen = x;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && s[i] != u'\t') continue;
    pen = draw_run(c, f, s.substr(start, i - start), pen, y, color);
    if (i < s.size()) pen = x + ((pen - x) / layout.tab_width + 1) * layout.tab_width;
    start = i + 1;
  }
  return pen;
}

}  // namespace

extern "C" int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return 0;
  if (!rect || count < -1 || (count != 0 && !text)) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DcFont f = dc_font(*dc);
  if (!f.font) return 0;
  const FontMetrics& m = f.font->metrics();
  std::u16string_view all = count == -1 ? ce::view16(text) : std::u16string_view(reinterpret_cast<const char16_t*>(text), size_t(count));

  int tab_chars = (format & DT_TABSTOP) ? int((format >> 8) & 0xFF) : 8;
  Layout layout{*f.font, format, std::max(1, (tab_chars ? tab_chars : 8) * m.average_width)};
  bool single = format & DT_SINGLELINE;
  int max_width = rect->right - rect->left;

  // Paragraphs: the whole text on one line, or split at line ends.
  std::vector<Paragraph> paragraphs;
  if (single) {
    std::u16string joined;
    for (char16_t ch : all)
      if (ch != u'\r' && ch != u'\n') joined.push_back(ch);
    paragraphs.push_back(strip_prefixes(joined, !(format & DT_NOPREFIX)));
  } else {
    size_t start = 0;
    for (size_t i = 0; i <= all.size(); ++i) {
      if (i < all.size() && all[i] != u'\r' && all[i] != u'\n') continue;
      paragraphs.push_back(strip_prefixes(all.substr(start, i - start), !(format & DT_NOPREFIX)));
      if (i + 1 < all.size() && all[i] == u'\r' && all[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (format & DT_END_ELLIPSIS)
    for (Paragraph& p : paragraphs) add_ellipsis(layout, p.text, max_width);

  std::vector<Line> lines;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if ((format & DT_WORDBREAK) && !single) {
      wrap(layout, paragraphs[i], i, max_width, lines);
    } else {
      const std::u16string& t = paragraphs[i].text;
      lines.push_back(Line{i, 0, t.size(), layout.measure(t)});
    }
  }

  int line_height = m.height + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);
  int total = line_height * int(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int y = rect->top;
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top) / 2 - m.height / 2;
  else if (single && (format & DT_BOTTOM)) y = rect->bottom - m.height;

  Canvas c = dc->canvas();
  if (!(format & DT_NOCLIP))
    c.clip = Region::combine(Region::from_rects(c.clip),
                             Region(ce::rect_normalized(rect->left, rect->top, rect->right, rect->bottom)), RGN_AND)
                 .rects();
  uint32_t color = to_pixel(dc->state.text_color);
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& l = lines[n];
    const Paragraph& p = paragraphs[l.paragraph];
    std::u16string_view s(p.text.data() + l.begin, l.end - l.begin);
    int x = (format & DT_CENTER) ? (rect->left + rect->right - l.width) / 2
            : (format & DT_RIGHT) ? rect->right - l.width
                                  : rect->left;
    int line_y = y + int(n) * line_height;
    if (dc->state.bk_mode == OPAQUE)
      fill_rect(c, RECT{x, line_y, x + l.width, line_y + m.height}, solid_paint(to_pixel(dc->state.bk_color)));
    draw_line(c, f, layout, s, x, line_y, color);
    for (size_t u : p.underlined) {
      if (u < l.begin || u >= l.end) continue;
      int x0 = x + layout.measure(s.substr(0, u - l.begin));
      int x1 = x + layout.measure(s.substr(0, u - l.begin + 1));
      underline_span(c, *f.font, x0, x1, line_y, color);
    }
  }
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y + m.height - rect->top;
  return total;
}
