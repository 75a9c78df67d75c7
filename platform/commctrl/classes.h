// The window classes of the common controls library.
#pragma once

#include <windows.h>

#include <string>

#include "base/state_value.h"

namespace ce::commctrl {

// Registers the progress bar, the trackbar, the tab strip, the tree view, the command bar and the
// property sheet classes, and the describers of their state for the window-tree dump, once per process (later
// calls do nothing). The library calls it when it loads; InitCommonControlsEx calls it too.
void register_classes();

WNDPROC progress_window_proc();
WNDPROC trackbar_window_proc();
WNDPROC tab_window_proc();
WNDPROC sheet_window_proc();
WNDPROC tree_window_proc();
WNDPROC bar_window_proc();

// For the window-tree dump: the tab strip's selection and items (each tab's text, rectangle in
// screen pixels and whether it is selected); the sheet's current page (its index and title),
// its pages (title, and whether created or failed), whether it ended, and its link text with
// the links in brackets; the progress bar's range and position.
StateValue describe_tabs(HWND tabs);
StateValue describe_sheet(HWND sheet);
StateValue describe_progress(HWND bar);
// The trackbar's position, range, line and page sizes, and whether the thumb is being dragged.
StateValue describe_trackbar(HWND trackbar);
// The tree view's first row shown, its visible rows (indented, with "+" or "-" before items
// with children) and the selection.
StateValue describe_tree(HWND tree);
// The command bar's items: each button's command and image, menu titles, adornments, where
// they lie in screen pixels and whether they are enabled, checked or hidden.
StateValue describe_bar(HWND bar);

}  // namespace ce::commctrl
