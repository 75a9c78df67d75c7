// Messages for a window of another process. On a served device the device hands them to the
// process that owns the window, on its channel (the requests `cectl post` and `cectl send`
// make); a device kept in this process has no other processes, and reaches no window here.
// Only plain numbers travel (pointer_messages.h lists the messages that cannot).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace ce::device {

class WindowMessages {
 public:
  virtual ~WindowMessages() = default;
  // Whether a window this process does not own may belong to another process of the device.
  virtual bool reaches_other_processes() const = 0;
  // Queues the message for the window; false when no live process has that window.
  virtual bool post(uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) = 0;
  // Blocks until the window's process has handled the message and returns the result. Nothing
  // when no live process has that window, or when its process ended (or gave no answer in the
  // device's time limit) before it answered.
  virtual std::optional<int64_t> send(uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) = 0;
};

// Those of a device kept in this process.
std::unique_ptr<WindowMessages> make_local_window_messages();

}  // namespace ce::device
