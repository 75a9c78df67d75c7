// A connection that calls back to back (a program's thread in a busy loop, a tool reading many
// values) is served by a thread of its own for as long as it does: it reads, answers and reads
// again with no loop in between, as a blocking server would. Anything else (a call that may
// block, a frame that does not arrive whole, a reply the socket does not take at once, the
// peer going, a pause) gives the connection back to its loop, which deals with it as usual.
#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>

#include "device/transport/loop.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

constexpr int kPauseMs = 200;  // a connection quiet this long goes back to its loop
// Small reads: the quick requests are small, and a larger frame goes back to the loop, which
// reads big frames in big pieces.
constexpr size_t kChunk = 4096;

}  // namespace

void serve_hot(Server::State& st, const std::shared_ptr<Session>& session) {
  Session& s = *session;
  uint8_t scratch[kChunk];
  const int fd = s.fd.get();
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  timeval pause{0, kPauseMs * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &pause, sizeof pause);
  for (;;) {
    // Whole quick requests are answered; anything else stays for the loop.
    while (s.in.size() > s.in_start) {
      std::span<const uint8_t> pending(s.in.data() + s.in_start, s.in.size() - s.in_start);
      wire::Decoded d = wire::decode_frame(pending);
      if (d.status != wire::Decoded::Status::Complete || !quick_request(s, d.frame)) break;
      s.in_start += d.consumed;
      answer(st, s, d.frame);
      if (s.failed) break;
    }
    if (s.failed || s.in.size() > s.in_start || st.stopping) break;
    s.in.clear();
    s.in_start = 0;
    {
      std::lock_guard lock(s.out_mutex);
      if (!s.out.empty() || s.out_closed) break;
    }
    // A blocking read, bounded by the pause (the socket's receive timeout).
    ssize_t got = ::recv(s.fd.get(), scratch, sizeof scratch, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {
      s.peer_closed = true;
      break;
    }
    s.in.insert(s.in.end(), scratch, scratch + got);
    s.partial_since = std::chrono::steady_clock::now();
  }
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  s.loop->resume(s.id);
}

}  // namespace ce::device::transport
