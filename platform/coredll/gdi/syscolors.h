// The system colours and their brushes.
#pragma once

#include <windows.h>

#include "coredll/gdi/objects.h"

namespace ce::gdi {

// The brush FillRect and friends use for a brush argument: a brush handle, or a system colour
// index plus one ((HBRUSH)(COLOR_WINDOW + 1)); null (ERROR_INVALID_HANDLE) otherwise.
// Expects the graphics lock to be held.
Brush* user_brush(HBRUSH value);

// The colour of a system colour index (the 0x40000000 flag may be set); -1 when out of range.
int sys_color_slot(int index);
COLORREF sys_color(int slot);

}  // namespace ce::gdi
