// The device served to clients in the same process (each client an owner of its own, as other
// processes are): pieces across clients, bad clients, and clean-up after clients that went.
#include <sys/socket.h>
#include <windows.h>

#include <condition_variable>
#include <mutex>

#include "device/drivers/rotation_angle.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"
#include "device/station/station.h"
#include "device/transport/methods.h"
#include "device/station/process_hooks.h"
#include "device/transport/remote.h"
#include "served_fixture.h"

namespace ce::device::transport {
namespace {

// Runs a real Server on a socket in the temporary folder and reaches it in two ways: through
// RemoteDevice objects, or through raw descriptors carrying hand-built frames where a test needs
// bad input or an abrupt hang-up. Results are then read both through clients and straight from the
// device in this process. What the server does after a client hangs up happens on its own time, so
// those checks poll with eventually(). Process hooks are shared by the whole test process, so a
// test that installs them puts empty ones back before it ends.
std::vector<uint8_t> dword(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

class ServedDevice : public Served {
 protected:
  // Sends the hello as frame 1 and returns without reading the answer. Callers number their own
  // requests from 2, and the first frame they read is the answer to the hello. A `boot` of 0 names
  // no boot.
  Fd hello_connection(uint64_t boot = 0) {
    Fd fd = raw_connection();
    wire::Writer hello(uint16_t(wire::Method::Hello), wire::Kind::Request);
    hello.u64(wire::kProtocolVersion).u64(uint64_t(wire::Role::Controller)).u64(0).u64(0).text("raw").u64(boot);
    write_all(fd.get(), hello.finish(1));
    return fd;
  }
  // A client that asks for a wait, speaking the protocol by hand.
  Fd waiting_client(const std::string& name) {
    // Created on the device itself, so the test holds a reference that outlives the client; the
    // client only waits on the id and never opens the event.
    ObjectId id = device_->objects().create_event(name, false, false).id;
    Fd fd = hello_connection();
    wire::Writer wait(uint16_t(wire::Method::Wait), wire::Kind::Request);
    wait.u64(1).u64(id).boolean(false).u64(Objects::kInfinite);
    write_all(fd.get(), wait.finish(2));
    return fd;
  }
};

TEST_F(ServedDevice, RegistryIsSharedBetweenClients) {
  auto a = controller();
  auto b = controller();
  KeyId key = 0;
  bool created = false;
  ASSERT_EQ(a->registry().create_key(kLocalMachine, u"Software\\Test", key, created), 0);
  EXPECT_TRUE(created);
  ASSERT_EQ(a->registry().set_value(key, u"Level", 4, dword(60)), 0);

  KeyId seen = 0;
  // Key and value names match whatever their case, and both clients get the same id for one key,
  // so an id made by one client can be used by another.
  ASSERT_EQ(b->registry().open_key(kLocalMachine, u"software\\TEST", seen), 0);
  EXPECT_EQ(seen, key);
  uint32_t type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(b->registry().query_value(seen, u"level", type, data), 0);
  EXPECT_EQ(type, 4u);
  EXPECT_EQ(data, dword(60));
  EXPECT_EQ(b->registry().query_value(seen, u"missing", type, data), 2);  // ERROR_FILE_NOT_FOUND

  std::string error;
  EXPECT_NE(b->registry().import_reg("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Test]\n\"Bad\"=dword:xyz\n", error), 0);
  EXPECT_NE(error.find("line 4"), std::string::npos) << error;
  ASSERT_EQ(b->registry().query_value(seen, u"Level", type, data), 0);
}

TEST_F(ServedDevice, PulseInOneClientReleasesAWaiterInAnother) {
  auto waiter = controller();
  auto pulser = controller();
  ObjectId mine = waiter->objects().create_event("Test/Pulse", false, false).id;
  WaitResult result;
  // The wait has no timeout, so only the pulse can end it. `result` is written by this thread and
  // may be read only after the join.
  std::thread t([&] { result = waiter->objects().wait({mine}, false, Objects::kInfinite); });
  // A pulse releases only threads that are already waiting and is then gone. Pulsing before the
  // server has registered the waiter would leave the thread blocked forever.
  ASSERT_TRUE(eventually([&] { return event("Test/Pulse") && event("Test/Pulse")->waiters == 1; }));

  CreatedEvent theirs = pulser->objects().create_event("Test/Pulse", false, false);
  EXPECT_TRUE(theirs.existed);
  EXPECT_EQ(theirs.id, mine);
  EXPECT_TRUE(pulser->objects().pulse_event(theirs.id));
  t.join();
  EXPECT_EQ(result.status, WaitResult::Status::Signalled);
  EXPECT_EQ(event("Test/Pulse")->pulses, 1u);
  // The event falls back to unsignalled after the pulse, so a later waiter would not be let
  // through by it.
  EXPECT_FALSE(event("Test/Pulse")->signalled);
}

TEST_F(ServedDevice, ReferencesOfAClientThatWentAreGivenBack) {
  auto keeper = controller();
  keeper->objects().create_event("Test/Kept", true, false);
  {
    auto brief = controller();
    ObjectId id = *brief->objects().open_event("Test/Kept");
    EXPECT_TRUE(brief->objects().add_ref(id));
    // Three references: one from the keeper's create, one from the brief client's open and one
    // from its add_ref. When the brief client goes, its two are given back and the keeper's one is
    // left.
    EXPECT_EQ(event("Test/Kept")->references, 3u);
    // A reference the client does not hold is not its to let go.
    EXPECT_FALSE(controller()->objects().release(id));
  }
  EXPECT_TRUE(eventually([&] { return event("Test/Kept")->references == 1; }));
}

TEST_F(ServedDevice, AClientThatDiesInAWaitStopsWaiting) {
  Fd fd = waiting_client("Test/Abandoned");
  // The server must have begun the wait before the descriptor is closed; otherwise a count of 0
  // afterwards could mean that the wait never started.
  ASSERT_TRUE(eventually([&] { return event("Test/Abandoned")->waiters == 1; }));
  fd.reset();
  EXPECT_TRUE(eventually([&] { return event("Test/Abandoned")->waiters == 0; }));
  // The event is the test's alone again, and still works.
  EXPECT_TRUE(eventually([&] { return event("Test/Abandoned")->references == 1; }));
  // A fresh client can set the event by its id without having opened it first.
  EXPECT_TRUE(controller()->objects().set_event(event("Test/Abandoned")->id));
}

TEST_F(ServedDevice, GarbageAndOversizedFramesCloseOnlyThatClient) {
  // Connected before the bad clients and used again after all of them, to show that their errors
  // do not reach a neighbour.
  auto good = controller();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  // A frame starts with a little-endian length word. The garbage reads as length 0xABABABAB, or
  // 2880154539, far over the limit. The short header is a complete frame of 2 bytes, so it fails
  // on its size and not for want of data. None of these clients says hello first.
  const std::vector<Case> cases = {
      {"garbage", std::vector<uint8_t>(64, 0xAB), "exceeds the limit"},
      {"oversized", {0xFF, 0xFF, 0xFF, 0xFF}, "frame of 4294967295 bytes exceeds the limit"},
      {"short header", {2, 0, 0, 0, 1, 1}, "shorter than its 8-byte header"},
  };
  for (const Case& c : cases) {
    Fd fd = raw_connection();
    write_all(fd.get(), c.bytes);
    FrameReader reader(fd.get());
    wire::Frame f;
    std::string error;
    // A failure saying why, then the end of the connection.
    ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame) << c.what;
    EXPECT_EQ(f.kind, wire::Kind::Failure);
    EXPECT_EQ(reader.next(f, error), FrameReader::Result::Closed) << c.what;
    bool logged = false;
    for (const auto& e : device_->log().since(0)) logged |= e.text.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << c.what;
  }
  // A request the protocol does not know, after a proper hello.
  Fd fd = hello_connection();
  wire::Writer bad(9999, wire::Kind::Request);
  write_all(fd.get(), bad.finish(2));
  FrameReader reader(fd.get());
  wire::Frame f;
  std::string error;
  // The first read takes the reply to the hello, which hello_connection() left unread; the second
  // takes the answer to method 9999.
  ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
  ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
  EXPECT_EQ(f.kind, wire::Kind::Failure);
  EXPECT_EQ(f.fields.at(0).data, "method 9999 is not one that can be asked");

  EXPECT_EQ(good->drivers().display_orientation(), 0);
  EXPECT_EQ(good->screen().width, 240);
}

// A process started by an earlier boot of a device on the same socket is refused; one that
// names this boot, or none (started by hand), is served.
TEST_F(ServedDevice, AProcessOfAnotherBootIsRefused) {
  // The old server has to be gone before the new one listens: listen_at() does not replace a
  // socket that a server still answers on.
  server_.reset();
  server_ = std::make_unique<Server>(*device_, ServerOptions{folder_ + "/device.sock", {}, 42});
  // Boot 41 comes last on purpose: its refusal must be the newest log entry when the log is
  // checked after the loop.
  for (uint64_t boot : {uint64_t(0), uint64_t(42), uint64_t(41)}) {
    Fd fd = hello_connection(boot);
    FrameReader reader(fd.get());
    wire::Frame f;
    std::string error;
    ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame) << boot;
    if (boot == 41) {
      ASSERT_EQ(f.kind, wire::Kind::Failure);
      EXPECT_EQ(f.fields.at(0).data, "it was started by an earlier boot of this device (boot 41, this is boot 42)");
      EXPECT_EQ(reader.next(f, error), FrameReader::Result::Closed);
    } else {
      EXPECT_EQ(f.kind, wire::Kind::Reply) << boot;
    }
  }
  std::vector<LogEntry> log = device_->log().since(0);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().text.find("refused a connection of process"), std::string::npos) << log.back().text;
}

