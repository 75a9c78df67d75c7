// Message queues: sending across threads, posting, and the order in which a thread retrieves
// its messages.
#pragma once

#include "coredll/gwes/state.h"

namespace ce::gwes {

// The hwnd filter of GetMessageW/PeekMessageW: null passes everything, (HWND)-1 only thread
// messages, any other value that window's messages.
inline bool passes_filter(HWND filter, HWND h) {
  return !filter || filter == h || (filter == reinterpret_cast<HWND>(-1) && !h);
}
inline bool in_range(UINT m, UINT first, UINT last) { return (first == 0 && last == 0) || (m >= first && m <= last); }

// Runs the messages other threads have sent to this thread (the mutex is released around each
// window procedure call).
void process_sent_locked(Lock& lock, ThreadQueue& q);

// Runs `task` on the thread of `target` the way a sent message runs there (at once when that is
// this thread), and returns when it has run, or at once when that thread has ended.
void run_on_thread(const std::shared_ptr<ThreadQueue>& target, const std::function<void()>& task);

// Whether every thread of the process that waits for messages does so now with nothing to
// retrieve: nothing arrived since it began waiting and no timer of its is due. False while the
// process has no such thread.
bool gui_threads_idle();

// A posted or input message with the current time and stylus position.
MSG make_message_locked(HWND h, UINT m, WPARAM wp, LPARAM lp);

// The retrieval step of GetMessageW/PeekMessageW: processes sent messages, then takes the first
// of posted, input, quit, WM_PAINT and WM_TIMER that passes the filter. Returns false when none.
bool retrieve_locked(Lock& lock, ThreadQueue& q, MSG& out, HWND filter, UINT first, UINT last, bool remove);

// Timers (timers.cpp): the earliest due time among the thread's timers that pass the filter,
// and the due timer to report next, rescheduled when `remove` is set.
uint64_t next_timer_due_locked(const ThreadQueue& q, HWND filter);
bool take_due_timer_locked(ThreadQueue& q, HWND filter, bool remove, MSG& out);
// SetTimer and KillTimer for callers that hold the mutex.
UINT_PTR set_timer_locked(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL kill_timer_locked(HWND hwnd, UINT_PTR id);
bool timer_exists_locked(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void kill_window_timers_locked(Window* w);

// Removes the messages queued for a destroyed window.
void purge_window_messages_locked(Window* w);

}  // namespace ce::gwes
