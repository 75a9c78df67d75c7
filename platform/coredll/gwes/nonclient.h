// The non-client area: frame, caption and scroll bar sizes, their painting and hit testing.
#pragma once

#include <windows.h>

namespace ce::gwes {

// Thickness of the frame on each side (the caption bar counts in `top`).
RECT frame_insets(DWORD style, DWORD ex_style);
int caption_height(DWORD style);

// DefWindowProcW's WM_NCPAINT, WM_NCHITTEST and WM_NCCALCSIZE.
void paint_frame(HWND hwnd);
LRESULT hit_test(HWND hwnd, POINT screen);
void calc_client(DWORD style, DWORD ex_style, RECT& rect);

}  // namespace ce::gwes
