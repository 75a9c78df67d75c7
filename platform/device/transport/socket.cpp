/*
 * Sets up and uses the Unix stream sockets: one side listens at a path, the other connects, and
 * both exchange bytes. Listening first makes sure of a folder private to this user, then clears a
 * leftover socket by trying to connect to it, and only then binds. Setup failures come back as
 * text or as exceptions carrying the errno message, while reading and writing report a result or
 * false. Incoming bytes gather in a buffer that outlives each call, so a frame may arrive in
 * pieces and several may arrive together.
 */
#include "device/transport/socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ce::device::transport {
namespace {

// Reads errno as it stands, so no other system call may come between the failure and this.
std::string why() { return std::strerror(errno); }

constexpr size_t kReadChunk = 64 * 1024;

// Whether input (or the peer's going) arrives on fd within timeout_ms.
bool readable_within(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  int n;
  do {
    n = ::poll(&p, 1, timeout_ms);
  } while (n < 0 && errno == EINTR);
  // Only a timeout gives false. A poll error counts as readable, so that the recv that follows
  // reports it.
  return n != 0;
}

bool address_of(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The terminating zero must fit too: a path exactly as long as sun_path is refused.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// "/run/ce/s" gives "/run/ce", "/s" gives "/" and a bare "s" gives ".".
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Returns nothing on success, else the reason. Only the last folder of the path is created; its
// parents must exist.
std::optional<std::string> make_private_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return "cannot create the folder " + path + ": " + why();
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a folder is refused as not a folder.
  if (::lstat(path.c_str(), &st) != 0) return "cannot examine the folder " + path + ": " + why();
  if (!S_ISDIR(st.st_mode)) return path + " is not a folder";
  if (st.st_uid != ::geteuid()) return "the folder " + path + " belongs to another user";
  // Any group or other bit refuses it: 0750 & 077 leaves 050. An existing folder's mode is
  // reported, not changed.
  if (st.st_mode & 077) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    return "the folder " + path + " has mode " + mode + ": other users could reach the socket (it must be 0700)";
  }
  return std::nullopt;
}

std::string make_temporary_folder(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder " + pattern + ": " + why());
  return buf.data();
}

Fd listen_at(const std::string& path) {
  sockaddr_un addr;
  if (!address_of(path, addr)) throw std::runtime_error("the socket path " + path + " is empty or too long");
  if (auto bad = make_private_folder(folder_of(path))) throw std::runtime_error(*bad);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) throw std::runtime_error(path + " exists and is not a socket");
    // A socket a server still answers on is that server's; only a stale one is replaced.
    if (socket_answers(path)) throw std::runtime_error("another device is served at " + path + " already");
    ::unlink(path.c_str());
  }
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) throw std::runtime_error("cannot make a socket: " + why());
  // bind creates the socket file and fails if the path exists, hence the unlink before it.
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    throw std::runtime_error("cannot bind the socket " + path + ": " + why());
  }
  ::chmod(path.c_str(), 0600);
  // A long queue: a burst of clients connecting at once waits to be accepted, not refused.
  if (::listen(fd.get(), SOMAXCONN) != 0) throw std::runtime_error("cannot listen on " + path + ": " + why());
  return fd;
}

bool socket_answers(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
  std::string error;
  return bool(connect_to(path, error));
}

Fd connect_to(const std::string& path, std::string& error) {
  sockaddr_un addr;
  if (!address_of(path, addr)) {
    error = "the socket path " + path + " is empty or too long";
    return Fd();
  }
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) {
    error = "cannot make a socket: " + why();
    return Fd();
  }
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    error = "cannot connect to " + path + ": " + why();
    return Fd();
  }
  return fd;
}

std::optional<PeerCredentials> peer_credentials(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // The kernel recorded these when the connection was made; the peer cannot state them itself.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return std::nullopt;
  return PeerCredentials{cred.pid, cred.uid, cred.gid};
}

// On false, part of the data may already have been sent, so the stream cannot be resumed at a
// frame boundary.
bool write_all(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Decodes before reading, so a frame already buffered is returned without touching the socket. A
// negative timeout waits without limit; otherwise it bounds each wait for more bytes, not the
// whole frame.
FrameReader::Result FrameReader::next(wire::Frame& frame, std::string& error, int timeout_ms) {
  for (;;) {
    std::span<const uint8_t> pending(buffer_.data() + start_, buffer_.size() - start_);
    wire::Decoded d = wire::decode_frame(pending, limit_);
    if (d.status == wire::Decoded::Status::Malformed) {
      error = d.error;
      return Result::Malformed;
    }
    if (d.status == wire::Decoded::Status::Complete) {
      frame = std::move(d.frame);
      start_ += d.consumed;
      if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
      }
      return Result::Frame;
    }
    // Keep what is pending at the front, then read at least what is still missing.
    if (start_) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
      start_ = 0;
    }
    // The buffer grows by what arrives, never by what a length word announces.
    size_t have = buffer_.size();
    // With 10 bytes held, a need of 20 reads up to 4096 and a need of 100000 up to 65536; the loop
    // goes round again for the rest.
    size_t want = std::clamp<size_t>(d.needed > have ? d.needed - have : 1, 4096, kReadChunk);
    buffer_.resize(have + want);
    if (timeout_ms >= 0 && !readable_within(fd_, timeout_ms)) {
      // Drops only the unused room: the partial frame stays, and a later call continues it.
      buffer_.resize(have);
      return Result::TimedOut;
    }
    ssize_t n;
    do {
      n = ::recv(fd_, buffer_.data() + have, want, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      buffer_.resize(have);
      return Result::Closed;
    }
    buffer_.resize(have + size_t(n));
  }
}

}  // namespace ce::device::transport