TEST_F(ServedDevice, AMissingFieldIsNamedAndClosesTheConnection) {
  Fd fd = hello_connection();
  wire::Writer query(uint16_t(wire::Method::RegQuery), wire::Kind::Request);
  // Only the key is written and the value name is left out. The frame itself is well formed, so
  // the error comes from reading the request's fields, which the message counts from 1.
  query.u64(kLocalMachine);
  write_all(fd.get(), query.finish(2));
  FrameReader reader(fd.get());
  wire::Frame f;
  std::string error;
  ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
  ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
  ASSERT_EQ(f.kind, wire::Kind::Failure);
  EXPECT_EQ(f.fields.at(0).data, "request registry.query_value: field 2 'name': missing (text16 expected)");
  EXPECT_EQ(reader.next(f, error), FrameReader::Result::Closed);
}

TEST_F(ServedDevice, WindowsOfAProcessThatWentAreForgotten) {
  {
    RemoteDevice process(server_->socket_path(), wire::Role::Channel);
    Station& st = process.station();
    uint32_t tag = st.attach_process(31337);
    TopLevelWindow w;
    // The tag the device hands out fills the bits from 24 up, and the low bits are the process's
    // own: tag 1 gives 0x1000004.
    w.hwnd = (uint64_t(tag) << 24) | 4;
    w.process_id = 31337;
    w.class_name = u"Gone";
    w.visible = true;
    st.add_window(w);
    st.set_foreground(w.hwnd);
    // Proves that another client could see the window, so that the empty list later means it was
    // removed and not that it never arrived.
    EXPECT_TRUE(controller()->station().find(u"GONE", std::nullopt));
    // The thread that creates a Channel client counts as that process's main thread for the clock,
    // so it signs off before the client is destroyed.
    process.clock().leave();
  }
  EXPECT_TRUE(eventually([&] { return station().windows().empty(); }));
  // Read once without polling, so the foreground must be cleared no later than the moment the
  // window list is seen empty.
  EXPECT_EQ(station().foreground(), 0u);
}

