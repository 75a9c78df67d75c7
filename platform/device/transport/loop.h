// One event loop of the device server: accepts connections, reads their frames as the bytes
// arrive, writes what their sockets did not take at once, and closes connections that broke the
// protocol, went, or left a frame unfinished too long.
#pragma once

#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "device/transport/server_state.h"

namespace ce::device::transport {

class Loop {
 public:
  explicit Loop(Server::State& state);
  ~Loop();  // stop() first
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // Ends every connection of the loop (none may be busy) and its thread.
  void stop();
  // The call a worker served for the session is done (any thread).
  void resume(uint64_t session);
  int epoll_fd() const { return epoll_.get(); }

 private:
  void run();
  void accept_some();
  void refuse_full(Fd fd, const PeerCredentials& peer);
  void event(uint64_t id, uint32_t events);
  void readable(const std::shared_ptr<Session>& s);
  void take(const std::shared_ptr<Session>& s);
  void resumed(const std::shared_ptr<Session>& s);
  void close_unfinished(std::chrono::steady_clock::time_point now);
  void end(Session& s);
  void listen(bool on);

  Server::State& st_;
  Fd epoll_;
  Fd wake_;
  std::unordered_map<uint64_t, std::shared_ptr<Session>> sessions_;
  std::vector<uint8_t> scratch_;
  bool listening_ = false;
  std::chrono::steady_clock::time_point listen_again_;

  std::mutex mail_mutex_;
  std::vector<uint64_t> mail_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ce::device::transport
