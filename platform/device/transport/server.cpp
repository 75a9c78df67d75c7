// Accepting connections and running their sessions: the hello, then requests and notices until
// the peer goes or breaks the protocol.
#include "device/transport/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <stdexcept>

#include <windows.h>

#include "device/drivers/drivers.h"
#include "device/kernel/log.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

using State = Server::State;

void send_failure(Session& s, const wire::Frame& about, const std::string& why) {
  wire::Writer w(about.method, wire::Kind::Failure);
  w.text(why);
  write_all(s.fd.get(), w.finish(about.id));
}

bool dispatch(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  return serve_registry(c, m, in, out) || serve_objects(c, m, in, out) || serve_station(c, m, in, out) ||
         serve_drivers(c, m, in, out) || serve_launcher(c, m, in, out) || serve_control(c, m, in, out) ||
         serve_surfaces(c, m, in, out);
}

// The notices a process sends on its channel: clock reports and answers to pushes.
void take_notice(State& st, Owner& o, const wire::Frame& f) {
  wire::Reader in(f, std::string("notice ") + (wire::method_name(f.method) ? wire::method_name(f.method) : "?"));
  switch (wire::Method(f.method)) {
    case wire::Method::ClockReport: {
      bool idle = in.boolean("idle");
      uint64_t deadline = in.u64("deadline");
      uint64_t handed = in.u64("handed");
      uint64_t started = in.u64("started");
      in.end();
      std::lock_guard lock(o.mutex);
      if (handed > o.sent) throw wire::ProtocolError("clock report: handed over " + std::to_string(handed) + " of " + std::to_string(o.sent) + " sent");
      o.reported_idle = idle;
      o.deadline = deadline;
      o.handed = handed;
      o.started = started;
      ++o.version;
      if (st.virtual_clock()) st.device.clock().notify(o.proxy_cv);
      break;
    }
    case wire::Method::PushAnswer: {
      uint64_t token = in.u64("token");
      bool ok = in.boolean("ok");
      int64_t result = in.i64("result");
      std::vector<WindowNode> nodes = wire::get_list<WindowNode>(in);
      in.end();
      std::lock_guard lock(o.mutex);
      auto it = o.pending.find(token);
      if (it == o.pending.end()) break;  // asked too long ago
      it->second->done = true;
      it->second->ok = ok;
      it->second->result = result;
      it->second->nodes = std::move(nodes);
      o.pending.erase(it);
      o.answer_cv.notify_all();
      break;
    }
    default:
      throw wire::ProtocolError(std::string("notice of method ") + std::to_string(f.method) + " is not one a process sends");
  }
}

}  // namespace

std::shared_ptr<Owner> State::owner_of_pid(pid_t pid) {
  std::lock_guard lock(mutex);
  for (auto& [token, o] : owners)
    if (o->process && o->pid == pid) return o;
  return nullptr;
}

std::shared_ptr<Owner> State::owner_of_window(uint64_t hwnd) {
  // A top-level window is in the station; any other carries its process's tag.
  if (auto w = station().window(hwnd)) return owner_of_pid(pid_t(w->process_id));
  uint32_t tag = uint32_t((hwnd >> 24) & 0x7F);
  if (!hwnd || (hwnd >> 31) != 0 || tag == 0) return nullptr;
  std::lock_guard lock(mutex);
  for (auto& [token, o] : owners)
    if (o->process && o->tag == tag) return o;
  return nullptr;
}

std::vector<std::shared_ptr<Owner>> State::processes() {
  std::lock_guard lock(mutex);
  std::vector<std::shared_ptr<Owner>> out;
  for (auto& [token, o] : owners)
    if (o->process) out.push_back(o);
  return out;
}

