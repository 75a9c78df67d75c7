// Input for this process's windows, as the touch screen and the hardware keys deliver it: for
// tests now and for the emulator's front ends later. Coordinates are screen pixels.
//
// Stylus messages (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, client coordinates in lParam) go
// to the window under the stylus: the deepest visible, enabled child of the topmost top-level
// window there. While the stylus is down, the window that got the down gets the moves and the
// up wherever they happen; an explicit SetCapture wins over both. A tap on an inactive
// top-level window activates it (WA_CLICKACTIVE) when its down message is retrieved.
//
// Keys (WM_KEYDOWN / WM_KEYUP) go to the focus window, or to the active window when no window
// has the focus. The messages wait in the queue of the target window's thread, which sees them
// when it next retrieves messages.
#pragma once

#include <windows.h>

namespace ce::gwes::input {

void stylus_down(int x, int y);
void stylus_move(int x, int y);
void stylus_up(int x, int y);
void tap(int x, int y);  // down and up at one point

void key_down(UINT vk);
void key_up(UINT vk);
void key(UINT vk);  // down and up; VK_RETURN is the action key

// A character from the input panel, as the panel sends it to the focus window: a line break
// ('\r' or '\n') is the Enter key and a backspace (8) the backspace key, each down and up;
// any other character is WM_KEYDOWN VK_PACKET, WM_CHAR with the character, WM_KEYUP VK_PACKET
// (so the character arrives whether or not the program translates its keys).
void character(WCHAR ch);

}  // namespace ce::gwes::input
