// The window-tree dump: every window of the process with what tools, the emulator and tests
// need to know about it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/state_value.h"

namespace ce::gwes {

struct WindowInfo {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  HWND owner = nullptr;
  int depth = 0;  // 0 for top-level windows
  std::string class_name;  // UTF-8
  UINT_PTR id = 0;
  std::string text;  // UTF-8
  DWORD style = 0;
  DWORD ex_style = 0;
  bool visible = false;  // the window and its ancestors
  bool enabled = false;
  RECT rect{};  // window rectangle, screen pixels
  HFONT font = nullptr;  // as WM_GETFONT answers
  bool focused = false;     // the keyboard focus: the process's focus window while it holds the foreground
  bool foreground = false;  // the device's foreground window
  // The fields of the class's state describer (internal/window_manager.h), if any, then those
  // of the window's scroll bars ("vscroll", "hscroll", "scroll": {pos, min, max, page[, disabled]}).
  StateValue state;
};

// Top-level windows in z-order (topmost first), each followed by its children in z-order.
// Fonts and control states are asked on each window's own thread, once per thread, so call
// this from the windows' thread or while that thread is serving messages. Without
// `with_states` they are not asked (font and state stay empty) and no other thread is involved.
std::vector<WindowInfo> window_tree(bool with_states = true);

// The same as text, one window a line, children indented by two spaces:
//   0x01000004 CPL_Power id=0 "text" style=0x10000000 ex=0xc0000000 visible enabled
//     rect=0,26,240,320 font=0x0 owner=0x0 focused foreground {name=value ...}
std::string window_tree_text();

}  // namespace ce::gwes
