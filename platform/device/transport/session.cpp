// The frames of one connection: the hello, then requests and notices until the peer goes or
// breaks the protocol. Quick requests are answered on the loop's thread; one that may block is
// served on a worker, and the loop reads nothing more of that connection until it is done.
#include <sys/socket.h>

#include <chrono>

#include "device/kernel/log.h"
#include "device/transport/loop.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

using State = Server::State;

// Quick requests only look at or change the device's state under its own short locks. Any other
// (waits, sends and pushes that wait for an answer, clock advances, launches, the screen, the
// hive on disk) may take long or wait for other clients, and is served on a worker.
bool quick(uint16_t m) { return wire::serving_of(m) == wire::Serving::Quick; }

bool dispatch(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  return serve_registry(c, m, in, out) || serve_objects(c, m, in, out) || serve_station(c, m, in, out) ||
         serve_drivers(c, m, in, out) || serve_launcher(c, m, in, out) || serve_files(c, m, in, out) || serve_control(c, m, in, out) ||
         serve_surfaces(c, m, in, out) || serve_clipboard(c, m, in, out);
}

// The notices a process sends on its channel: clock reports and answers to pushes.
void take_notice(State& st, Owner& o, const wire::Frame& f) {
  wire::Reader in(f, std::string("notice ") + (wire::method_name(f.method) ? wire::method_name(f.method) : "?"));
  switch (wire::Method(f.method)) {
    case wire::Method::ClockReport: {
      auto [idle, deadline, handed, started] = wire::read_args<wire::Method::ClockReport>(in);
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
      auto [token, ok, result, nodes] = wire::read_args<wire::Method::PushAnswer>(in);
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

// The first frame of a connection says who it is.
void greet(State& st, const std::shared_ptr<Session>& session, const wire::Frame& f) {
  Session& s = *session;
  if (f.kind != wire::Kind::Request || f.method != uint16_t(wire::Method::Hello)) {
    throw wire::ProtocolError("the first request must be hello");
  }
  wire::Reader in(f, "request hello");
  // The pid said is ignored: the peer's credentials are what counts.
  auto [version, role, said_pid, token, name, boot] = wire::read_args<wire::Method::Hello>(in);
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
    // The channel opens for pushes only once the hello's reply is queued (below): a push
    // written before it would reach the process where it reads its reply.
    if (new_process) owner->channel = session;
  }
  s.owner = owner;
  s.greeted = true;
  if (new_process) {
    if (st.virtual_clock()) st.start_proxy(*owner);
    st.holds_cv.notify_all();  // a start hold of this pid may let go now
  }

  wire::Writer w(f.method, wire::Kind::Reply);
  uint64_t now = st.device.clock().now_ms();
  auto steady = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch()).count());
  wire::put_results<wire::Method::Hello>(w, std::tuple{wire::kProtocolVersion, owner->token, st.virtual_clock(), steady - now * 1000000});
  if (!s.send(w.finish(f.id))) s.ending = true;
  if (new_process) {
    std::lock_guard o(owner->mutex);
    owner->channel_open = !s.ending;
  }
}

}  // namespace

// A request: the reply, or a failure that ends the connection.
void answer(State& st, Session& s, const wire::Frame& f) {
  const char* name = wire::method_name(f.method);
  try {
    wire::Reader in(f, std::string("request ") + name);
    wire::Writer out(f.method, wire::Kind::Reply);
    Context c{st, s, *s.owner, st.device};
    if (!dispatch(c, wire::Method(f.method), in, out)) throw wire::ProtocolError(std::string("method ") + name + " is not served");
    in.end();
    if (!s.send(out.finish(f.id))) s.failed = true;
  } catch (const wire::ProtocolError& e) {
    say_failure(st, s, f, e.what());
    s.failed = true;
  }
}

void say_failure(State& st, Session& s, const wire::Frame& about, const std::string& why) {
  st.device.log().write("socket: " + std::string(s.greeted ? "closed" : "refused") + " a connection of process " +
                        std::to_string(s.peer.pid) + ": " + why);
  wire::Writer w(about.method, wire::Kind::Failure);
  w.text(why);
  s.send(w.finish(about.id));
}

void refuse_input(State& st, Session& s, const wire::Frame& about, const std::string& why) {
  say_failure(st, s, about, why);
  s.ending = true;
}

bool quick_request(const Session& s, const wire::Frame& f) {
  return s.greeted && f.kind == wire::Kind::Request && f.method != uint16_t(wire::Method::Hello) &&
         quick(f.method);
}

bool take_frame(State& st, const std::shared_ptr<Session>& session, wire::Frame f) {
  Session& s = *session;
  if (quick_request(s, f)) {
    answer(st, s, f);
    if (s.failed) s.ending = true;
    return true;
  }
  try {
    if (!s.greeted) {
      greet(st, session, f);
      return false;
    }
    if (f.kind == wire::Kind::Notice && s.role == wire::Role::Channel) {
      take_notice(st, *s.owner, f);
      return false;
    }
    if (f.kind != wire::Kind::Request) throw wire::ProtocolError("a frame of kind " + std::to_string(int(f.kind)) + " is not a request");
    const char* name = wire::method_name(f.method);
    if (!name || f.method == uint16_t(wire::Method::Hello)) {
      throw wire::ProtocolError("method " + std::to_string(f.method) + " is not one that can be asked");
    }
  } catch (const wire::ProtocolError& e) {
    refuse_input(st, s, f, e.what());
    return false;
  }
  s.busy = true;
  st.workers.run([&st, session, f = std::move(f)] {
    answer(st, *session, f);
    session->loop->resume(session->id);
  });
  return false;
}

void session_ended(State& st, Session& s) {
  if (!s.greeted || !s.owner) return;
  Owner& owner = *s.owner;
  bool last;
  {
    std::lock_guard lock(owner.mutex);
    if (s.role == wire::Role::Channel) {
      // The process went: it holds up the clock no longer, whatever it last reported.
      owner.channel_open = false;
      owner.channel.reset();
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

}  // namespace ce::device::transport
