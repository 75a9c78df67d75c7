// The client end of the device socket: the connections of one process (or of the control
// command) to a served device.
//
// Calls are synchronous: each one borrows a connection of its own from a pool for its whole
// duration, so a thread blocked in a long call (a wait) holds up no other thread. A handset
// process also opens a channel, on which the device pushes messages for its windows and clock
// wake-ups; a reader thread takes them off the socket and a delivery thread acts on them, so
// that the reader never blocks on the window manager.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "device/transport/methods.h"
#include "device/transport/socket.h"
#include "device/transport/wire.h"

namespace ce::device {
class Clock;
}

namespace ce::device::transport {

// The connection failed, the device went away or did not answer, or it refused a request.
struct TransportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The device answered a request (after the hello) with a refusal: it is still there.
struct RequestRefused : TransportError {
  using TransportError::TransportError;
};

// What the device said in answer to the first hello.
struct HelloInfo {
  uint32_t version = 0;
  uint64_t owner = 0;           // token naming this process (or controller) on the device
  bool virtual_clock = false;
  uint64_t boot_steady_ns = 0;  // the device's boot on the host's monotonic clock
};

// How the channel informs the process's clock (remote_clock.h).
class ClockLink {
 public:
  virtual ~ClockLink() = default;
  // Another push or answer to a wait has been handed over to whoever acts on it.
  virtual void handed_over() = 0;
  // The device's time reached now_ms: wake the sleepers due by then. Called on the delivery thread.
  virtual void tick(uint64_t now_ms) = 0;
  // The calling thread waits for the answer to a long call / has it. A counted call (a wait)
  // is one the device takes over: the process is not idle before the device has.
  virtual void blocking_begins(bool counted) = 0;
  virtual void blocking_ends() = 0;
};

class Client {
 public:
  // Connects and says hello. A process (role Channel) then calls start_channel(). Throws
  // TransportError. With exit_on_loss, losing the device ends the process (status 70) with a
  // message instead of throwing: a handset program cannot go on without its device.
  // A nonzero answer_timeout gives up on a device that has not answered a call within it (calls
  // that may block for long excepted), as on one that went away.
  Client(std::string socket_path, wire::Role role, bool exit_on_loss,
         std::chrono::milliseconds answer_timeout = std::chrono::milliseconds(0));
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  const HelloInfo& hello() const { return hello_; }
  const std::string& socket_path() const { return path_; }
  // Changes the answer timeout for the calls made from now on (0: none).
  void set_answer_timeout(std::chrono::milliseconds timeout) { answer_timeout_ms_ = timeout.count(); }

  // Starts the reader and delivery threads of a process's channel; stop_channel() ends them
  // (the destructor does too).
  void start_channel(Clock& clock, ClockLink* link);
  void stop_channel();

  // Sends the request and returns the reply (throws TransportError on a failure reply or a lost
  // connection, unless exit_on_loss).
  wire::Frame call(wire::Writer& request);
  // The same for a call that may block for long: the thread counts as idle meanwhile.
  wire::Frame call_blocking(wire::Writer& request);
  // A one-way message on the channel.
  void notice(wire::Writer& message);

 private:
  struct Connection {
    Fd fd;
    FrameReader reader;
    explicit Connection(Fd f) : fd(std::move(f)), reader(fd.get()) {}
  };

  std::unique_ptr<Connection> open(wire::Role role, uint64_t owner, HelloInfo* info);
  std::unique_ptr<Connection> acquire();
  void give_back(std::unique_ptr<Connection> c);
  wire::Frame exchange(Connection& c, wire::Writer& request);
  [[noreturn]] void lost(const std::string& why);
  void read_channel();
  void deliver();
  void answer(wire::Writer& w);

  std::string path_;
  wire::Role role_;
  bool exit_on_loss_;
  std::atomic<int64_t> answer_timeout_ms_;
  HelloInfo hello_;
  uint32_t next_id_ = 1;
  std::mutex id_mutex_;

  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> pool_;

  // The channel (processes) or nothing.
  std::unique_ptr<Connection> channel_;
  std::mutex channel_write_;
  Clock* clock_ = nullptr;
  ClockLink* link_ = nullptr;
  std::mutex queue_mutex_;
  std::condition_variable queue_cv_;
  std::deque<wire::Frame> queue_;
  bool stopping_ = false;
  bool delivery_joined_ = false;
  std::atomic<bool> closing_{false};  // the channel is being closed on purpose
  std::thread reader_;
  std::thread delivery_;
};

}  // namespace ce::device::transport
