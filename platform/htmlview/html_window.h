// The DISPLAYCLASS window: the HTML control's messages, scrolling and notifications.
#pragma once

#include <windows.h>

#include "base/state_value.h"

namespace ce::htmlview {

WNDPROC html_window_proc();
// For the window-tree dump: the document's title, height, the scroll offset and the images
// asked for and given.
StateValue describe_html(HWND hwnd);

}  // namespace ce::htmlview
