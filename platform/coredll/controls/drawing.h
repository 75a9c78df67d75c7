// What the standard controls share when they paint: their font, the parent's colours, the
// screen's DPI and the notifications they send.
#pragma once

#include <windows.h>

#include <string>

namespace ce::controls {

// The screen's pixels per inch (LOGPIXELSY of a screen context).
int screen_dpi();
// A length given at 96 DPI, scaled to the screen (rounded).
int scaled(int pixels96);

// The font a control draws with: the one set by WM_SETFONT, else the system font.
HFONT font_or_system(HFONT font);

// Asks the parent for the colours of `hwnd` with `message` (a WM_CTLCOLOR* message): the parent
// sets the text and background colours of `hdc` and returns the background brush. A NULL result
// gets the default colours and brush of the default window procedure. A result that is not a
// brush (a dialog procedure that only answered TRUE) sets no background: null is returned and
// the control leaves its background as erased.
HBRUSH parent_colors(HWND hwnd, HDC hdc, UINT message);

// WM_COMMAND with (id, code) and the control's handle to its parent.
void notify_parent(HWND hwnd, WORD code);

// The window text.
std::u16string window_text(HWND hwnd);

// DrawTextW on a u16string.
int draw_text(HDC hdc, const std::u16string& text, RECT rect, UINT format);

// Cell height of a font (tmHeight).
int text_height(HDC hdc, HFONT font);

}  // namespace ce::controls
