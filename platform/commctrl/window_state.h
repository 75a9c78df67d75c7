// Per-window state of the common controls and the sheet: the same store the standard controls
// use, created at WM_NCCREATE and dropped at WM_NCDESTROY.
#pragma once

#include "coredll/internal/control_state.h"

namespace ce::commctrl {

template <class T>
using WindowStates = ce::controls::StateStore<T>;

}  // namespace ce::commctrl
