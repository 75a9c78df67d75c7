// The window classes of the common controls library.
#pragma once

#include <windows.h>

#include <string>

namespace ce::commctrl {

// Registers the progress bar, the trackbar, the tab strip and the property sheet classes, and the tab
// strip's and the trackbar's state for the window-tree dump, once per process (later calls do nothing). The
// library calls it when it loads; InitCommonControlsEx calls it too.
void register_classes();

WNDPROC progress_window_proc();
WNDPROC trackbar_window_proc();
WNDPROC tab_window_proc();
WNDPROC sheet_window_proc();

// For the window-tree dump: the tab strip's items and selection; the sheet's current page, its
// pages (with those not created marked) and its link text, links in brackets.
std::string describe_tabs(HWND tabs);
std::string describe_sheet(HWND sheet);
// The trackbar's position, range, line and page sizes, and whether the thumb is being dragged.
std::string describe_trackbar(HWND trackbar);

}  // namespace ce::commctrl
