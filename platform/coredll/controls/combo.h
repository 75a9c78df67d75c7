// The drop-down list combo box (CBS_DROPDOWNLIST): shared between the box, its list window and
// their painting.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/state_value.h"
#include "coredll/controls/list_items.h"
#include "coredll/controls/combo_layout.h"

namespace ce::controls {

struct ComboState {
  ListItems items;
  HFONT font = nullptr;
  int full_height = 0;    // the height the box was created with: box and list together
  HWND list = nullptr;    // the drop-down list window while it is open
  DropPlacement drop;     // where the open list is
  int top = 0;            // first entry shown in the open list
  int hot = CB_ERR;       // entry under the stylus or the keys in the open list
  bool tracking = false;  // the stylus is down in the open list
  bool focus = false;
};

std::shared_ptr<ComboState> combo_state(HWND combo);

// Sizes from the combo box's font at the screen's DPI.
ComboMetrics metrics_of(HWND combo, const ComboState& s);

// Opens or closes the list (CBN_DROPDOWN before opening, CBN_CLOSEUP after closing).
void open_list(HWND combo, ComboState& s);
void close_list(HWND combo, ComboState& s);

// Makes `index` the selection; repaints and, when `notify` and it changed, sends
// CBN_SELCHANGE.
void choose(HWND combo, ComboState& s, int index, bool notify);

// Keeps `index` inside the visible rows of the open list.
void scroll_into_view(ComboState& s, int index);

void paint_box(HWND combo, HDC hdc, const ComboState& s);
void paint_list(HWND list, HDC hdc, const ComboState& s);

// selection (-1 for none), dropped, and items: each entry's text and whether it is selected;
// while the list is open also list (its rectangle and first row shown, screen pixels) and the
// rectangle of each entry shown in it.
StateValue describe_combo(HWND combo);

}  // namespace ce::controls
