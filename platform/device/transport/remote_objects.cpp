// The kernel objects of a served device. Waits are long calls: the thread counts as idle for
// the clock while the device holds it.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

// Forwards operations on kernel objects, which live in the served device; this side holds only
// their ids. Dropping an id here therefore releases nothing: add_ref and release have to be called
// for the device to hear of it.
class RemoteObjects final : public Objects {
 public:
  explicit RemoteObjects(Client& c) : c_(c) {}

  CreatedEvent create_event(const std::string& name, bool manual_reset, bool initially_set) override {
    return call<M::EventCreate>(c_, name, manual_reset, initially_set);
  }
  std::optional<ObjectId> open_event(const std::string& name) override { return call<M::EventOpen>(c_, name); }
  bool set_event(ObjectId id) override { return call<M::EventSet>(c_, id); }
  bool reset_event(ObjectId id) override { return call<M::EventReset>(c_, id); }
  bool pulse_event(ObjectId id) override { return call<M::EventPulse>(c_, id); }
  // All the ids, wait_all and the timeout go over in one call, so the device judges them together.
  // Splitting this into one wait for each id would lose the meaning of wait_all and start the
  // timeout afresh each time.
  WaitResult wait(const std::vector<ObjectId>& ids, bool wait_all, uint32_t timeout_ms) override {
    return call<M::Wait>(c_, ids, wait_all, timeout_ms);
  }
  bool add_ref(ObjectId id) override { return call<M::AddRef>(c_, id); }
  bool release(ObjectId id) override { return call<M::Release>(c_, id); }
  std::vector<EventInfo> events() const override { return call<M::Events>(c_); }
  ObjectId create_process(uint32_t pid, const std::string& image) override { return call<M::ProcessCreate>(c_, pid, image); }
  bool end_process(ObjectId id, uint32_t exit_code) override { return call<M::ProcessEnd>(c_, id, exit_code); }
  std::optional<ProcessInfo> process(ObjectId id) const override { return call<M::ProcessGet>(c_, id); }
  std::vector<ProcessInfo> processes() const override { return call<M::Processes>(c_); }

 private:
  // A reference, so const methods such as events() can still make calls through it.
  Client& c_;
};

}  // namespace

std::unique_ptr<Objects> make_remote_objects(Client& client) { return std::make_unique<RemoteObjects>(client); }

}  // namespace ce::device::transport
