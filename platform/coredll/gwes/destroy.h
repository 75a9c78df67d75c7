// Destroying windows.
#pragma once

#include "coredll/gwes/state.h"

namespace ce::gwes {

// A window whose WM_NCCREATE refused the creation: WM_NCDESTROY, then it is gone.
void discard_failed_window(HWND hwnd);

// The windows of a thread that ends go without messages.
void discard_thread_windows_locked(ThreadQueue& q);

}  // namespace ce::gwes
