// Activation, focus and capture.
#pragma once

#include "coredll/gwes/state.h"

namespace ce::gwes {

// Makes the top-level window `hwnd` the active window of the process: WM_ACTIVATE with
// WA_INACTIVE to the window that was active, the window to the top, WM_ACTIVATE with `how`
// (WA_ACTIVE or WA_CLICKACTIVE) to it, and the focus into it if it is not there already.
void activate(HWND hwnd, int how);

// The same, bringing the process to the foreground when another process has it (a tap, a
// SetForegroundWindow, the device handing the foreground over).
void bring_forward(HWND hwnd, int how);

// Another process's window `front` took the foreground: the active window hears WA_INACTIVE
// and the focus goes. The process stays behind until it is brought forward again.
void go_behind(HWND front);

// A tap on `hwnd` (its WM_LBUTTONDOWN is about to be delivered): WM_MOUSEACTIVATE, then the
// activation of its top-level window unless the answer refuses it; a process behind another is
// brought forward, through the owner for a tap on a menu bar. True when the answer says the
// tap is to be eaten.
bool click_activate(HWND hwnd);

// Sets the focus (WM_KILLFOCUS, then WM_SETFOCUS); returns the window that had it.
HWND set_focus(HWND hwnd);

// The window that is to become active when `leaving` (a top-level window being hidden or
// destroyed) gives up the activation: its owner when it can take it, otherwise the topmost
// other visible, enabled top-level window; null when there is none.
HWND successor_locked(Window* leaving);

// Moves activation and focus away from a window that is hidden or destroyed. In front, the
// foreground goes to foreground_successor() among every process's windows, and a window of
// another process is activated by that process.
void release_activation(HWND hwnd);

// Z-order of top-level windows: to the top, with the windows it owns kept above it.
void bring_to_top_locked(Window* w);

}  // namespace ce::gwes
