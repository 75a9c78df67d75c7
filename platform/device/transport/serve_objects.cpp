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
  switch (m) {
    case M::EventCreate: {
      std::string name = in.text("name");
      bool manual = in.boolean("manual_reset");
      bool initial = in.boolean("initially_set");
      CreatedEvent e = objects.create_event(name, manual, initial);
      gained(c.owner, e.id);
      out.u64(e.id).boolean(e.existed);
      return true;
    }
    case M::EventOpen: {
      auto id = objects.open_event(in.text("name"));
      if (id) gained(c.owner, *id);
      out.boolean(id.has_value()).u64(id.value_or(0));
      return true;
    }
    case M::EventSet:
      out.boolean(objects.set_event(in.u64("id")));
      return true;
    case M::EventReset:
      out.boolean(objects.reset_event(in.u64("id")));
      return true;
    case M::EventPulse:
      out.boolean(objects.pulse_event(in.u64("id")));
      return true;
    case M::Wait: {
      uint64_t n = in.u64("count");
      if (n > kMaxWait) throw wire::ProtocolError("wait for " + std::to_string(n) + " objects (at most 64)");
      std::vector<ObjectId> ids;
      for (uint64_t i = 0; i < n; ++i) ids.push_back(in.u64("id"));
      bool all = in.boolean("wait_all");
      uint32_t timeout = in.u32("timeout");
      in.end();
      WaitResult r = serve_wait(c, std::move(ids), all, timeout);
      out.u64(r.status == WaitResult::Status::Signalled ? 0 : r.status == WaitResult::Status::Timeout ? 1 : 2).u64(r.index);
      return true;
    }
    case M::AddRef: {
      ObjectId id = in.u64("id");
      bool ok = objects.add_ref(id);
      if (ok) gained(c.owner, id);
      out.boolean(ok);
      return true;
    }
    case M::Release: {
      ObjectId id = in.u64("id");
      out.boolean(lose(c.owner, id) && objects.release(id));
      return true;
    }
    case M::Events:
      wire::put_list(out, objects.events());
      return true;
    case M::ProcessCreate: {
      uint32_t pid = in.u32("pid");
      ObjectId id = objects.create_process(pid, in.text("image"));
      gained(c.owner, id);
      out.u64(id);
      return true;
    }
    case M::ProcessEnd: {
      ObjectId id = in.u64("id");
      out.boolean(objects.end_process(id, in.u32("exit_code")));
      return true;
    }
    case M::ProcessGet: {
      auto p = objects.process(in.u64("id"));
      out.boolean(p.has_value());
      wire::put(out, p.value_or(ProcessInfo{}));
      return true;
    }
    case M::Processes:
      wire::put_list(out, objects.processes());
      return true;
    default:
      return false;
  }
}

}  // namespace ce::device::transport