TEST_F(ServedDevice, TheWaitCursorOfAProcessThatWentIsForgotten) {
  {
    RemoteDevice process(server_->socket_path(), wire::Role::Channel);
    process.station().set_wait_cursor(31338, true);
    EXPECT_TRUE(controller()->station().wait_cursor(31338));
    process.station().set_wait_cursor(31338, false);
    EXPECT_FALSE(station().wait_cursor(31338));
    // Switched on again after the explicit switch-off was checked, so that only the end of the
    // connection can clear it.
    process.station().set_wait_cursor(31338, true);
    process.clock().leave();
  }
  EXPECT_TRUE(eventually([&] { return !station().wait_cursor(31338); }));
}

TEST_F(ServedDevice, HardwareTurnsStoreTheAngleAndReachEveryProcess) {
  std::mutex mutex;
  std::vector<uint64_t> heard;  // wParam of each WM_SETTINGCHANGE the process got
  ProcessHooks hooks;
  hooks.broadcast = [&](uint32_t msg, uint64_t wparam, int64_t) {
    // The hook is called while the test thread goes on, so `heard` is touched only under the
    // mutex.
    std::lock_guard lock(mutex);
    if (msg == WM_SETTINGCHANGE) heard.push_back(wparam);
  };
  set_process_hooks(hooks);
  auto heard_count = [&] {
    std::lock_guard lock(mutex);
    return heard.size();
  };
  {
    RemoteDevice process(server_->socket_path(), wire::Role::Channel);
    auto control = controller();
    struct Way {
      const char* name;
      std::function<DisplayChange(int)> turn;
      bool hardware;  // stores the angle and tells the process
    } ways[] = {
        {"the emulator's own drivers", [&](int d) { return device_->drivers().rotate_display(d); }, true},
        {"the process's own change", [&](int d) { return process.drivers().set_display_orientation(d); }, false},
        {"a controller's change", [&](int d) { return control->drivers().set_display_orientation(d); }, true},
        {"a rotation asked over the socket", [&](int d) { return control->drivers().rotate_display(d); }, true},
    };
    int angle = 0, stored = 0;
    size_t told = 0;
    for (const Way& w : ways) {
      // The four ways turn to 90, 180, 270 and 0. The process's own change to 180 is neither
      // stored nor pushed, so the stored angle runs 90, 90, 270, 0 and the count of pushes 1, 1,
      // 2, 3.
      angle = (angle + 90) % 360;
      ASSERT_EQ(w.turn(angle), DisplayChange::Successful) << w.name;
      EXPECT_EQ(device_->drivers().display_orientation(), angle) << w.name;
      if (w.hardware) {
        stored = angle;
        ++told;
      }
      EXPECT_EQ(stored_angle(device_->registry()), stored) << w.name;
      // Pushes arrive in order: once this one is heard, an unwanted earlier one would be too.
      if (w.hardware) {
        EXPECT_TRUE(eventually([&] { return heard_count() >= told; })) << w.name;
      }
      EXPECT_EQ(heard_count(), told) << w.name;
    }
    // The display stands at 0 here. A refused turn to 90 must fail from a client and from the
    // device alike, and leave both the shown and the stored angle at 0.
    control->drivers().set_display_refusing(true);
    EXPECT_EQ(control->drivers().set_display_orientation(90), DisplayChange::Failed);
    EXPECT_EQ(device_->drivers().rotate_display(90), DisplayChange::Failed);
    EXPECT_EQ(device_->drivers().display_orientation(), angle);
    EXPECT_EQ(stored_angle(device_->registry()), stored);
    process.clock().leave();
  }
  // The hook refers to `heard` and `mutex` on this stack, so it must be taken out before they go.
  set_process_hooks({});
  std::lock_guard lock(mutex);
  EXPECT_EQ(heard, std::vector<uint64_t>(3, SETTINGCHANGE_RESET));
}

