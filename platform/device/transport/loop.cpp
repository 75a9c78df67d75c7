#include "device/transport/loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "device/kernel/log.h"

namespace ce::device::transport {
namespace {

using Steady = std::chrono::steady_clock;

constexpr uint64_t kListener = 0;
constexpr uint64_t kWake = UINT64_MAX;
constexpr size_t kChunk = 64 * 1024;  // read at most this much at once
constexpr auto kListenPause = std::chrono::milliseconds(100);
constexpr int kAcceptBatch = 64;
// A connection that asks this many quick requests in a row, each within the gap of the one
// before, is served by a thread of its own while it goes on (hot_session.cpp), up to a number
// of such connections.
constexpr int kHotStreak = 8;
constexpr auto kHotGap = std::chrono::milliseconds(20);
constexpr size_t kMaxHotSessions = 256;

}  // namespace

Loop::Loop(Server::State& state)
    : st_(state), epoll_(::epoll_create1(EPOLL_CLOEXEC)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), scratch_(kChunk) {
  if (!epoll_ || !wake_) throw std::runtime_error(std::string("cannot make an event loop: ") + std::strerror(errno));
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kWake;
  ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, wake_.get(), &ev);
  listen(true);
  thread_ = std::thread([this] { run(); });
}

Loop::~Loop() {
  if (thread_.joinable()) stop();
}

void Loop::stop() {
  {
    std::lock_guard lock(mail_mutex_);
    stop_ = true;
  }
  uint64_t one = 1;
  (void)!::write(wake_.get(), &one, sizeof one);
  thread_.join();
}

void Loop::resume(uint64_t session) {
  {
    std::lock_guard lock(mail_mutex_);
    mail_.push_back(session);
  }
  uint64_t one = 1;
  (void)!::write(wake_.get(), &one, sizeof one);
}

// The loops share the listening socket; each takes the connections it is woken for.
void Loop::listen(bool on) {
  if (on == listening_) return;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLEXCLUSIVE;
  ev.data.u64 = kListener;
  ::epoll_ctl(epoll_.get(), on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, st_.listener.get(), &ev);
  listening_ = on;
}

void Loop::run() {
  const auto timeout = st_.options.frame_timeout;
  const auto tick = std::clamp<std::chrono::milliseconds>(timeout / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
  auto next_check = Steady::now() + tick;
  epoll_event events[64];
  for (;;) {
    auto now = Steady::now();
    auto until = next_check;
    if (!listening_) until = std::min(until, listen_again_);
    int wait_ms = int(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1));
    int n = ::epoll_wait(epoll_.get(), events, 64, wait_ms);
    for (int i = 0; i < n; ++i) {
      uint64_t id = events[i].data.u64;
      if (id == kWake) {
        uint64_t count;
        (void)!::read(wake_.get(), &count, sizeof count);
      } else if (id == kListener) {
        accept_some();
      } else {
        event(id, events[i].events);
      }
    }
    std::vector<uint64_t> mail;
    bool stopping;
    {
      std::lock_guard lock(mail_mutex_);
      mail.swap(mail_);
      stopping = stop_;
    }
    for (uint64_t id : mail) {
      auto it = sessions_.find(id);
      if (it != sessions_.end()) resumed(std::shared_ptr<Session>(it->second));
    }
    if (stopping) break;
    now = Steady::now();
    if (!listening_ && now >= listen_again_) listen(true);
    if (now >= next_check) {
      close_unfinished(now);
      next_check = now + tick;
    }
  }
  listen(false);
  while (!sessions_.empty()) end(*sessions_.begin()->second);
}

