/*
 * Works in two passes, widths first and left edges after, so the shrinking step can rewrite every
 * width before a rectangle exists. The hit test relies only on the rectangles it is handed.
 */
#include "commctrl/tab_layout.h"

#include <algorithm>

namespace ce::commctrl {

std::vector<RECT> layout_tabs(const std::vector<int>& text_widths, int strip_width, int height, int padding,
                              int min_width) {
  std::vector<RECT> out;
  if (text_widths.empty()) return out;
  strip_width = std::max(0, strip_width);
  height = std::max(0, height);
  std::vector<int> widths;
  long long total = 0;
  for (int w : text_widths) {
    int tab = std::max(min_width, std::max(0, w) + 2 * std::max(0, padding));
    widths.push_back(tab);
    total += tab;
  }
  if (total > strip_width) {
    // Equal shares; the first tabs take the pixels left over by the division.
    int n = int(widths.size());
    // A strip of 100 with three tabs gives 34, 33 and 33, which adds up to the strip exactly;
    // min_width no longer holds here.
    for (int i = 0; i < n; ++i) widths[size_t(i)] = strip_width / n + (i < strip_width % n ? 1 : 0);
  }
  int x = 0;
  for (int w : widths) {
    out.push_back(RECT{x, 0, x + w, height});
    x += w;
  }
  return out;
}

int tab_at(const std::vector<RECT>& tabs, POINT p) {
  for (size_t i = 0; i < tabs.size(); ++i) {
    const RECT& r = tabs[i];
    // Right and bottom edges are outside, so a shared border belongs to the right-hand tab.
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return int(i);
  }
  return -1;
}

}  // namespace ce::commctrl