// The hooks may be replaced while a push is being delivered to the old ones: those stay alive
// until that delivery is done. The hook reads its capture only after the replacement.
TEST_F(ServedDevice, HooksReplacedDuringADeliveryLiveUntilItEnds) {
  struct Delivery {
    std::mutex mutex;
    std::condition_variable cv;
    bool inside = false, go_on = false, done = false;
  } d;
  ProcessHooks hooks;
  hooks.post = [s = &d](uint64_t, uint32_t msg, uint64_t, int64_t) {
    std::unique_lock lock(s->mutex);
    s->inside = true;
    s->cv.notify_all();
    s->cv.wait(lock, [s] { return s->go_on; });
    s->done = msg == 0x8002;
    s->cv.notify_all();
    return true;
  };
  set_process_hooks(hooks);
  RemoteDevice process(server_->socket_path(), wire::Role::Channel);
  // The post is addressed by pid, and the Channel client lives in this process, so its pid is the
  // test's own.
  ASSERT_TRUE(server_->push_post(uint32_t(::getpid()), 1, 0x8002, 0, 0));
  std::unique_lock lock(d.mutex);
  ASSERT_TRUE(d.cv.wait_for(lock, std::chrono::seconds(5), [&] { return d.inside; }));
  // Called with the mutex held and the old hook blocked until `go_on` is set below. Replacing the
  // hooks therefore must not wait for a running delivery, or the test would deadlock.
  set_process_hooks({});
  d.go_on = true;
  d.cv.notify_all();
  // Seeing `done` under the mutex means the hook has already let go of it, so `d` is no longer in
  // use when the test returns.
  EXPECT_TRUE(d.cv.wait_for(lock, std::chrono::seconds(5), [&] { return d.done; }));
  lock.unlock();
  process.clock().leave();
}

