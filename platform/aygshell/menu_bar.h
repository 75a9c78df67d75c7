// The soft-key menu bar's window: a bar along the bottom of the screen, owned by the window it
// serves, with up to two soft keys. While it is shown the work area ends above it and the soft
// keys pressed in its window come to it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ce::aygshell {

struct SoftKey {
  std::u16string text;
  UINT command = 0;
  HMENU menu = nullptr;  // the menu the key opens; null for a key that is a plain command
  bool enabled = true;
};

struct BarContent {
  HMENU menu = nullptr;       // the bar's own menu, destroyed with the bar
  std::vector<SoftKey> keys;  // the left key, then the right one
};

// Height of the bar: 26 pixels at 96 DPI, scaled with the screen.
int menu_bar_height();

// Creates the bar for `owner`, which gets the bar's commands; it sits over `top_level`, the
// owner's top-level window. Null with the last error set on failure (the content's menu is then
// destroyed).
HWND create_menu_bar(HWND top_level, HWND owner, DWORD flags, COLORREF background, BarContent content);

}  // namespace ce::aygshell
