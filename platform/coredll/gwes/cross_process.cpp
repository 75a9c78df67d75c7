// Messages for a window of another process, carried by the served device. A send waits for the
// answer on a thread of its own while the sending thread keeps running what is sent to it, so
// that the other process may send back to this thread while it handles the message.
#include "coredll/gwes/cross_process.h"

#include <thread>

#include "device/core/device.h"
#include "device/station/pointer_messages.h"
#include "device/station/station.h"
#include "device/station/window_messages.h"

namespace ce::gwes {
namespace {

uint64_t number(HWND h) { return reinterpret_cast<uintptr_t>(h); }

// The device's messages, when the handle may be another process's window there.
device::WindowMessages* messages_for(HWND h) {
  if (!h || is_local_handle(h)) return nullptr;
  device::WindowMessages& m = device::current().window_messages();
  return m.reaches_other_processes() ? &m : nullptr;
}

// A pointer-carrying message for a window of another process: refused. A handle the station
// does not know is reported as such (children of other processes are not in the station, so a
// pointer message for one is reported as an unknown handle too).
void refuse(HWND h) {
  bool known = device::station().window(number(h)).has_value();
  SetLastError(known ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace

std::optional<BOOL> post_to_other_process(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  device::WindowMessages* messages = messages_for(h);
  if (!messages) return std::nullopt;
  if (device::carries_pointer(m)) {
    refuse(h);
    return FALSE;
  }
  if (!messages->post(number(h), m, uint64_t(wp), int64_t(lp))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

std::optional<LRESULT> send_to_other_process(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  device::WindowMessages* messages = messages_for(h);
  if (!messages) return std::nullopt;
  if (device::carries_pointer(m)) {
    refuse(h);
    return 0;
  }
  struct Answer {
    bool done = false;
    std::optional<int64_t> result;
  };
  auto answer = std::make_shared<Answer>();
  State& s = state();
  Lock lock(s.mutex);
  std::shared_ptr<ThreadQueue> me = current_queue_shared_locked();
  lock.unlock();
  std::thread asker([=] {
    std::optional<int64_t> r;
    try {
      r = messages->send(number(h), m, uint64_t(wp), int64_t(lp));
    } catch (const std::exception&) {
      // The device refused the request: no answer.
    }
    Lock l(state().mutex);
    answer->result = r;
    answer->done = true;
    wake_locked(*me);
  });
  lock.lock();
  serve_sent_until_locked(lock, me, [&] { return answer->done; });
  lock.unlock();
  asker.join();
  if (!answer->result) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return LRESULT(*answer->result);
}

}  // namespace ce::gwes