// The first frame of a connection says who it is.
static bool greet(State& st, Session& s, FrameReader& reader) {
  wire::Frame f;
  std::string error;
  switch (reader.next(f, error)) {
    case FrameReader::Result::Frame: break;
    case FrameReader::Result::Closed: return false;
    case FrameReader::Result::Malformed:
      st.device.log().write("socket: refused a connection of process " + std::to_string(s.peer.pid) + ": " + error);
      send_failure(s, f, error);
      return false;
  }
  try {
    if (f.kind != wire::Kind::Request || f.method != uint16_t(wire::Method::Hello)) {
      throw wire::ProtocolError("the first request must be hello");
    }
    wire::Reader in(f, "request hello");
    uint32_t version = in.u32("version");
    uint32_t role = in.u32("role");
    in.u64("pid");  // the peer's credentials are what counts
    uint64_t token = in.u64("owner");
    std::string name = in.text("name");
    uint64_t boot = in.u64("boot");
    in.end();
    if (version != wire::kProtocolVersion) throw wire::ProtocolError("protocol version " + std::to_string(version) + " is not " + std::to_string(wire::kProtocolVersion));
    if (role > uint32_t(wire::Role::Controller)) throw wire::ProtocolError("role " + std::to_string(role) + " is unknown");
    s.role = wire::Role(role);
    if (boot && st.options.boot_id && boot != st.options.boot_id) {
      throw wire::ProtocolError("it was started by an earlier boot of this device (boot " + std::to_string(boot) +
                                ", this is boot " + std::to_string(st.options.boot_id) + ")");
    }

    std::shared_ptr<Owner> owner;
    bool new_process = false;
    {
      std::lock_guard lock(st.mutex);
      if (s.role == wire::Role::Thread) {
        auto it = st.owners.find(token);
        if (it == st.owners.end() || it->second->pid != s.peer.pid) {
          throw wire::ProtocolError("owner " + std::to_string(token) + " is not one of this process");
        }
        owner = it->second;
      } else {
        owner = std::make_shared<Owner>();
        owner->token = st.next_token++;
        owner->pid = s.peer.pid;
        owner->name = name;
        owner->process = s.role == wire::Role::Channel;
        st.owners[owner->token] = owner;
        new_process = owner->process;
      }
      std::lock_guard o(owner->mutex);
      ++owner->sessions;
      if (new_process) {
        owner->channel_fd = s.fd.get();
        owner->channel_open = true;
      }
    }
    s.owner = owner;
    if (new_process) {
      owner->writer = std::thread([&st, owner] { st.run_writer(*owner); });
      if (st.virtual_clock()) st.start_proxy(*owner);
      st.holds_cv.notify_all();  // a start hold of this pid may let go now
    }

    wire::Writer w(f.method, wire::Kind::Reply);
    uint64_t now = st.device.clock().now_ms();
    auto steady = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch()).count());
    w.u64(wire::kProtocolVersion).u64(owner->token).boolean(st.virtual_clock()).u64(steady - now * 1000000);
    return write_all(s.fd.get(), w.finish(f.id));
  } catch (const wire::ProtocolError& e) {
    st.device.log().write("socket: refused a connection of process " + std::to_string(s.peer.pid) + ": " + e.what());
    send_failure(s, f, e.what());
    return false;
  }
}

static void run_session(State& st, Session& s) {
  FrameReader reader(s.fd.get());
  if (greet(st, s, reader)) {
    Owner& owner = *s.owner;
    for (;;) {
      wire::Frame f;
      std::string error;
      FrameReader::Result r = reader.next(f, error);
      if (r == FrameReader::Result::Closed) break;
      if (r == FrameReader::Result::Malformed) {
        st.device.log().write("socket: closed a connection of process " + std::to_string(s.peer.pid) + ": " + error);
        send_failure(s, f, error);
        break;
      }
      const char* name = wire::method_name(f.method);
      try {
        if (f.kind == wire::Kind::Notice && s.role == wire::Role::Channel) {
          take_notice(st, owner, f);
          continue;
        }
        if (f.kind != wire::Kind::Request) throw wire::ProtocolError("a frame of kind " + std::to_string(int(f.kind)) + " is not a request");
        if (!name || f.method == uint16_t(wire::Method::Hello)) {
          throw wire::ProtocolError("method " + std::to_string(f.method) + " is not one that can be asked");
        }
        wire::Reader in(f, std::string("request ") + name);
        wire::Writer out(f.method, wire::Kind::Reply);
        Context c{st, s, owner, st.device};
        if (!dispatch(c, wire::Method(f.method), in, out)) throw wire::ProtocolError(std::string("method ") + name + " is not served");
        in.end();
        if (!write_all(s.fd.get(), out.finish(f.id))) break;
      } catch (const wire::ProtocolError& e) {
        st.device.log().write("socket: closed a connection of process " + std::to_string(s.peer.pid) + ": " + e.what());
        send_failure(s, f, e.what());
        break;
      }
    }
    bool last;
    {
      std::lock_guard lock(owner.mutex);
      if (s.role == wire::Role::Channel) {
        // The process went: it holds up the clock no longer, whatever it last reported.
        owner.channel_open = false;
        owner.out_cv.notify_all();
        owner.reported_idle = true;
        owner.deadline = Clock::kNoDeadline;
        owner.handed = owner.sent;
        owner.started = owner.begun;
        ++owner.version;
        if (st.virtual_clock()) st.device.clock().notify(owner.proxy_cv);
      }
      last = --owner.sessions == 0;
    }
    // The channel going means the process went: its waits end now, whatever they wait for.
    if (s.role == wire::Role::Channel) st.cancel(owner);
    if (last) st.tear_down(owner);
  }
  ::shutdown(s.fd.get(), SHUT_RDWR);
  s.finished = true;
}

