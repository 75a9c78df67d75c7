// The tree view's window state and the geometry of its rows, shared by its message handling
// and its painting.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "commctrl/tree_model.h"

namespace ce::commctrl {

struct TreeState {
  TreeModel model;
  ItemId caret = 0;      // the selected item
  ItemId drop = 0;       // the drop target's highlight
  int top = 0;           // visible index of the first row shown
  int custom_height = -1;
  int indent = 0;
  HIMAGELIST normal = nullptr, states = nullptr;
  HFONT font = nullptr;
  COLORREF background = CLR_NONE, text = CLR_NONE;  // CLR_NONE: the system colours
  bool focused = false;
  // The last tap on an item, for telling a double tap.
  ItemId last_tap = 0;
  DWORD last_tap_time = 0;
  bool pressed = false;  // a tap began in the window
  bool wants_bar = false;  // made with WS_VSCROLL
  bool syncing_bar = false;
};

inline HTREEITEM to_handle(ItemId id) { return reinterpret_cast<HTREEITEM>(uintptr_t(id)); }
ItemId to_id(const TreeState& s, HTREEITEM h);  // 0 when it names no item of this tree

HFONT font_of(const TreeState& s);
// What an item shows: its text and image, asked of the parent when the item was given them as
// callbacks (LPSTR_TEXTCALLBACK, I_IMAGECALLBACK).
std::u16string shown_text(HWND hwnd, const TreeState& s, ItemId id);
int shown_image(HWND hwnd, const TreeState& s, ItemId id, bool selected);
int row_height(HWND hwnd, const TreeState& s);
int rows_shown(HWND hwnd, const TreeState& s);  // whole rows in the client area, at least 1

// The parts of an item's row, in client coordinates. A part that is not there is empty.
struct RowParts {
  RECT row{};
  RECT button{};  // the expand/collapse box
  RECT state{};   // the check box or state image
  RECT icon{};
  RECT label{};
  int level = 0;  // indentation steps before the state image
};
RowParts row_parts(HWND hwnd, HDC dc, const TreeState& s, ItemId id);

void paint_tree(HWND hwnd, HDC dc, const TreeState& s);

}  // namespace ce::commctrl
