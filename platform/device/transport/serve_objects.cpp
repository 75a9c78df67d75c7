// Kernel object requests. Every reference a caller gains is written in its owner's ledger, and
// a caller can let go only of references it holds, so that the ledger can give back what a
// process that went still held. Waits are long calls: a process's wait takes part in the clock
// while it blocks, and it also ends when the waiting process goes.
#include "device/kernel/objects.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

constexpr size_t kMaxWait = 64;

void gained(Owner& o, ObjectId id) {
  std::lock_guard lock(o.mutex);
  ++o.refs[id];
}

// False when the owner holds no reference on id.
bool lose(Owner& o, ObjectId id) {
  std::lock_guard lock(o.mutex);
  auto it = o.refs.find(id);
  if (it == o.refs.end()) return false;
  if (--it->second == 0) o.refs.erase(it);
  return true;
}

ObjectId cancel_event_of(Context& c) {
  std::lock_guard lock(c.owner.mutex);
  if (!c.owner.cancel_event) {
    c.owner.cancel_event = c.device.objects().create_event("", true, c.owner.cancelled).id;
  }
  return c.owner.cancel_event;
}

WaitResult serve_wait(Context& c, std::vector<ObjectId> ids, bool wait_all, uint32_t timeout) {
  Objects& objects = c.device.objects();
  const size_t asked = ids.size();
  // A wait for any also waits for the owner's going; a wait for all cannot, and ends only by
  // its objects or its timeout.
  bool cancellable = !wait_all && asked > 0 && asked < kMaxWait && timeout != 0;
  const bool participant = c.owner.process && c.server.virtual_clock();
  Clock& clock = c.device.clock();
  if (participant) {
    clock.join();
    c.server.count_begun(c.owner);
  }
  // A caller that hangs up meanwhile cancels its owner (its loop sees it go).
  if (cancellable) ids.push_back(cancel_event_of(c));
  WaitResult r = objects.wait(ids, wait_all, timeout);
  if (participant) {
    // The answer counts as sent before this thread stops counting, so there is no moment in
    // which neither does.
    c.server.count_answer(c.owner);
    clock.leave();
  }
  if (cancellable && r.status == WaitResult::Status::Signalled && r.index == asked) return {};
  return r;
}

}  // namespace

bool serve_objects(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Objects& objects = c.device.objects();
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::EventCreate:
      return serve<M::EventCreate>(in, out, [&](const std::string& name, bool manual, bool initial) {
        CreatedEvent e = objects.create_event(name, manual, initial);
        gained(c.owner, e.id);
        return e;
      });
    case M::EventOpen:
      return serve<M::EventOpen>(in, out, [&](const std::string& name) {
        auto id = objects.open_event(name);
        if (id) gained(c.owner, *id);
        return id;
      });
    case M::EventSet:
      return serve<M::EventSet>(in, out, [&](ObjectId id) { return objects.set_event(id); });
    case M::EventReset:
      return serve<M::EventReset>(in, out, [&](ObjectId id) { return objects.reset_event(id); });
    case M::EventPulse:
      return serve<M::EventPulse>(in, out, [&](ObjectId id) { return objects.pulse_event(id); });
    case M::Wait:
      return serve<M::Wait>(in, out, [&](std::vector<ObjectId> ids, bool all, uint32_t timeout) {
        if (ids.size() > kMaxWait) throw wire::ProtocolError("wait for " + std::to_string(ids.size()) + " objects (at most 64)");
        return serve_wait(c, std::move(ids), all, timeout);
      });
    case M::AddRef:
      return serve<M::AddRef>(in, out, [&](ObjectId id) {
        bool ok = objects.add_ref(id);
        if (ok) gained(c.owner, id);
        return ok;
      });
    case M::Release:
      return serve<M::Release>(in, out, [&](ObjectId id) { return lose(c.owner, id) && objects.release(id); });
    case M::Events:
      return serve<M::Events>(in, out, [&] { return objects.events(); });
    case M::ProcessCreate:
      return serve<M::ProcessCreate>(in, out, [&](uint32_t pid, const std::string& image) {
        ObjectId id = objects.create_process(pid, image);
        gained(c.owner, id);
        return id;
      });
    case M::ProcessEnd:
      return serve<M::ProcessEnd>(in, out, [&](ObjectId id, uint32_t code) { return objects.end_process(id, code); });
    case M::ProcessGet:
      return serve<M::ProcessGet>(in, out, [&](ObjectId id) { return objects.process(id); });
    case M::Processes:
      return serve<M::Processes>(in, out, [&] { return objects.processes(); });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
