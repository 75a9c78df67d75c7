// The process's menus: each menu is a list of items kept in a table of handles. An item is a
// command (a text and an id), a separator, or a popup that opens a submenu (another menu of the
// table). Every function here expects the caller to hold lock().
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ce::menus {

struct Item {
  UINT type = MFT_STRING;  // MFT_STRING or MFT_SEPARATOR, with MFT_RADIOCHECK and the breaks
  UINT state = 0;          // MFS_GRAYED bits, MFS_CHECKED, MFS_HILITE, MFS_DEFAULT
  UINT id = 0;
  HMENU submenu = nullptr;
  std::u16string text;
  ULONG_PTR data = 0;

  bool separator() const { return type & MFT_SEPARATOR; }
  bool selectable() const { return !separator() && !(state & MFS_GRAYED); }
};

struct Menu {
  bool popup = false;  // made by CreatePopupMenu (or a submenu of a resource)
  std::vector<Item> items;
};

// Where an item is: the menu that holds it (a submenu of the one asked, for a command) and its
// index there.
struct Place {
  Menu* menu;
  size_t index;
  Item& item() const { return menu->items[index]; }
};

std::unique_lock<std::recursive_mutex> lock();

// A new empty menu; null when the table is full.
HMENU create(bool popup);
// The menu a handle names; null for a stale or foreign handle.
Menu* find(HMENU menu);
// Destroys the menu and every submenu its items open, however deep; false when the handle
// names no menu.
bool destroy(HMENU menu);

// The item `position` names in `menu`: by position, or the first item with that command id in
// the menu or, depth first, its submenus.
std::optional<Place> locate(HMENU menu, UINT position, bool by_position);

// Whether `inner` is `outer` or lies somewhere under it: putting `outer` under `inner` would
// make a menu its own submenu.
bool contains(HMENU outer, const Menu* inner);

}  // namespace ce::menus
