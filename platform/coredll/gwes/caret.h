// The caret's part in painting: a window that paints over the caret takes it off the screen
// first and puts it back after, so the inversion always lies on what is drawn.
#pragma once

#include <windows.h>

namespace ce::gwes {

void caret_before_paint(HWND painting);
void caret_after_paint(HWND painting);

}  // namespace ce::gwes
