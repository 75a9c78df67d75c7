// Shared between the button's message handling and its painting.
#pragma once

#include <windows.h>

#include <string>

namespace ce::controls {

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed
  bool focus = false;
  bool tracking = false;  // the stylus went down on the button and is still down
  bool key_down = false;  // space or the action key is held
  HFONT font = nullptr;
};

void paint_button(HWND hwnd, HDC hdc, const ButtonState& s);

// "checked", "unchecked" or "indeterminate" for a check box, "push" or "default" for a push
// button, followed by " pushed" and " focus" when they apply.
std::string describe_button(HWND hwnd);

}  // namespace ce::controls
