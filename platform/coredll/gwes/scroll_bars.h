// Scroll bars in the window manager: the bars a window with WS_VSCROLL / WS_HSCROLL has in its
// non-client area, and the bar of a SCROLLBAR control (its whole client area). Their values
// live in the window (Window::scroll); this is where they are laid out, painted and held by the
// stylus.
#pragma once

#include <windows.h>

#include "coredll/gwes/scroll_model.h"

namespace ce::gwes {

struct Window;

// Where bar SB_HORZ or SB_VERT of w lies, in window coordinates (empty when the style has no
// such bar), and the square between both bars.
RECT scroll_bar_rect_locked(const Window* w, int bar);
RECT scroll_corner_rect_locked(const Window* w);

// The bar's values, as a copy (a default bar for a window without one).
ScrollModel scroll_model(HWND hwnd, int bar);
// Whether bar `bar` of hwnd runs top to bottom: SB_VERT, or an SBS_VERT control.
bool scroll_bar_vertical(HWND hwnd, int bar);

// Paints one bar into `rect` in the handset's style: square arrow buttons at both ends, the
// track in the scroll bar colour and the thumb as a framed white block; greyed when `enabled`
// is false or the bar cannot scroll.
void paint_scroll_bar(HDC hdc, const RECT& rect, const ScrollModel& m, bool vertical, bool enabled);
// Paints the window's own bars (and the corner between them) into its window DC.
void paint_window_scroll_bars(HWND hwnd, HDC window_dc);

// The stylus went down at `screen` on bar `bar` of hwnd: an arrow or a page area scrolls at once
// and again while the stylus stays on it (auto-repeat on the device clock), the thumb follows
// the stylus until it is lifted. The window (SB_HORZ, SB_VERT) or the control's parent (SB_CTL)
// gets WM_HSCROLL / WM_VSCROLL. Returns false when the point is not on the bar.
bool begin_scroll_track(HWND hwnd, int bar, POINT screen);
// The message loop shows every stylus message it takes from the queue here first: a stylus down
// on a window's non-client scroll bar starts holding it, and while a bar is held its moves and
// the lift are the bar's. Returns true when the message was used up.
bool scroll_track_input(const MSG& m);

}  // namespace ce::gwes
