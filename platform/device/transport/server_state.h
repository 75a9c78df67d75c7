// The inner state of the device server: connections (sessions), the processes and controllers
// they belong to (owners), and what each owner holds.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "device/kernel/clock.h"
#include "device/kernel/objects.h"
#include "device/transport/call.h"
#include "device/transport/methods.h"
#include "device/transport/server.h"
#include "device/transport/socket.h"
#include "device/transport/worker_pool.h"

namespace ce::device::transport {

struct Session;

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

  // The channel: the connection the device pushes on.
  std::shared_ptr<Session> channel;
  bool channel_open = false;

  // What the owner holds on the device.
  std::map<ObjectId, uint32_t> refs;
  std::set<uint64_t> streams;
  std::set<uint64_t> file_shares;  // opens recorded in the device's table of open files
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

class Loop;

// One connection. Its input and the flags of the first group belong to the thread of its loop,
// or to the worker it handed the session to while `busy`; its output may be written by any
// thread (replies of calls served elsewhere, pushes).
struct Session {
  uint64_t id = 0;
  Loop* loop = nullptr;
  PeerCredentials peer;
  wire::Role role = wire::Role::Controller;
  std::shared_ptr<Owner> owner;  // set by the hello

  std::vector<uint8_t> in;  // bytes of frames not taken yet, from in_start
  size_t in_start = 0;
  size_t held = 0;  // of those, counted in State::held_bytes
  std::chrono::steady_clock::time_point partial_since;  // when the unfinished frame began
  bool greeted = false;
  bool busy = false;     // a call is served on a worker: nothing more is read meanwhile
  bool hot = false;      // ... or the whole session is, as it calls back to back
  int streak = 0;        // quick requests in a row, each soon after the one before
  std::chrono::steady_clock::time_point last_quick;
  std::atomic<bool> peer_closed{false};  // seen by the worker that served it hot
  bool hung_up = false;  // the peer went while busy
  bool ending = false;   // ends once its output is written
  std::atomic<bool> failed{false};  // the worker's call broke the protocol

  std::mutex out_mutex;  // guards everything below, and the descriptor's closing
  Fd fd;
  std::deque<std::vector<uint8_t>> out;
  size_t out_offset = 0;  // of out.front() already written
  size_t out_bytes = 0;
  bool out_closed = false;  // nothing more can be written
  bool reading = true;      // the loop wants its input
  bool watched = false;     // in the loop's epoll set

  // Writes the frame or queues what the socket does not take now; false when nothing more can
  // be written to this connection.
  bool send(std::vector<uint8_t> bytes);
  // Writes what is queued; true when nothing is left. out_mutex held.
  bool flush_locked();
  // Tells the loop's epoll what the session waits for now. out_mutex held.
  void rearm_locked();
};

// A launched process that has not connected yet counts as busy for the clock.
struct StartHold {
  pid_t pid = 0;
  ObjectId process = 0;
  std::thread thread;
  std::atomic<bool> finished{false};
};

struct Server::State {
  State(Device& d, ServerOptions o);
  ~State();

  Device& device;
  ServerOptions options;
  uid_t uid = 0;
  Fd listener;
  std::atomic<bool> stopping{false};
  WorkerPool workers;
  std::vector<std::unique_ptr<Loop>> loops;

  // Connections open, bytes of unfinished frames held, and the refusals of a full device.
  std::atomic<size_t> open_sessions{0};
  std::atomic<size_t> hot_sessions{0};
  std::atomic<size_t> held_bytes{0};
  std::atomic<uint64_t> refused_full{0};
  std::atomic<bool> out_of_descriptors{false};
  std::atomic<uint64_t> next_session{1};

  std::mutex mutex;  // guards the lists below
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
  // The same in two steps, so that many owners can be asked at once: question() pushes (nothing
  // when the owner cannot be asked), await() waits until `until` and says whether it answered.
  std::shared_ptr<PendingAnswer> question(Owner& owner, wire::Writer& w, uint64_t token);
  bool await(Owner& owner, const std::shared_ptr<PendingAnswer>& answer, uint64_t token,
             std::chrono::steady_clock::time_point until);
  static uint64_t answer_token(State& s) { return s.next_answer++; }

  // A wait of a process taken over (its thread takes part in the clock now), and its answer,
  // counted as sent like a push.
  void count_begun(Owner& owner);
  void count_answer(Owner& owner);
  // Ends the owner's waits and pending questions (its process went or is going).
  void cancel(Owner& owner);

  void start_proxy(Owner& owner);
  void run_proxy(Owner& owner);
  void hold_start(pid_t pid, ObjectId process);
  void keep_history(ObjectId process);
  // Lets go of everything the owner held.
  void tear_down(Owner& owner);
  // Tells every handset process but `except` of a setting change: WM_SETTINGCHANGE with `what`
  // (SETTINGCHANGE_RESET: the display turned; SPI_SETWORKAREA: the work area changed) to its
  // top-level windows.
  void announce_setting(uint64_t what, const Owner* except);
  // The station's foreground moved: tells the processes that lose and gain it.
  void foreground_moved(const ForegroundChange& change);
};

// One request being served.
struct Context {
  Server::State& server;
  Session& session;
  Owner& owner;
  Device& device;
};

// The frames of a session, on its loop's thread (session.cpp). take_frame() takes one whole
// frame: the hello, a notice, or a request, answered at once or handed to a worker (the session
// is busy until the worker is done). say_failure() logs why the session's input is refused and
// tells the peer (any thread); refuse_input() also ends the session once that is written.
// session_ended() lets go of what the session meant for its owner.
// It says whether the frame was a quick request, answered at once. quick_request() tells one;
// answer() serves a request and writes its reply (or the failure, setting `failed`).
bool take_frame(Server::State& st, const std::shared_ptr<Session>& session, wire::Frame frame);
bool quick_request(const Session& s, const wire::Frame& f);
void answer(Server::State& st, Session& s, const wire::Frame& f);
// Serves a session that calls back to back on a thread of its own, reading as a blocking
// client would, for as long as it keeps asking quick requests; then gives it back to its loop
// (hot_session.cpp).
void serve_hot(Server::State& st, const std::shared_ptr<Session>& session);
void say_failure(Server::State& st, Session& s, const wire::Frame& about, const std::string& why);
void refuse_input(Server::State& st, Session& s, const wire::Frame& about, const std::string& why);
void session_ended(Server::State& st, Session& s);

// Each piece's requests; false when the method is not the piece's. They read the request's
// fields from `in` and write the reply's to `out`.
bool serve_registry(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_objects(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_station(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_drivers(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_launcher(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_files(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_control(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_surfaces(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);
bool serve_clipboard(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);

// The waits for a condition of the control command (serve_waits.cpp), dispatched by serve_control.
bool serve_waits(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out);

// The window trees of every handset process, asked of all at once; a process that does not
// answer by `until` is listed with what the station knows of it (serve_control.cpp). Without
// `with_states` the processes answer without their GUI threads, and no control's fields.
std::vector<WindowNode> window_trees(Context& c, std::chrono::steady_clock::time_point until, bool with_states);

}  // namespace ce::device::transport
