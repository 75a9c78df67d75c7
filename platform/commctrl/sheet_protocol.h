// What the shell library needs to know about the property sheet: its window class, and the
// private message that asks a sheet for the area its pages take.
#pragma once

#include <windows.h>

namespace ce::commctrl {

inline constexpr char16_t kSheetClass[] = u"PropertySheet";

// Sent to a sheet window; lParam points to a RECT that receives the page area in the sheet's
// client coordinates. Returns TRUE.
inline constexpr UINT kSheetGetPageRect = WM_USER + 200;

}  // namespace ce::commctrl
