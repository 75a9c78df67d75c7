// The kernel objects of a served device. Waits are long calls: the thread counts as idle for
// the clock while the device holds it.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteObjects final : public Objects {
 public:
  explicit RemoteObjects(Client& c) : c_(c) {}

  CreatedEvent create_event(const std::string& name, bool manual_reset, bool initially_set) override {
    auto w = request(M::EventCreate);
    w.text(name).boolean(manual_reset).boolean(initially_set);
    Answer a(c_, w);
    CreatedEvent e;
    e.id = a->u64("id");
    e.existed = a->boolean("existed");
    return e;
  }

  std::optional<ObjectId> open_event(const std::string& name) override {
    auto w = request(M::EventOpen);
    w.text(name);
    Answer a(c_, w);
    bool found = a->boolean("found");
    ObjectId id = a->u64("id");
    return found ? std::optional<ObjectId>(id) : std::nullopt;
  }

  bool set_event(ObjectId id) override { return simple(M::EventSet, id); }
  bool reset_event(ObjectId id) override { return simple(M::EventReset, id); }
  bool pulse_event(ObjectId id) override { return simple(M::EventPulse, id); }

  WaitResult wait(const std::vector<ObjectId>& ids, bool wait_all, uint32_t timeout_ms) override {
    auto w = request(M::Wait);
    w.u64(ids.size());
    for (ObjectId id : ids) w.u64(id);
    w.boolean(wait_all).u64(timeout_ms);
    Answer a(c_, w, true);
    WaitResult r;
    uint32_t status = a->u32("status");
    r.index = a->u32("index");
    r.status = status == 0 ? WaitResult::Status::Signalled
               : status == 1 ? WaitResult::Status::Timeout
                             : WaitResult::Status::Failed;
    return r;
  }

  bool add_ref(ObjectId id) override { return simple(M::AddRef, id); }
  bool release(ObjectId id) override { return simple(M::Release, id); }

  std::vector<EventInfo> events() const override {
    auto w = request(M::Events);
    Answer a(c_, w);
    return wire::get_list<EventInfo>(*a);
  }

  ObjectId create_process(uint32_t pid, const std::string& image) override {
    auto w = request(M::ProcessCreate);
    w.u64(pid).text(image);
    return Answer(c_, w)->u64("id");
  }

  bool end_process(ObjectId id, uint32_t exit_code) override {
    auto w = request(M::ProcessEnd);
    w.u64(id).u64(exit_code);
    return Answer(c_, w)->boolean("ok");
  }

  std::optional<ProcessInfo> process(ObjectId id) const override {
    auto w = request(M::ProcessGet);
    w.u64(id);
    Answer a(c_, w);
    bool found = a->boolean("found");
    ProcessInfo p = wire::get<ProcessInfo>(*a);
    return found ? std::optional<ProcessInfo>(p) : std::nullopt;
  }

  std::vector<ProcessInfo> processes() const override {
    auto w = request(M::Processes);
    Answer a(c_, w);
    return wire::get_list<ProcessInfo>(*a);
  }

 private:
  bool simple(M m, ObjectId id) {
    auto w = request(m);
    w.u64(id);
    return Answer(c_, w)->boolean("ok");
  }

  Client& c_;
};

}  // namespace

std::unique_ptr<Objects> make_remote_objects(Client& client) { return std::make_unique<RemoteObjects>(client); }

}  // namespace ce::device::transport
