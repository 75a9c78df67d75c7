// The device's kernel objects: events (named ones are device-wide) and processes.
//
// Every object is named by an ObjectId (never 0, never reused) and counts references: create,
// open and add_ref add one, release removes one, and the object goes when the last reference
// does. Calls take and return values only, so the same interface can be served over a socket.
//
// Waits follow the platform: a manual-reset event stays signalled until reset and releases every
// waiter; an auto-reset event releases one waiter and turns non-signalled as it does. A pulse
// releases the threads waiting at that moment (all of them for a manual-reset event, one for an
// auto-reset event) and leaves the event non-signalled. A process is signalled once it has
// ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ce::device {

using ObjectId = uint64_t;

struct CreatedEvent {
  ObjectId id = 0;
  bool existed = false;  // a named event of that name was already there (and was returned)
};

struct WaitResult {
  enum class Status { Signalled, Timeout, Failed };
  Status status = Status::Failed;
  uint32_t index = 0;  // which object satisfied a wait for any; 0 for a wait for all
};

// What `cectl events` lists about a named event.
struct EventInfo {
  ObjectId id = 0;
  std::string name;  // UTF-8
  bool manual_reset = false;
  bool signalled = false;
  uint64_t sets = 0;
  uint64_t pulses = 0;
  uint32_t waiters = 0;     // threads waiting on it now
  uint32_t references = 0;  // handles open on it, in every process
};

struct ProcessInfo {
  ObjectId id = 0;
  uint32_t pid = 0;
  std::string image;  // UTF-8
  bool ended = false;
  uint32_t exit_code = 0;  // valid once ended
};

class Objects {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  virtual ~Objects() = default;

  // An empty name makes an unnamed event. A name that already belongs to an event returns that
  // event with one more reference (manual_reset and initially_set are then ignored).
  virtual CreatedEvent create_event(const std::string& name, bool manual_reset, bool initially_set) = 0;
  // A named event with one more reference, or nothing when no event has that name.
  virtual std::optional<ObjectId> open_event(const std::string& name) = 0;
  // False when the id names no event.
  virtual bool set_event(ObjectId id) = 0;
  virtual bool reset_event(ObjectId id) = 0;
  virtual bool pulse_event(ObjectId id) = 0;

  // Waits until one (wait_all false) or all of the objects are signalled, or until timeout_ms
  // of device time passed (kInfinite: no limit). Failed when the list is empty, longer than 64
  // or names an unknown object.
  virtual WaitResult wait(const std::vector<ObjectId>& ids, bool wait_all, uint32_t timeout_ms) = 0;

  // References. False when the id names no object.
  virtual bool add_ref(ObjectId id) = 0;
  virtual bool release(ObjectId id) = 0;

  // Named events, in order of their names.
  virtual std::vector<EventInfo> events() const = 0;

  // A running process; the launcher creates it with one reference and ends it with its exit
  // code, which signals it.
  virtual ObjectId create_process(uint32_t pid, const std::string& image) = 0;
  virtual bool end_process(ObjectId id, uint32_t exit_code) = 0;
  virtual std::optional<ProcessInfo> process(ObjectId id) const = 0;
  // Every process object, in order of creation.
  virtual std::vector<ProcessInfo> processes() const = 0;
};

}  // namespace ce::device
