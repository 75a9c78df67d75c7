// Where a popup menu's rows go and where the menu goes on the screen: pure geometry, so the
// placement rules are tested on their own.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::menus {

struct RowSpec {
  bool separator = false;
  int text_width = 0;
};

struct PopupMetrics {
  int row_height = 18;
  int separator_height = 7;
  int check_width = 16;  // room left of the text for a check mark
  int arrow_width = 14;  // room right of the text for a submenu's arrow
  int border = 1;
};

// The rows' rectangles in the menu's client area (inside its border); `size` gets the whole
// menu's size, border included.
std::vector<RECT> layout_rows(const std::vector<RowSpec>& rows, const PopupMetrics& m, SIZE& size);

// The menu's top-left corner for TrackPopupMenuEx's point and TPM_* alignment: kept on `screen`
// (flipped to the other side of the point when it would run off), and clear of `exclude` when
// one is given (beside it, or below or above it with TPM_VERTICAL).
POINT place_popup(SIZE size, POINT at, UINT flags, const RECT& screen, const RECT* exclude);

// A submenu's corner: right of its item, or left of the parent menu when there is no room.
POINT place_submenu(SIZE size, const RECT& parent_menu, const RECT& item, const RECT& screen);

}  // namespace ce::menus
