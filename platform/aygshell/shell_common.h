// What the shell library's calls share: refusing bad input with a line in the device log, and
// the top-level window a window belongs to.
#pragma once

#include <windows.h>

#include <string>

namespace ce::aygshell {

// Logs "aygshell: " and the text, sets the last error and returns FALSE.
BOOL refuse(DWORD error, const std::string& text);

HWND top_level_of(HWND hwnd);

}  // namespace ce::aygshell
