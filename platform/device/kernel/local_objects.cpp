// The private device's kernel objects. One mutex guards all of them; a waiting thread has a
// Waiter record, listed on every object it waits for, that the thread signalling an object
// fills in (which object, done) before it wakes the waiter. Deciding the outcome in the
// signalling thread is what makes pulses exact: the waiters present at the pulse are released,
// and the event is non-signalled again before anyone else can look at it.
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

#include "device/core/device.h"
#include "device/kernel/clock.h"
#include "device/kernel/objects.h"

namespace ce::device {
namespace {

constexpr size_t kMaxWait = 64;

struct Waiter {
  Waiter(const std::vector<ObjectId>& list, bool wait_all) : ids(&list), all(wait_all) {}
  const std::vector<ObjectId>* ids;
  bool all;
  bool done = false;
  uint32_t index = 0;
  std::condition_variable cv;
};

struct Object {
  enum class Type { Event, Process } type;
  uint32_t refs = 1;
  bool signalled = false;
  bool manual_reset = true;
  std::string name;
  uint64_t sets = 0;
  uint64_t pulses = 0;
  std::vector<Waiter*> waiters;  // in order of arrival
  uint32_t pid = 0;
  uint32_t exit_code = 0;
};

class LocalObjects final : public Objects {
 public:
  explicit LocalObjects(Clock& clock) : clock_(clock) {}

  CreatedEvent create_event(const std::string& name, bool manual_reset, bool initially_set) override {
    std::lock_guard lock(mutex_);
    if (!name.empty()) {
      if (auto it = names_.find(name); it != names_.end()) {
        ++objects_.at(it->second).refs;
        return {it->second, true};
      }
    }
    ObjectId id = next_id_++;
    Object& o = objects_[id];
    o.type = Object::Type::Event;
    o.manual_reset = manual_reset;
    o.signalled = initially_set;
    o.name = name;
    if (!name.empty()) names_[name] = id;
    return {id, false};
  }

  std::optional<ObjectId> open_event(const std::string& name) override {
    std::lock_guard lock(mutex_);
    auto it = names_.find(name);
    if (name.empty() || it == names_.end()) return std::nullopt;
    ++objects_.at(it->second).refs;
    return it->second;
  }

  bool set_event(ObjectId id) override {
    std::lock_guard lock(mutex_);
    Object* o = find(id, Object::Type::Event);
    if (!o) return false;
    ++o->sets;
    o->signalled = true;
    dispatch(*o);
    return true;
  }

  bool reset_event(ObjectId id) override {
    std::lock_guard lock(mutex_);
    Object* o = find(id, Object::Type::Event);
    if (!o) return false;
    o->signalled = false;
    return true;
  }

  bool pulse_event(ObjectId id) override {
    std::lock_guard lock(mutex_);
    Object* o = find(id, Object::Type::Event);
    if (!o) return false;
    ++o->pulses;
    o->signalled = true;
    dispatch(*o);
    o->signalled = false;
    return true;
  }

  WaitResult wait(const std::vector<ObjectId>& ids, bool wait_all, uint32_t timeout_ms) override {
    std::unique_lock lock(mutex_);
    if (ids.empty() || ids.size() > kMaxWait) return {};
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!objects_.count(ids[i])) return {};
      // Waiting for all of a list that names an object twice is refused, as on the platform.
      if (wait_all && std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) !=
                          ids.begin() + static_cast<std::ptrdiff_t>(i)) {
        return {};
      }
    }
    Waiter w(ids, wait_all);
    if (try_satisfy(w)) return {WaitResult::Status::Signalled, w.index};
    if (timeout_ms == 0) return {WaitResult::Status::Timeout, 0};

