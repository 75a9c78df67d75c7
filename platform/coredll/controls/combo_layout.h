// Sizes of a drop-down list combo box: the closed box, the rows of its list, and where the list
// opens on the screen.
#pragma once

#include <windows.h>

namespace ce::controls {

// Pixel sizes that follow from the font's cell height and the screen's DPI.
struct ComboMetrics {
  int item_height = 0;  // one row of the list
  int box_height = 0;   // the closed box, border included
  int button_width = 0; // the arrow button at the box's right
};
ComboMetrics combo_metrics(int text_height, int dpi);

// The parts of the closed box whose client rectangle is `client`: the arrow button along its
// right border, and the selection field left of the button's dividing line, inset by the pad.
struct BoxParts {
  RECT button{};
  RECT divider{};
  RECT field{};
};
BoxParts box_parts(const RECT& client, const ComboMetrics& m, int dpi);

struct DropPlacement {
  RECT rect{};       // screen coordinates of the list window, border included
  bool above = false;
  int rows = 0;      // visible rows
  bool scrolls = false;  // more entries than rows: the list shows a vertical scroll bar
};

// The list of `count` entries under a box at `box` (screen coordinates). `list_height` is the
// room the template gave the list (its height minus the box); `bounds` is the area the list must
// stay inside. The list opens below the box, or above when it does not fit below and fits (or
// fits better) above; it shows at least one row and never more rows than entries.
DropPlacement place_drop_list(const RECT& box, int list_height, int item_height, int count, const RECT& bounds);

}  // namespace ce::controls
