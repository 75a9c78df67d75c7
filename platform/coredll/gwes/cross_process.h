// Posting and sending to a window of another process, when the program runs on a served
// device: the device hands the message to the window's process. Only messages whose
// parameters are plain numbers cross; a pointer-carrying one (device/station/
// pointer_messages.h) fails with ERROR_INVALID_PARAMETER.
#pragma once

#include <functional>
#include <optional>

#include "coredll/gwes/state.h"

namespace ce::gwes {

// Nothing when the handle is not for another process (null, one of this process's handles, or a
// private device, where every window is this process's): the caller goes on locally. Otherwise
// the outcome, with the last error set on a failure (ERROR_INVALID_WINDOW_HANDLE when no live
// process has the window).
std::optional<BOOL> post_to_other_process(HWND h, UINT m, WPARAM wp, LPARAM lp);
// Blocks until the other process has handled the message, running what is sent to this thread
// meanwhile; 0 when that process ended first.
std::optional<LRESULT> send_to_other_process(HWND h, UINT m, WPARAM wp, LPARAM lp);

// Runs what other threads send to this thread until `done` holds (send.cpp). `done` is checked
// with the mutex held; whoever makes it true wakes `me`.
void serve_sent_until_locked(Lock& lock, const std::shared_ptr<ThreadQueue>& me, const std::function<bool()>& done);

}  // namespace ce::gwes
