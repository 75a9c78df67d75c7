// The soft-key menu bar's window: a bar along the bottom of the screen, owned by the window it
// serves. While it is shown the work area ends above it.
#pragma once

#include <windows.h>

namespace ce::aygshell {

// Height of the bar: 26 pixels at 96 DPI, scaled with the screen.
int menu_bar_height();

// Creates the bar for `owner` (a top-level window); null with the last error set on failure.
HWND create_menu_bar(HWND owner, DWORD flags, COLORREF background);

}  // namespace ce::aygshell
