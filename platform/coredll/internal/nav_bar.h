// The navigation bar's title as this process sets and reads it (the shell library's
// SHSetNavBarText); the titles live in the device beside the window station.
#pragma once

#include <windows.h>

#include <string>

namespace ce::gwes {

// Records the title for the top-level window of `hwnd` (an empty text forgets it). False with
// ERROR_INVALID_WINDOW_HANDLE when hwnd is not a window.
bool set_nav_bar_text(HWND hwnd, const std::u16string& text);

// What the navigation bar shows now: the foreground window's title, or that of the nearest
// owner that has one, else the foreground window's caption.
std::u16string nav_bar_title();

}  // namespace ce::gwes