Server::Server(Device& device, ServerOptions options) : state_(std::make_unique<State>(device, std::move(options))) {
  State& st = *state_;
  st.uid = ::geteuid();
  st.listener = listen_at(st.options.socket_path);
  if (::pipe2(st.wake, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  st.acceptor = std::thread([&st] {
    for (;;) {
      pollfd fds[2] = {{st.listener.get(), POLLIN, 0}, {st.wake[0], POLLIN, 0}};
      if (::poll(fds, 2, 1000) < 0 && errno != EINTR) break;
      if (st.stopping) break;
      // Sessions and holds that ended are joined here, now and then.
      {
        std::lock_guard lock(st.mutex);
        for (auto it = st.sessions.begin(); it != st.sessions.end();) {
          if ((*it)->finished) {
            (*it)->thread.join();
            it = st.sessions.erase(it);
          } else {
            ++it;
          }
        }
        for (auto it = st.holds.begin(); it != st.holds.end();) {
          if ((*it)->finished) {
            (*it)->thread.join();
            it = st.holds.erase(it);
          } else {
            ++it;
          }
        }
      }
      if (!(fds[0].revents & POLLIN)) continue;
      Fd fd(::accept4(st.listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (!fd) continue;
      auto peer = peer_credentials(fd.get());
      if (!peer || !peer_allowed(*peer, st.uid)) {
        st.device.log().write("socket: refused a connection of user " + (peer ? std::to_string(peer->uid) : std::string("unknown")) +
                              " (only user " + std::to_string(st.uid) + " is served)");
        continue;
      }
      auto s = std::make_unique<Session>();
      s->fd = std::move(fd);
      s->peer = *peer;
      Session* raw = s.get();
      std::lock_guard lock(st.mutex);
      st.sessions.push_back(std::move(s));
      raw->thread = std::thread([&st, raw] { run_session(st, *raw); });
    }
  });
  // A turn of the rotation hardware (the control command's, the emulator panel's) reaches
  // every process.
  st.device.drivers().set_rotation_listener([&st] { st.announce_setting(SETTINGCHANGE_RESET, nullptr); });
}

Server::~Server() {
  State& st = *state_;
  st.device.drivers().set_rotation_listener({});
  st.stopping = true;
  (void)!::write(st.wake[1], "x", 1);
  st.acceptor.join();
  std::vector<std::shared_ptr<Owner>> owners;
  {
    // Reading ends first, so that a reply being written (the one to quit, with the result of
    // the final save) still reaches its client; what has not ended soon after is cut off.
    std::lock_guard lock(st.mutex);
    for (auto& s : st.sessions) ::shutdown(s->fd.get(), SHUT_RD);
    for (auto& [token, o] : st.owners) owners.push_back(o);
  }
  for (auto& o : owners) st.cancel(*o);
  st.holds_cv.notify_all();
  auto cut_off = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (bool all_ended = false; !all_ended;) {
    {
      std::lock_guard lock(st.mutex);
      all_ended = true;
      for (auto& s : st.sessions) all_ended = all_ended && s->finished;
      if (!all_ended && std::chrono::steady_clock::now() >= cut_off) {
        for (auto& s : st.sessions) ::shutdown(s->fd.get(), SHUT_RDWR);
        break;
      }
    }
    if (!all_ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::list<std::unique_ptr<Session>> sessions;
  std::list<std::unique_ptr<StartHold>> holds;
  {
    std::lock_guard lock(st.mutex);
    sessions.swap(st.sessions);
    holds.swap(st.holds);
  }
  for (auto& s : sessions) s->thread.join();
  for (auto& h : holds) h->thread.join();
  for (ObjectId id : st.history) st.device.objects().release(id);
  ::close(st.wake[0]);
  ::close(st.wake[1]);
  ::unlink(st.options.socket_path.c_str());
}

const std::string& Server::socket_path() const { return state_->options.socket_path; }

}  // namespace ce::device::transport
