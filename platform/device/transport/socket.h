// Unix socket plumbing of the device socket: the private folder it lives in, listening and
// connecting, the peer's credentials, and reading and writing whole frames.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/fd.h"
#include "device/transport/wire.h"

namespace ce::device::transport {

using ce::Fd;

// Makes `path` a folder only this user can enter: creates it with mode 0700 when it is missing,
// and refuses (returning the reason) one that is not a folder, belongs to another user or lets
// anyone else in.
std::optional<std::string> make_private_folder(const std::string& path);

// Creates a fresh private folder under the temporary folder; throws on failure.
std::string make_temporary_folder(const std::string& prefix);

// Listens on `path` (whose folder must be private); a stale socket file there is replaced, one a
// server still answers on is not. Throws std::runtime_error saying what failed.
Fd listen_at(const std::string& path);

// Connects to the socket at `path`; nothing (with the reason in `error`) when it cannot.
Fd connect_to(const std::string& path, std::string& error);
// Whether a server answers on the socket at `path`.
bool socket_answers(const std::string& path);

struct PeerCredentials {
  pid_t pid = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};
std::optional<PeerCredentials> peer_credentials(int fd);

// Whether a peer may use the device: only processes of the user the device runs as.
inline bool peer_allowed(const PeerCredentials& peer, uid_t device_uid) { return peer.uid == device_uid; }

// Writes all of `data`; false when the peer has gone.
bool write_all(int fd, std::span<const uint8_t> data);

// Reads frames from a connection, one at a time.
class FrameReader {
 public:
  explicit FrameReader(int fd, uint32_t limit = wire::kMaxFrame) : fd_(fd), limit_(limit) {}
  enum class Result { Frame, Closed, Malformed, TimedOut };
  // Blocks until a whole frame has arrived. Malformed: `error` says what is wrong. With a
  // timeout (milliseconds, negative: none), TimedOut when no byte came for that long.
  Result next(wire::Frame& frame, std::string& error, int timeout_ms = -1);

 private:
  int fd_;
  uint32_t limit_;
  std::vector<uint8_t> buffer_;
  size_t start_ = 0;
};

}  // namespace ce::device::transport
