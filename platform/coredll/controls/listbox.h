// The LISTBOX control: shared between its messages, its stylus and key input, and its painting.
#pragma once

#include <windows.h>

#include <memory>

#include "base/state_value.h"
#include "coredll/controls/list_items.h"

namespace ce::controls {

enum class SelectionMode { Single, Multiple, Extended, None };

struct ListBoxState {
  ListItems items;
  HFONT font = nullptr;
  int item_height = 0;
  bool height_fixed = false;  // set by LB_SETITEMHEIGHT or the owner's WM_MEASUREITEM: fonts keep it
  bool wants_bar = false;     // created with WS_VSCROLL: the bar shows while the entries overflow
  int top = 0;                // the first entry shown
  int caret = 0;              // the entry with the focus rectangle
  int anchor = kNoEntry;      // where a range of an extended selection starts
  bool focus = false;
  bool tracking = false;      // the stylus is down in the list (the list holds the capture)
  DWORD last_tap_time = 0;    // the last stylus down, for double taps
  int last_tap_item = kNoEntry;
};

std::shared_ptr<ListBoxState> listbox_state(HWND list);

SelectionMode selection_mode(HWND list);
// Whether the entries carry texts: always, unless the list is owner-drawn without
// LBS_HASSTRINGS, when an added "string" is the entry's data.
bool has_strings(HWND list);
bool owner_drawn(HWND list);

// Whole rows the client area shows (at least one).
int visible_rows(HWND list, const ListBoxState& s);
// Shows `top` as the first row (kept within the entries) and updates the scroll bar.
void set_top(HWND list, ListBoxState& s, int top);
// Scrolls so that `index` is in view.
void show_entry(HWND list, ListBoxState& s, int index);
// The scroll bar after the entries or the size changed.
void update_scroll_bar(HWND list, ListBoxState& s);
// The row rectangle of `index`, client coordinates (above or below the client area when it is
// scrolled out of view).
RECT entry_rect(HWND list, const ListBoxState& s, int index);
// The entry under a client point, or kNoEntry below the last one.
int entry_at(const ListBoxState& s, POINT p);

// The parent hears of a change the user made: LBN_SELCHANGE, LBN_DBLCLK and LBN_SELCANCEL with
// LBS_NOTIFY only; LBN_SETFOCUS and LBN_KILLFOCUS always.
void notify_list(HWND list, WORD code);

// Stylus and keys (listbox_input.cpp).
void stylus_down(HWND list, ListBoxState& s, POINT p);
void stylus_move(HWND list, ListBoxState& s, POINT p);
void stylus_up(HWND list, ListBoxState& s);
void stylus_cancelled(HWND list, ListBoxState& s);
void key_down(HWND list, ListBoxState& s, UINT vk);
void character(HWND list, ListBoxState& s, WCHAR ch);

// Painting (listbox_paint.cpp): the rows, or the owner's WM_DRAWITEM for each when owner-drawn,
// and the caret's focus rectangle while the list has the focus.
void paint_listbox(HWND list, HDC hdc, const ListBoxState& s);
// The row height: the font's, or what the owner answers to WM_MEASUREITEM.
int measure_rows(HWND list, const ListBoxState& s);

// selection (single selection), caret, top, rows, and items: each entry's text (or data for
// an owner-drawn list without texts), whether it is selected, and the rectangle of those shown
// (screen pixels).
StateValue describe_listbox(HWND list);

}  // namespace ce::controls
