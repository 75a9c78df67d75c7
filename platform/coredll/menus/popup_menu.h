// Popup menus on the screen: TrackPopupMenuEx's loop and the menu windows it shows.
#pragma once

#include <windows.h>

#include <vector>

#include "base/state_value.h"

namespace ce::menus {

// The window-tree fields of an open popup menu window: the highlighted row and each item's
// text, command, screen rectangle and states. Asked on the thread whose menu is open.
StateValue describe_popup(HWND popup);

// The menu windows open on this thread, outermost first.
std::vector<HWND> open_popups();

}  // namespace ce::menus
