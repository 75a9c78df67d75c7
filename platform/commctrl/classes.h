// The window classes of the common controls library.
#pragma once

#include <windows.h>

#include <string>

namespace ce::commctrl {

// Registers the progress bar, the tab strip and the property sheet classes, and the tab
// strip's state for the window-tree dump, once per process (later calls do nothing). The
// library calls it when it loads; InitCommonControlsEx calls it too.
void register_classes();

WNDPROC progress_window_proc();
WNDPROC tab_window_proc();
WNDPROC sheet_window_proc();

// The tab strip's items and selection for the window-tree dump.
std::string describe_tabs(HWND tabs);

}  // namespace ce::commctrl
