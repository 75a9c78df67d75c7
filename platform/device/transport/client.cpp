/*
 * Carries one process's requests to the device over pooled sockets and, where there is a channel,
 * acts on what the device pushes. call() borrows a connection, exchange() writes one request and
 * reads its one reply, and the connection returns to the pool only after a good reply. On the
 * channel, read_channel() fills queue_ and deliver() empties it in order, running the registered
 * hooks and answering through notice(). start_channel() stores the clock and link, so it comes
 * before any blocking call the clock should know of.
 */
#include "device/transport/client.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "device/kernel/clock.h"
#include "device/transport/call.h"
#include "device/station/process_hooks.h"

namespace ce::device::transport {
namespace {

std::string program_name() {
  return program_invocation_short_name ? program_invocation_short_name : "";
}

// The boot of the device this process was started by (CE_DEVICE_BOOT); 0 when started by hand.
uint64_t boot_of_environment() {
  const char* v = std::getenv("CE_DEVICE_BOOT");
  return v && *v ? std::strtoull(v, nullptr, 10) : 0;
}

// %g drops trailing zeros: 1500 ms reads "1.5 s" and 2000 ms reads "2 s".
std::string seconds_text(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", double(ms) / 1000);
  return text;
}

std::string failure_text(const wire::Frame& f) {
  if (!f.fields.empty() && f.fields[0].tag == wire::Tag::Text) return f.fields[0].data;
  return "the device refused the request";
}

}  // namespace

Client::Client(std::string socket_path, wire::Role role, bool exit_on_loss, std::chrono::milliseconds answer_timeout)
    : path_(std::move(socket_path)), role_(role), exit_on_loss_(exit_on_loss), answer_timeout_ms_(answer_timeout.count()) {
  try {
    auto first = open(role, 0, &hello_);
    // The channel stays out of the pool, because a push arriving on it would be taken for a reply.
    // A channel process therefore opens its first request connection on its first call.
    if (role == wire::Role::Channel) channel_ = std::move(first);
    else give_back(std::move(first));
  } catch (const TransportError& e) {
    if (exit_on_loss_) {
      // Never reached: say so rather than that it was lost.
      std::fprintf(stderr, "device: cannot reach the served device at %s: %s\n", path_.c_str(), e.what());
      std::fflush(stderr);
      std::_Exit(70);
    }
    throw;
  }
}

Client::~Client() { stop_channel(); }

// The flags are set before the shutdown, so that the reader, when its read ends, finds stopping_
// set and returns instead of calling lost(). Must not run on the reader or delivery thread, since
// it joins both.
void Client::stop_channel() {
  closing_ = true;
  {
    std::lock_guard lock(queue_mutex_);
    stopping_ = true;
  }
  queue_cv_.notify_all();
  // Shut down rather than closed: the blocked read ends, while the descriptor stays valid until
  // the reader is joined.
  if (channel_) ::shutdown(channel_->fd.get(), SHUT_RDWR);
  if (reader_.joinable()) reader_.join();
  if (delivery_.joinable()) delivery_.join();
}

// The first connection passes owner 0 and stores the answer in hello_; later ones pass
// hello_.owner, which ties them to the same process on the device, and no info.
std::unique_ptr<Client::Connection> Client::open(wire::Role role, uint64_t owner, HelloInfo* info) {
  std::string error;
  Fd fd = connect_to(path_, error);
  if (!fd) throw TransportError(error);
  auto c = std::make_unique<Connection>(std::move(fd));
  auto hello = wire::message<wire::Method::Hello>(wire::Kind::Request, wire::kProtocolVersion, uint32_t(role),
                                                  uint64_t(::getpid()), owner, program_name(), boot_of_environment());
  wire::Frame reply = exchange(*c, hello);
  HelloInfo h;
  try {
    std::tie(h.version, h.owner, h.virtual_clock, h.boot_steady_ns) = wire::read_results<wire::Method::Hello>(reply);
  } catch (const wire::ProtocolError& e) {
    throw TransportError(e.what());
  }
  if (info) *info = h;
  return c;
}

// Takes the connection returned last. With none idle it opens another after releasing pool_mutex_,
// so that a slow connect does not hold up threads that only need the pool.
std::unique_ptr<Client::Connection> Client::acquire() {
  {
    std::lock_guard lock(pool_mutex_);
    if (!pool_.empty()) {
      auto c = std::move(pool_.back());
      pool_.pop_back();
      return c;
    }
  }
  return open(wire::Role::Thread, hello_.owner, nullptr);
}

void Client::give_back(std::unique_ptr<Connection> c) {
  std::lock_guard lock(pool_mutex_);
  pool_.push_back(std::move(c));
}

wire::Frame Client::exchange(Connection& c, wire::Writer& request) {
  uint32_t id;
  {
    std::lock_guard lock(id_mutex_);
    id = next_id_++;
    // Id 0 is left to notices, which finish with 0: after 4294967295 the counter wraps to 0 and
    // moves on to 1.
    if (next_id_ == 0) next_id_ = 1;
  }
  const uint16_t method = request.method();
  std::vector<uint8_t> bytes = request.finish(id);
  wire::Frame reply;
  std::string error;
  if (!write_all(c.fd.get(), bytes)) {
    // A device that refused the connection said why before it closed it.
    if (c.reader.next(reply, error) == FrameReader::Result::Frame && reply.kind == wire::Kind::Failure) {
      throw TransportError(failure_text(reply));
    }
    throw TransportError("the device at " + path_ + " closed the connection");
  }
  // A call that may block for long waits as long as it takes; any other one as long as allowed.
  const auto serving = wire::serving_of(method);
  const bool long_call = serving == wire::Serving::Blocking || serving == wire::Serving::Wait;
  const int64_t timeout = long_call ? 0 : answer_timeout_ms_.load();
  // A timeout of 0 becomes -1, which sets no limit; one beyond 2147483647 ms is cut to that.
  switch (c.reader.next(reply, error, timeout > 0 ? int(std::min<int64_t>(timeout, INT32_MAX)) : -1)) {
    case FrameReader::Result::Frame: break;
    case FrameReader::Result::Closed: throw TransportError("the device at " + path_ + " closed the connection");
    case FrameReader::Result::Malformed: throw TransportError("malformed answer from the device: " + error);
    case FrameReader::Result::TimedOut:
      throw TransportError("the device at " + path_ + " did not answer within " + seconds_text(timeout));
  }
  if (reply.kind == wire::Kind::Failure) {
    if (method == uint16_t(wire::Method::Hello)) throw TransportError(failure_text(reply));
    throw RequestRefused(failure_text(reply));
  }
  // A connection carries one request at a time, so the next frame has to match this one. After a
  // throw the caller drops the connection, and a late reply cannot be read as the answer to
  // another request.
  if (reply.kind != wire::Kind::Reply || reply.id != id || reply.method != method) {
    throw TransportError("the device answered out of turn");
  }
  return reply;
}

void Client::lost(const std::string& why) {
  std::fprintf(stderr, "device: lost the served device at %s: %s\n", path_.c_str(), why.c_str());
  std::fflush(stderr);
  // _Exit runs no destructors or exit handlers, so the process ends at once from whichever thread
  // noticed the loss.
  std::_Exit(70);
}

// When exchange() throws, c is destroyed instead of given back. RequestRefused is a TransportError
// as well, so with exit_on_loss_ a refusal ends the process too.
wire::Frame Client::call(wire::Writer& request) {
  std::unique_ptr<Connection> c;
  try {
    c = acquire();
    wire::Frame reply = exchange(*c, request);
    give_back(std::move(c));
    return reply;
  } catch (const TransportError& e) {
    if (exit_on_loss_) lost(e.what());
    throw;
  }
}

wire::Frame Client::call_blocking(wire::Writer& request) {
  // False without a link, which is what lets the last step use link_ unchecked.
  const bool counted = wire::counts_for_clock(request.method()) && link_;
  if (link_) link_->blocking_begins(counted);
  wire::Frame reply;
  try {
    reply = call(request);
  } catch (...) {
    if (link_) link_->blocking_ends();
    throw;
  }
  if (link_) link_->blocking_ends();
  if (counted) link_->handed_over();
  return reply;
}

// Does nothing without a channel. The lock keeps the bytes of two frames from mixing when the
// delivery thread answers while another thread sends a notice.
void Client::notice(wire::Writer& message) {
  if (!channel_) return;
  std::vector<uint8_t> bytes = message.finish(0);
  std::lock_guard lock(channel_write_);
  if (!write_all(channel_->fd.get(), bytes) && exit_on_loss_ && !closing_) lost("the channel closed");
}

void Client::start_channel(Clock& clock, ClockLink* link) {
  // Set before the threads start, as they read both without a lock, and set even without a
  // channel, so that call_blocking() still reports to the link.
  clock_ = &clock;
  link_ = link;
  if (!channel_) return;
  // The delivery thread takes part in the clock before any push can arrive: a push handed over
  // while no thread of the process counted would let the clock take the process for idle.
  delivery_ = std::thread([this] { deliver(); });
  {
    std::unique_lock lock(queue_mutex_);
    queue_cv_.wait(lock, [&] { return delivery_joined_; });
  }
  reader_ = std::thread([this] { read_channel(); });
}

void Client::read_channel() {
  for (;;) {
    wire::Frame f;
    std::string error;
    FrameReader::Result r = channel_->reader.next(f, error);
    if (r != FrameReader::Result::Frame || f.kind != wire::Kind::Push) {
      {
        std::lock_guard lock(queue_mutex_);
        if (stopping_) return;
      }
      // lost() does not return, so the first line that matches gives the reason. Without
      // exit_on_loss_ just the reader ends, and the delivery thread waits on until stop_channel().
      if (exit_on_loss_) {
        if (r == FrameReader::Result::Malformed) lost("malformed push: " + error);
        if (r == FrameReader::Result::Frame) lost(f.kind == wire::Kind::Failure ? failure_text(f) : "an answer out of turn on the channel");
        lost("the channel closed");
      }
      return;
    }
    {
      std::lock_guard lock(queue_mutex_);
      queue_.push_back(std::move(f));
    }
    // The delivery thread is busy from here on, so the push counts as handed over at once.
    clock_->notify(queue_cv_);
    if (link_) link_->handed_over();
  }
}

void Client::answer(wire::Writer& w) { notice(w); }

void Client::deliver() {
  clock_->join();
  std::unique_lock lock(queue_mutex_);
  delivery_joined_ = true;
  queue_cv_.notify_all();
  for (;;) {
    clock_->wait_until(lock, queue_cv_, Clock::kNoDeadline, [&] { return stopping_ || !queue_.empty(); });
    // Stopping goes before the queue: pushes still waiting in it are not delivered.
    if (stopping_) break;
    wire::Frame f = std::move(queue_.front());
    queue_.pop_front();
    // Hooks run unlocked, so the reader can queue further pushes during a slow one; deliveries
    // still happen one at a time, in order of arrival.
    lock.unlock();
    // Held for the whole delivery: hooks replaced meanwhile stay alive until it is done.
    const std::shared_ptr<const ProcessHooks> registered = process_hooks();
    const ProcessHooks& hooks = *registered;
    try {
      wire::Reader r(f, std::string("push ") + (wire::method_name(f.method) ? wire::method_name(f.method) : "?"));
      using M = wire::Method;
      switch (M(f.method)) {
        case M::PushTick: {
          auto [now] = wire::read_args<M::PushTick>(r);
          if (link_) link_->tick(now);
          break;
        }
        case M::PushPost: {
          auto [h, m, wp, lp] = wire::read_args<M::PushPost>(r);
          if (hooks.post) hooks.post(h, m, wp, lp);
          break;
        }
        case M::PushSend: {
          auto [token, h, m, wp, lp] = wire::read_args<M::PushSend>(r);
          // Without a hook or a result the answer still goes out, carrying false and 0. Its node
          // list is empty because send, tree and idle share the fields of PushAnswer.
          std::optional<int64_t> result = hooks.send ? hooks.send(h, m, wp, lp) : std::nullopt;
          auto a = wire::message<M::PushAnswer>(wire::Kind::Notice, token, result.has_value(), result.value_or(0),
                                                std::vector<WindowNode>{});
          answer(a);
          break;
        }
        case M::PushBroadcast: {
          auto [m, wp, lp] = wire::read_args<M::PushBroadcast>(r);
          if (hooks.broadcast) hooks.broadcast(m, wp, lp);
          break;
        }
        case M::PushForeground: {
          auto [h] = wire::read_args<M::PushForeground>(r);
          if (hooks.foreground) hooks.foreground(h);
          break;
        }
        case M::PushBackground: {
          auto [to] = wire::read_args<M::PushBackground>(r);
          if (hooks.background) hooks.background(to);
          break;
        }
        case M::PushInput: {
          auto [e] = wire::read_args<M::PushInput>(r);
          if (hooks.input) hooks.input(e);
          break;
        }
        case M::PushTree: {
          auto [token, with_states] = wire::read_args<M::PushTree>(r);
          std::vector<WindowNode> nodes;
          if (hooks.tree) nodes = hooks.tree(with_states);
          uint32_t self = uint32_t(::getpid());
          for (WindowNode& n : nodes) n.pid = self;
          auto a = wire::message<M::PushAnswer>(wire::Kind::Notice, token, bool(hooks.tree), int64_t(0), nodes);
          answer(a);
          break;
        }
        case M::PushIdle: {
          auto [token] = wire::read_args<M::PushIdle>(r);
          const bool idle = hooks.idle && hooks.idle();
          // The flag tells whether there is a hook, the number what it said: a busy process with a
          // hook sends true and 0, one without a hook false and 0.
          auto a = wire::message<M::PushAnswer>(wire::Kind::Notice, token, bool(hooks.idle), int64_t(idle),
                                                std::vector<WindowNode>{});
          answer(a);
          break;
        }
        default:
          break;
      }
    } catch (const wire::ProtocolError& e) {
      // Each case reads its fields before it calls a hook, so no hook sees part of a malformed
      // push, and the loop goes on with the next one.
      std::fprintf(stderr, "device: ignoring a push: %s\n", e.what());
    }
    lock.lock();
  }
  lock.unlock();
  clock_->leave();
}

}  // namespace ce::device::transport