// A process that does not answer in time is listed with what the device knows of it, marked as
// not answering, and the others do not wait for it beyond the time each is given.
TEST_F(ServedDevice, AProcessThatDoesNotAnswerInTimeIsListedAsNotAnswering) {
  server_.reset();
  ServerOptions o{folder_ + "/device.sock", {}};
  o.answer_timeout = std::chrono::milliseconds(200);
  server_ = std::make_unique<Server>(*device_, o);
  struct Case {
    const char* what;
    std::chrono::milliseconds delay;  // before the process answers with its tree
    bool window;                      // a top-level window in the station
  } cases[] = {
      {"answers at once", std::chrono::milliseconds(0), true},
      {"late, with a window", std::chrono::milliseconds(1000), true},
      {"late, without a window", std::chrono::milliseconds(1000), false},
  };
  const uint32_t self = uint32_t(::getpid());
  // The asking controller is not listed itself, so 0 means that no Channel client is left.
  auto listed = [&] {
    auto control = controller();
    return transport::call<wire::Method::WindowTrees>(control->client()).size();
  };
  for (const Case& c : cases) {
    // The server forgets the previous case's process once it has seen it hang up.
    ASSERT_TRUE(eventually([&] { return listed() == 0; })) << c.what;
    ProcessHooks hooks;
    hooks.tree = [&](bool) {
      std::this_thread::sleep_for(c.delay);
      WindowNode n;
      n.hwnd = 0x1000004;
      // A class name the station does not know, which tells the process's own answer from what the
      // device fills in for it.
      n.class_name = "Answered";
      return std::vector<WindowNode>{n};
    };
    set_process_hooks(hooks);
    {
      RemoteDevice process(server_->socket_path(), wire::Role::Channel);
      TopLevelWindow w;
      if (c.window) {
        uint32_t tag = process.station().attach_process(self);
        w.hwnd = (uint64_t(tag) << 24) | 4;
        w.process_id = self;
        w.class_name = u"Slow";
        w.title = u"Slow window";
        w.visible = true;
        process.station().add_window(w);
      }
      auto control = controller();
      auto start = std::chrono::steady_clock::now();
      std::vector<WindowNode> nodes = transport::call<wire::Method::WindowTrees>(control->client());
      // 900 ms lies between the server's limit of 200 ms and the slow process's 1000 ms, so
      // passing shows that the list did not wait for the late answer.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << c.what;
      ASSERT_EQ(nodes.size(), 1u) << c.what;
      const WindowNode& n = nodes[0];
      EXPECT_EQ(n.pid, self) << c.what;
      if (c.delay.count() == 0) {
        EXPECT_TRUE(n.answering) << c.what;
        EXPECT_EQ(n.class_name, "Answered") << c.what;
      } else if (c.window) {
        EXPECT_FALSE(n.answering) << c.what;
        // With no answer in time, the entry is built from the window registered in the station:
        // its handle, class and title.
        EXPECT_EQ(n.hwnd, w.hwnd) << c.what;
        EXPECT_EQ(n.class_name, "Slow") << c.what;
        EXPECT_EQ(n.text, "Slow window") << c.what;
      } else {
        EXPECT_FALSE(n.answering) << c.what;
        EXPECT_EQ(n.hwnd, 0u) << c.what;
        // Without a window there is no handle to give, so the entry carries the program's short
        // name as its text.
        EXPECT_EQ(n.text, program_invocation_short_name) << c.what;
      }
      process.clock().leave();
    }
  }
  set_process_hooks({});
}

TEST_F(ServedDevice, TheClockSettingAndTheTimeZoneReachTheDeviceAndBack) {
  auto control = controller();
  TimeZone zone;
  // Biases are minutes with UTC = local time + bias: 300 is UTC-5, and the daylight bias of -60
  // makes it 240, UTC-4. The dates use the Windows recurring form, with year 0 and the day as a
  // week count: the second Sunday of March and the first Sunday of November, both at 2:00.
  zone.bias = 300;
  zone.standard_name = "EST";
  zone.daylight_name = "EDT";
  zone.daylight_bias = -60;
  zone.daylight_date = {0, 3, 0, 2, 2, 0, 0, 0};
  zone.standard_date = {0, 11, 0, 1, 2, 0, 0, 0};
  ASSERT_TRUE(control->drivers().set_time_zone(zone));
  EXPECT_EQ(device_->drivers().time_zone(), zone);
  EXPECT_EQ(control->drivers().time_zone(), zone);
  // A bias of 1440 minutes, a whole day, is out of range and must be refused.
  zone.bias = 24 * 60;
  EXPECT_FALSE(control->drivers().set_time_zone(zone));
  // Milliseconds since 1601-01-01 UTC. Taking off the 11644473600000 up to 1970 leaves
  // 1798192800000 in Unix time.
  const int64_t noon = 13442666400000;  // 2026-12-25 10:00 UTC
  ASSERT_TRUE(control->drivers().set_system_time_ms(noon));
  // The clock runs on from the value set, so the reading is given 5000 ms of room instead of being
  // compared for equality.
  EXPECT_LT(device_->drivers().system_time_ms() - noon, 5000);
  EXPECT_LT(control->drivers().system_time_ms() - noon, 5000);
}

}  // namespace
}  // namespace ce::device::transport
