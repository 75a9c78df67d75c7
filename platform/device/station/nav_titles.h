// The navigation bar's titles: the text a program asked the bar to show (SHSetNavBarText) for
// one of its top-level windows. The bar shows the title of the foreground window, or of the
// nearest window up its owner chain that has one; without any, the foreground window's own
// caption. Kept device-wide beside the window station, so that the compositor and `cectl
// status` read what the programs set.
#pragma once

#include <cstdint>
#include <string>

namespace ce::device {

// Records `text` for the top-level window `hwnd`; an empty text forgets it. Titles of windows
// the station no longer knows are dropped as they are found.
void set_nav_bar_text(uint64_t hwnd, const std::u16string& text);

// The title recorded for `hwnd` itself, if any (empty otherwise).
std::u16string nav_bar_text(uint64_t hwnd);

// What the navigation bar shows now, resolved against the station's foreground window.
std::u16string nav_bar_title();

}  // namespace ce::device
