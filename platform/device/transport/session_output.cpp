// Writing to a connection from any thread: what the socket takes goes at once, the rest waits
// for the loop to see the socket writable.
#include <sys/epoll.h>
#include <sys/socket.h>

#include <cerrno>

#include "device/transport/loop.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

bool Session::send(std::vector<uint8_t> bytes) {
  std::lock_guard lock(out_mutex);
  if (out_closed) return false;
  size_t done = 0;
  if (out.empty()) {
    // Nothing queued before it: most frames go out at once, without a queue.
    while (done < bytes.size()) {
      ssize_t n = ::send(fd.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n <= 0) {
        out_closed = true;
        ::shutdown(fd.get(), SHUT_RDWR);
        return false;
      }
      done += size_t(n);
    }
    if (done == bytes.size()) return true;
  }
  out_bytes += bytes.size();
  out_offset = out.empty() ? done : out_offset;
  out.push_back(std::move(bytes));
  rearm_locked();
  return true;
}

bool Session::flush_locked() {
  while (!out.empty() && !out_closed) {
    const std::vector<uint8_t>& front = out.front();
    ssize_t n = ::send(fd.get(), front.data() + out_offset, front.size() - out_offset, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n <= 0) {
      // The peer went: what is left cannot be delivered; the loop sees the hang-up.
      out_closed = true;
      out.clear();
      out_bytes = 0;
      out_offset = 0;
      ::shutdown(fd.get(), SHUT_RDWR);
      return true;
    }
    out_offset += size_t(n);
    if (out_offset == front.size()) {
      out_bytes -= front.size();
      out.pop_front();
      out_offset = 0;
    }
  }
  return true;
}

void Session::rearm_locked() {
  if (!watched || out_closed) return;
  epoll_event ev{};
  ev.events = EPOLLRDHUP | (reading ? EPOLLIN : 0u) | (out.empty() ? 0u : EPOLLOUT);
  ev.data.u64 = id;
  ::epoll_ctl(loop->epoll_fd(), EPOLL_CTL_MOD, fd.get(), &ev);
}

}  // namespace ce::device::transport
