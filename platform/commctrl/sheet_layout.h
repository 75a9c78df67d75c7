// Where the parts of a property sheet go in its client area: the page area on top, the tab
// strip along the bottom edge, and the link text (when there is one) between them.
#pragma once

#include <windows.h>

namespace ce::commctrl {

struct SheetMetrics {
  int tab_height = 0;      // the tab strip
  int link_lines = 0;      // lines of wrapped link text (0: no link area)
  int line_height = 0;     // of the link text
  int link_margin = 0;     // blank space above and below the link text, and at its sides
};

struct SheetLayout {
  RECT page{};  // client coordinates; never of negative size
  RECT link{};  // the area the link text is drawn in (inside the margins); empty without text
  RECT tabs{};
};

SheetLayout layout_sheet(RECT client, const SheetMetrics& m);

// Height of the link area for `lines` lines (margins included), or 0 without text.
int link_area_height(const SheetMetrics& m);

}  // namespace ce::commctrl