    // The wait holds a reference on each object, so closing a handle meanwhile is harmless.
    for (ObjectId id : ids) {
      Object& o = objects_.at(id);
      ++o.refs;
      if (std::find(o.waiters.begin(), o.waiters.end(), &w) == o.waiters.end()) o.waiters.push_back(&w);
    }
    uint64_t deadline = timeout_ms == kInfinite ? Clock::kNoDeadline : clock_.now_ms() + timeout_ms;
    clock_.wait_until(lock, w.cv, deadline, [&] { return w.done; });
    for (ObjectId id : ids) {
      auto it = objects_.find(id);
      if (it == objects_.end()) continue;
      auto& list = it->second.waiters;
      list.erase(std::remove(list.begin(), list.end(), &w), list.end());
      drop_ref(it);
    }
    if (w.done) return {WaitResult::Status::Signalled, w.index};
    return {WaitResult::Status::Timeout, 0};
  }

  bool add_ref(ObjectId id) override {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) return false;
    ++it->second.refs;
    return true;
  }

  bool release(ObjectId id) override {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end()) return false;
    drop_ref(it);
    return true;
  }

  std::vector<EventInfo> events() const override {
    std::lock_guard lock(mutex_);
    std::vector<EventInfo> out;
    for (const auto& [name, id] : names_) {
      const Object& o = objects_.at(id);
      auto waiting = std::count_if(o.waiters.begin(), o.waiters.end(), [](const Waiter* w) { return !w->done; });
      out.push_back({id, name, o.manual_reset, o.signalled, o.sets, o.pulses, static_cast<uint32_t>(waiting),
                     o.refs});
    }
    return out;
  }

  ObjectId create_process(uint32_t pid, const std::string& image) override {
    std::lock_guard lock(mutex_);
    ObjectId id = next_id_++;
    Object& o = objects_[id];
    o.type = Object::Type::Process;
    o.pid = pid;
    o.name = image;
    return id;
  }

  bool end_process(ObjectId id, uint32_t exit_code) override {
    std::lock_guard lock(mutex_);
    Object* o = find(id, Object::Type::Process);
    if (!o || o->signalled) return false;
    o->exit_code = exit_code;
    o->signalled = true;
    dispatch(*o);
    return true;
  }

  std::optional<ProcessInfo> process(ObjectId id) const override {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(id);
    if (it == objects_.end() || it->second.type != Object::Type::Process) return std::nullopt;
    return info(it->first, it->second);
  }

  std::vector<ProcessInfo> processes() const override {
    std::lock_guard lock(mutex_);
    std::vector<ProcessInfo> out;
    for (const auto& [id, o] : objects_) {
      if (o.type == Object::Type::Process) out.push_back(info(id, o));
    }
    return out;
  }

 private:
  static ProcessInfo info(ObjectId id, const Object& o) { return {id, o.pid, o.name, o.signalled, o.exit_code}; }

  Object* find(ObjectId id, Object::Type type) {
    auto it = objects_.find(id);
    return it != objects_.end() && it->second.type == type ? &it->second : nullptr;
  }

  void drop_ref(std::map<ObjectId, Object>::iterator it) {
    if (--it->second.refs > 0) return;
    if (!it->second.name.empty() && it->second.type == Object::Type::Event) names_.erase(it->second.name);
    objects_.erase(it);
  }

  // Taking an object: an auto-reset event turns non-signalled; the others stay as they are.
  static void consume(Object& o) {
    if (o.type == Object::Type::Event && !o.manual_reset) o.signalled = false;
  }

  // Decides a waiter's wait if its objects allow it now, taking what it takes.
  bool try_satisfy(Waiter& w) {
    const auto& ids = *w.ids;
    if (w.all) {
      for (ObjectId id : ids) {
        if (!objects_.at(id).signalled) return false;
      }
      for (ObjectId id : ids) consume(objects_.at(id));
      w.index = 0;
      return true;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      Object& o = objects_.at(ids[i]);
      if (o.signalled) {
        consume(o);
        w.index = static_cast<uint32_t>(i);
        return true;
      }
    }
    return false;
  }

  // Releases the waiters of an object that just became signalled, first come first served.
  void dispatch(Object& o) {
    const std::vector<Waiter*> waiting = o.waiters;
    for (Waiter* w : waiting) {
      if (!o.signalled) break;
      if (w->done || !try_satisfy(*w)) continue;
      w->done = true;
      clock_.notify(w->cv);
    }
  }

  Clock& clock_;
  mutable std::mutex mutex_;
  std::map<ObjectId, Object> objects_;
  std::map<std::string, ObjectId> names_;
  ObjectId next_id_ = 1;
};

}  // namespace

std::unique_ptr<Objects> make_local_objects(Clock& clock, Log&) { return std::make_unique<LocalObjects>(clock); }

}  // namespace ce::device
