// The tab strip's arithmetic: tab rectangles from the widths of their texts, and hit testing.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::commctrl {

// Tabs sit side by side from the strip's left edge, each as wide as its text plus `padding` on
// both sides (at least `min_width`). When they do not all fit, every tab gets an equal share
// of the strip instead. Rectangles are in the strip's coordinates (0, 0, width, height).
std::vector<RECT> layout_tabs(const std::vector<int>& text_widths, int strip_width, int height, int padding,
                              int min_width);

// The tab at a point, or -1.
int tab_at(const std::vector<RECT>& tabs, POINT p);

}  // namespace ce::commctrl
