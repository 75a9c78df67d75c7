// The server end of the device socket: serves one device (the pieces of this process) to the
// handset processes and control commands that connect.
//
// Every connection has a thread of its own, so a call that blocks (a wait) holds up only the
// client thread that made it. Only peers of this user are served. A malformed or oversized
// request closes that connection and nothing else. When a process goes, whatever it held goes
// with it: its windows, its references on objects, its open stream devices and its waits. The
// device pushes to a process through a bounded queue with a writer thread of its own, so a slow
// process never holds up the device; one that falls too far behind is disconnected.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "device/core/device.h"

namespace ce::device::transport {

struct ServerOptions {
  std::string socket_path;
  // `cectl quit` asks for this; called on a thread of its own.
  std::function<void()> quit;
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

  // Ends every process the device started that is still running, and waits up to `timeout`
  // for their ends to be reported.
  void end_processes(std::chrono::milliseconds timeout);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace ce::device::transport