void Loop::accept_some() {
  for (int i = 0; i < kAcceptBatch; ++i) {
    Fd fd(::accept4(st_.listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // Out of descriptors (or memory): the connections wait in the queue; the loop looks again
      // after a pause instead of being woken for them at once, and serves its connections.
      if (!st_.out_of_descriptors.exchange(true)) {
        st_.device.log().write(std::string("socket: cannot accept connections: ") + std::strerror(errno) +
                               "; waiting ones are accepted as descriptors free up");
      }
      listen(false);
      listen_again_ = Steady::now() + kListenPause;
      return;
    }
    if (st_.out_of_descriptors.exchange(false)) st_.device.log().write("socket: accepting connections again");
    auto peer = peer_credentials(fd.get());
    if (!peer || !peer_allowed(*peer, st_.uid)) {
      st_.device.log().write("socket: refused a connection of user " + (peer ? std::to_string(peer->uid) : std::string("unknown")) +
                             " (only user " + std::to_string(st_.uid) + " is served)");
      continue;
    }
    if (st_.stopping) continue;
    if (st_.open_sessions.load() >= st_.options.max_connections) {
      refuse_full(std::move(fd), *peer);
      continue;
    }
    if (uint64_t refused = st_.refused_full.exchange(0)) {
      st_.device.log().write("socket: serving new connections again (refused " + std::to_string(refused) + " while full)");
    }
    auto s = std::make_shared<Session>();
    s->id = st_.next_session++;
    s->loop = this;
    s->peer = *peer;
    s->fd = std::move(fd);
    s->watched = true;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u64 = s->id;
    if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, s->fd.get(), &ev) != 0) continue;
    ++st_.open_sessions;
    sessions_[s->id] = std::move(s);
  }
}

void Loop::refuse_full(Fd fd, const PeerCredentials& peer) {
  std::string why = std::to_string(st_.options.max_connections) + " connections are open, the most this device serves";
  if (st_.refused_full++ == 0) {
    st_.device.log().write("socket: refused a connection of process " + std::to_string(peer.pid) + ": " + why +
                           " (further refusals are counted until there is room)");
  }
  wire::Writer w(uint16_t(wire::Method::Hello), wire::Kind::Failure);
  w.text(why);
  std::vector<uint8_t> bytes = w.finish(0);
  (void)!::send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void Loop::event(uint64_t id, uint32_t events) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;  // ended earlier in this round
  std::shared_ptr<Session> s = it->second;
  if (events & EPOLLOUT) {
    bool drained;
    {
      std::lock_guard lock(s->out_mutex);
      drained = s->flush_locked();
      if (drained) s->rearm_locked();
    }
    if (drained && s->ending && !s->busy) {
      end(*s);
      return;
    }
    if (drained && !s->ending && !s->busy && !s->reading) {
      // The client read its reply: its next requests are taken now.
      {
        std::lock_guard lock(s->out_mutex);
        s->reading = true;
        s->rearm_locked();
      }
      take(s);
      return;
    }
  }
  const bool gone = events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR);
  if (s->busy) {
    if (!gone) return;
    // The peer went while the device serves its call: a wait of its owner ends now; the session
    // ends when the worker is done with it.
    s->hung_up = true;
    {
      std::lock_guard lock(s->out_mutex);
      if (s->watched) ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, s->fd.get(), nullptr);
      s->watched = false;
    }
    if (s->owner) st_.cancel(*s->owner);
    return;
  }
  if (events & EPOLLIN) {
    readable(s);
  } else if (gone) {
    end(*s);
  }
}

void Loop::readable(const std::shared_ptr<Session>& s) {
  if (s->ending) return;
  ssize_t n = ::recv(s->fd.get(), scratch_.data(), scratch_.size(), MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n <= 0) {
    end(*s);
    return;
  }
  if (st_.held_bytes.load() - s->held + (s->in.size() - s->in_start) + size_t(n) > st_.options.max_held_bytes) {
    refuse_input(st_, *s, wire::Frame{},
                 "unfinished frames of all connections would hold more than " +
                     std::to_string(st_.options.max_held_bytes >> 20) + " MiB");
    take(s);
    return;
  }
  if (s->in.size() == s->in_start) s->partial_since = Steady::now();
  s->in.insert(s->in.end(), scratch_.begin(), scratch_.begin() + n);
  take(s);
}

