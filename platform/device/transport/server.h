// The server end of the device socket: serves one device (the pieces of this process) to the
// handset processes and control commands that connect.
//
// A few event loops serve every connection: they accept, read frames as their bytes arrive and
// answer the quick calls themselves; a call that may block (a wait, a send to another process, a
// clock advance) is served on a thread of its own, so it holds up only the client that made it.
// An idle connection costs no thread; one that calls back to back is served by a thread of its
// own while it does. Only peers of this user are served. A malformed or
// oversized request, a frame left unfinished too long, or a connection beyond the limits closes
// that connection and nothing else, with a line in the log. When a process goes, whatever it
// held goes with it: its windows, its references on objects, its open stream devices and its
// waits. Pushes to a process are queued and written as its socket takes them, so a slow process
// never holds up the device; one that falls too far behind is disconnected.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "device/core/device.h"
#include "device/station/process_hooks.h"
#include "device/transport/screen_control.h"

namespace ce::device::transport {

struct ServerOptions {
  std::string socket_path;
  // `cectl quit` asks for this, on the thread of its session; it returns once the device has
  // saved what must survive, with the result (ERROR_SUCCESS or the save's error) for the reply.
  std::function<int32_t()> quit;
  // This boot's id (BootOptions::boot_id): a process that says another in its hello is refused.
  uint64_t boot_id = 0;
  // `cectl reset` asks for this: the same as quit, after which the device boots again on its
  // folder (under another boot id); none: the device cannot be reset.
  std::function<int32_t()> reset;
  // Whether the device is ready for use after its boot (its shell up); none: at once.
  std::function<bool()> ready;
  // Connections served at once; one more is refused with a message (and a line in the log).
  size_t max_connections = 1024;
  // A frame whose bytes stop arriving for this long closes its connection.
  std::chrono::milliseconds frame_timeout{10000};
  // Bytes of unfinished frames every connection together may hold; one frame is at most
  // wire::kMaxFrame.
  size_t max_held_bytes = size_t(256) << 20;
  // How long a process is given to answer a question pushed to it: a sent message, its window
  // tree (every process is asked at once).
  std::chrono::milliseconds answer_timeout{10000};
  // Event loops (0: by the number of processors).
  unsigned loops = 0;
};

class Server {
 public:
  // Listens at once; throws std::runtime_error saying what failed.
  Server(Device& device, ServerOptions options);
  // Stops serving: closes every connection and ends the sessions.
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  const std::string& socket_path() const;

  // Asks every program to end, as the handset does when it shuts down: WM_CLOSE to each
  // top-level window that has no owner (owned windows go with their owner). Waits up to
  // `timeout` for the processes the device started to end.
  void close_programs(std::chrono::milliseconds timeout);
  // Ends every process the device started that is still running, and waits up to `timeout`
  // for their ends to be reported.
  void end_processes(std::chrono::milliseconds timeout);

  // Pushes input, or a posted message, to the handset process `pid` on its channel (the
  // screen's input router does this for the foreground process). False when the process has
  // no channel.
  bool push_input(uint32_t pid, const InputEvent& event);
  bool push_post(uint32_t pid, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam);
  // Brings a top-level window to the front for `requested_by` (0: the device itself), as a
  // program's SetForegroundWindow of another process's window does: it becomes the foreground
  // and its process is told to activate it. False when there is no such window.
  bool bring_forward(uint64_t hwnd, uint32_t requested_by);

  // A process the emulator started itself (the shell): held like one started through the
  // socket, so that a virtual clock waits for it to start, and listed among the device's
  // processes (`cectl ps`, `cectl wait`). Takes over one reference to its process object.
  void keep_started(uint32_t pid, uint64_t process);

  // The screen the control command's tap, key, ok and screenshot requests go to (null: none,
  // and those requests are refused). Setting it waits for a request still using the old one.
  void set_screen(ScreenControl* screen);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace ce::device::transport
