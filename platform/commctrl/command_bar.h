// The command bar's window state, shared by its window procedure and the CommandBar_* calls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <optional>

#include "commctrl/command_bar_model.h"

namespace ce::commctrl {

struct BarState {
  BarModel model;
  HIMAGELIST images = nullptr;  // created by the first bitmap added
  int image_cx = 16, image_cy = 16;
  HMENU menu = nullptr;
  bool owns_menu = false;           // loaded from resources: destroyed with the bar
  std::optional<size_t> pressed;    // the item held down by the stylus
};

std::shared_ptr<BarState> bar_state(HWND hwnd);

// Adds `count` images of a bitmap (a module's resource, a standard set of this library, or a
// bitmap handle when add->hInst is null); returns the index of the first, or -1.
LRESULT add_bitmap(HWND hwnd, BarState& s, int count, const TBADDBITMAP* add);
// The titles of s.menu's top-level items as items from position `at`.
void add_menu_titles(HWND hwnd, BarState& s, size_t at);
// The close adornment, and the ok one before it.
void add_adornments(HWND hwnd, BarState& s, bool ok);

}  // namespace ce::commctrl
