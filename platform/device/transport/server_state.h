// The inner state of the device server: connections (sessions), the processes and controllers
// they belong to (owners), and what each owner holds.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "device/kernel/clock.h"
#include "device/kernel/objects.h"
#include "device/transport/codec.h"
#include "device/transport/hangup_watch.h"
#include "device/transport/methods.h"
#include "device/transport/server.h"
#include "device/transport/socket.h"

namespace ce::device::transport {

// A push that wants an answer (a sent message, a tree dump).
struct PendingAnswer {
  bool done = false;
  bool ok = false;
  int64_t result = 0;
  std::vector<WindowNode> nodes;
};

// A handset process (all its connections) or a controller.
struct Owner {
  uint64_t token = 0;
  pid_t pid = 0;
  std::string name;
  bool process = false;  // a handset process with a channel (not a controller)

  std::mutex mutex;  // guards everything below; also the clock proxy's mutex
  int sessions = 0;

  // The channel: frames waiting for the writer thread.
  int channel_fd = -1;
  bool channel_open = false;
  std::deque<std::vector<uint8_t>> out;
  size_t out_bytes = 0;
  std::condition_variable out_cv;
  std::thread writer;

  // What the owner holds on the device.
  std::map<ObjectId, uint32_t> refs;
  std::set<uint64_t> streams;
  std::set<uint32_t> attached;  // process ids attached to the station
  uint32_t tag = 0;             // handle tag of its windows
  ObjectId cancel_event = 0;    // set when the owner goes: ends its waits
  bool cancelled = false;

  std::map<uint64_t, std::shared_ptr<PendingAnswer>> pending;
  std::condition_variable answer_cv;

  // The clock proxy (virtual clock): a thread that takes part in the device's clock for the
  // process, idle while the process reports idle with everything sent to it handed over.
  std::condition_variable proxy_cv;
  std::thread proxy;
  bool proxy_joined = false;
  bool proxy_stop = false;
  bool reported_idle = false;
  uint64_t deadline = Clock::kNoDeadline;
  uint64_t handed = 0;   // pushes and wait answers the process has handed over
  uint64_t sent = 0;     // ... that the device sent
  uint64_t started = 0;  // waits the process asked for
  uint64_t begun = 0;    // ... that the device has taken over
  uint64_t version = 0;  // bumped by every report

  bool idle_for_clock() const { return reported_idle && handed >= sent && begun >= started; }
};

struct Session {
  Fd fd;
  PeerCredentials peer;
  wire::Role role = wire::Role::Controller;
  std::shared_ptr<Owner> owner;
  std::thread thread;
  std::atomic<bool> finished{false};
};

// A launched process that has not connected yet counts as busy for the clock.
struct StartHold {
  pid_t pid = 0;
  ObjectId process = 0;
  std::thread thread;
  std::atomic<bool> finished{false};
};

struct Server::State {
  State(Device& d, ServerOptions o) : device(d), options(std::move(o)) {}

  Device& device;
  ServerOptions options;
  uid_t uid = 0;
  Fd listener;
  int wake[2] = {-1, -1};  // wakes the acceptor to stop
  std::thread acceptor;
  std::atomic<bool> stopping{false};
  HangupWatch hangups;

  std::mutex mutex;  // guards the lists below
  std::list<std::unique_ptr<Session>> sessions;
  std::map<uint64_t, std::shared_ptr<Owner>> owners;
  std::list<std::unique_ptr<StartHold>> holds;
  std::condition_variable holds_cv;
  uint64_t next_token = 1;
  std::atomic<uint64_t> next_answer{1};
  // Process objects of launched programs the device keeps a reference on, so that `ps` lists
  // them after they ended; the oldest ended ones are let go beyond a limit.
  std::deque<ObjectId> history;

  std::mutex screen_mutex;  // held while a request uses the screen
  ScreenControl* screen = nullptr;

  bool virtual_clock() { return device.clock().is_virtual(); }
  std::shared_ptr<Owner> owner_of_pid(pid_t pid);
  std::shared_ptr<Owner> owner_of_window(uint64_t hwnd);
  std::vector<std::shared_ptr<Owner>> processes();

  // Queues a push on the owner's channel and counts it for the clock; false when the owner has
  // no channel (or was just dropped for falling behind). push_locked expects owner.mutex held.
  bool push(Owner& owner, wire::Writer& w);
  bool push_locked(Owner& owner, wire::Writer& w);
  // A push with an answer: waits (real time) for it; nothing when it did not come.
  std::shared_ptr<PendingAnswer> ask(Owner& owner, wire::Writer& w, uint64_t token, std::chrono::milliseconds timeout);
  static uint64_t answer_token(State& s) { return s.next_answer++; }

  // A wait of a process taken over (its thread takes part in the clock now), and its answer,
  // counted as sent like a push.
  void count_begun(Owner& owner);
  void count_answer(Owner& owner);
  // Ends the owner's waits and pending questions (its process went or is going).
  void cancel(Owner& owner);

  void start_proxy(Owner& owner);
  void run_proxy(Owner& owner);
  void run_writer(Owner& owner);
  void hold_start(pid_t pid, ObjectId process);
  void keep_history(ObjectId process);
  // Lets go of everything the owner held.
  void tear_down(Owner& owner);
  // Tells every handset process but `except` of a setting change: WM_SETTINGCHANGE with `what`
  // (SETTINGCHANGE_RESET: the display turned; SPI_SETWORKAREA: the work area changed) to its
  // top-level windows.
  void announce_setting(uint64_t what, const Owner* except);
};

// One request being served.
struct Context {
  Server::State& server;
  Session& session;
  Owner& owner;
  Device& device;
};

// Each piece's requests; false when the method is not the piece's. They read the request's
// fields from `in` and write the reply's to `out`.
bool serve_registry(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_objects(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_station(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_drivers(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_launcher(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_control(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_surfaces(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);

}  // namespace ce::device::transport
