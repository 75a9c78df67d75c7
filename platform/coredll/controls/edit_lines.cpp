/*
 * Splits text at its line feeds and wraps each piece greedily to a pixel width, adding the lines
 * in text order. The starts therefore ascend, which the binary search from a position to its line
 * relies on. Spaces at a wrap count in the length of the line before it.
 */
#include "coredll/controls/edit_lines.h"

#include <algorithm>

namespace ce::controls {
namespace {

// Adds the lines of one hard line [start, end), wrapped to `width`.
void wrap(std::u16string_view text, const std::vector<int>& adv, size_t start, size_t end, int width,
          std::vector<EditLine>& out) {
  while (true) {
    if (width <= 0) {
      out.push_back({start, end - start});
      return;
    }
    int used = 0;
    size_t fit = start;
    while (fit < end && used + adv[fit] <= width) used += adv[fit++];
    if (fit == end) {
      out.push_back({start, end - start});
      return;
    }
    // Spaces hang past the edge rather than start the next line.
    size_t cut = fit;
    while (cut < end && text[cut] == u' ') ++cut;
    if (cut == fit) {
      size_t space = fit;
      while (space > start && text[space - 1] != u' ') --space;
      // With 10-pixel characters and width 50, "abc def" fits 5 and the walk back cuts at 4, after
      // the space. Without a space the cut is at fit, and start + 1 ensures progress when not even
      // one character fits.
      cut = space > start ? space : std::max(fit, start + 1);
    }
    if (cut >= end) {
      out.push_back({start, end - start});
      return;
    }
    out.push_back({start, cut - start});
    start = cut;
  }
}

}  // namespace

std::vector<EditLine> lay_out_lines(std::u16string_view text, const std::vector<int>& advances, int wrap_width) {
  std::vector<EditLine> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find(u'\n', start);
    size_t end = nl == std::u16string_view::npos ? text.size() : nl;
    size_t content_end = (end > start && text[end - 1] == u'\r' && nl != std::u16string_view::npos) ? end - 1 : end;
    wrap(text, advances, start, content_end, wrap_width, lines);
    if (nl == std::u16string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

size_t line_of(const std::vector<EditLine>& lines, size_t pos) {
  auto it = std::upper_bound(lines.begin(), lines.end(), pos, [](size_t p, const EditLine& l) { return p < l.start; });
  return it == lines.begin() ? 0 : size_t(it - lines.begin()) - 1;
}

}  // namespace ce::controls
