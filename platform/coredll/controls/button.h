// Shared between the button's message handling and its painting.
#pragma once

#include <windows.h>

#include <string>

#include "base/state_value.h"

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

// kind ("push", "default", "check box", "radio button", "group box"), for check boxes and radio
// buttons checked (and indeterminate, for a three-state box showing it), pushed and focus.
StateValue describe_button(HWND hwnd);

}  // namespace ce::controls