void Loop::take(const std::shared_ptr<Session>& s) {
  bool stalled = false;
  while (!s->busy && !s->ending && s->in.size() > s->in_start) {
    // A client that does not read its replies is not read either: it holds one reply at most.
    // A channel is always read: its notices are what lets the device go on.
    if (s->role != wire::Role::Channel) {
      std::lock_guard lock(s->out_mutex);
      if (!s->out.empty()) {
        stalled = true;
        break;
      }
    }
    std::span<const uint8_t> pending(s->in.data() + s->in_start, s->in.size() - s->in_start);
    wire::Decoded d = wire::decode_frame(pending);
    if (d.status == wire::Decoded::Status::NeedMore) break;
    if (d.status == wire::Decoded::Status::Malformed) {
      refuse_input(st_, *s, wire::Frame{}, d.error);
      break;
    }
    s->in_start += d.consumed;
    if (s->in.size() > s->in_start) s->partial_since = Steady::now();
    if (!take_frame(st_, s, std::move(d.frame))) continue;
    auto now = Steady::now();
    s->streak = now - s->last_quick <= kHotGap ? s->streak + 1 : 1;
    s->last_quick = now;
    if (s->streak >= kHotStreak && !s->ending && !st_.stopping && st_.hot_sessions.load() < kMaxHotSessions) {
      bool idle_output;
      {
        std::lock_guard lock(s->out_mutex);
        idle_output = s->out.empty() && !s->out_closed;
        if (idle_output) {
          ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, s->fd.get(), nullptr);
          s->watched = false;
        }
      }
      if (idle_output) {
        ++st_.hot_sessions;
        s->busy = s->hot = true;
        s->streak = 0;
        st_.workers.run([&st = st_, s] { serve_hot(st, s); });
        return;  // the session's input is the worker's now
      }
    }
  }
  // What stays pending counts towards what all connections hold (a shared count, touched only
  // when an unfinished frame grows or goes).
  size_t pending = s->in.size() - s->in_start;
  if (pending != s->held) {
    st_.held_bytes += pending - s->held;
    s->held = pending;
  }
  // Keep only what is still pending, and no large buffer for an idle connection.
  if (s->in_start == s->in.size()) {
    s->in.clear();
    if (s->in.capacity() > kChunk) s->in.shrink_to_fit();
    s->in_start = 0;
  } else if (s->in_start >= kChunk) {
    s->in.erase(s->in.begin(), s->in.begin() + std::ptrdiff_t(s->in_start));
    s->in_start = 0;
  }
  if (s->ending && !s->busy) {
    bool drained;
    {
      std::lock_guard lock(s->out_mutex);
      drained = s->out.empty() || s->out_closed;
      s->reading = false;
      s->rearm_locked();
    }
    if (drained) end(*s);
    return;
  }
  if (s->busy || stalled) {
    std::lock_guard lock(s->out_mutex);
    s->reading = false;
    s->rearm_locked();
  }
}

void Loop::resumed(const std::shared_ptr<Session>& s) {
  s->busy = false;
  if (s->hot) {
    s->hot = false;
    --st_.hot_sessions;
    if (s->peer_closed) {
      end(*s);
      return;
    }
    std::lock_guard lock(s->out_mutex);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | (s->out.empty() ? 0u : EPOLLOUT);
    ev.data.u64 = s->id;
    s->watched = ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, s->fd.get(), &ev) == 0;
  }
  if (s->hung_up) {
    end(*s);
    return;
  }
  if (s->failed) {
    s->ending = true;  // once the failure is written
  } else {
    std::lock_guard lock(s->out_mutex);
    s->reading = true;
    s->rearm_locked();
  }
  take(s);
}

void Loop::close_unfinished(Steady::time_point now) {
  const auto timeout = st_.options.frame_timeout;
  std::vector<std::shared_ptr<Session>> late;
  for (auto& [id, s] : sessions_) {
    if (!s->busy && !s->ending && s->in.size() > s->in_start && now - s->partial_since >= timeout) late.push_back(s);
  }
  for (auto& s : late) {
    size_t have = s->in.size() - s->in_start;
    std::string size;
    if (have >= wire::kLengthSize) {
      const uint8_t* p = s->in.data() + s->in_start;
      size = " of " + std::to_string(wire::kLengthSize + (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24));
    }
    refuse_input(st_, *s, wire::Frame{},
                 "a frame stayed unfinished for " + std::to_string(timeout.count()) + " ms (" + std::to_string(have) + size +
                     " bytes arrived)");
    take(s);
  }
}

void Loop::end(Session& s) {
  std::shared_ptr<Session> keep = sessions_[s.id];
  {
    std::lock_guard lock(s.out_mutex);
    if (s.watched) ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, s.fd.get(), nullptr);
    s.watched = false;
  }
  session_ended(st_, s);
  // What it held is given back before it closes: a peer that saw it close and goes on (on this
  // connection's room, or its share of unfinished frames) must find them free.
  st_.held_bytes -= s.held;
  s.held = 0;
  s.in.clear();
  s.in_start = 0;
  --st_.open_sessions;
  {
    // What the socket still takes is written before it closes (the reply to quit, at shutdown).
    std::lock_guard lock(s.out_mutex);
    s.flush_locked();
    s.out_closed = true;
    s.out.clear();
    s.fd.reset();
  }
  sessions_.erase(s.id);
}

}  // namespace ce::device::transport
