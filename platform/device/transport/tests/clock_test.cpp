// The virtual clock across the socket: a process's threads that wait count as idle only while
// they really wait, deadlines fall due in order, and what the device hands a process (a push,
// the answer to a wait) keeps it busy until it has been acted on.
#include <atomic>

#include "device/kernel/clock.h"
#include "device/station/process_hooks.h"
#include "device/transport/methods.h"
#include "device/transport/remote.h"
#include "served_fixture.h"

namespace ce::device::transport {
namespace {

class ServedClock : public Served {
 protected:
  void SetUp() override { boot(true); }
};

// A thread of another "process" that waits like a message loop with a timer of `period` ms,
// counting the times its timer fell due.
class TimerThread {
 public:
  TimerThread(const std::string& socket, uint64_t period) {
    thread_ = std::thread([this, socket, period] {
      RemoteDevice process(socket, wire::Role::Channel);  // this thread is its main thread
      Clock& clock = process.clock();
      std::unique_lock lock(mutex_);
      clock_ = &clock;
      uint64_t next = clock.now_ms() + period;
      ready_.notify_all();
      while (!stop_) {
        clock.wait_until(lock, cv_, next, [&] { return stop_; });
        if (stop_) break;
        uint64_t now = clock.now_ms();
        if (now >= next) {
          due_at_.push_back(now);
          next += period;
        }
      }
      clock.leave();
      clock_ = nullptr;
    });
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return clock_ != nullptr; });
  }
  ~TimerThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  std::vector<uint64_t> due() {
    std::lock_guard lock(mutex_);
    return due_at_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_, ready_;
  Clock* clock_ = nullptr;
  bool stop_ = false;
  std::vector<uint64_t> due_at_;
  std::thread thread_;
};

TEST_F(ServedClock, AdvanceRunsEveryDeadlineOfAnotherProcessOnceInOrder) {
  TimerThread a(server_->socket_path(), 1000);
  TimerThread b(server_->socket_path(), 300);
  Clock& clock = device_->clock();
  clock.advance(0);
  EXPECT_TRUE(a.due().empty());
  clock.advance(1000);
  EXPECT_EQ(a.due(), (std::vector<uint64_t>{1000}));
  EXPECT_EQ(b.due(), (std::vector<uint64_t>{300, 600, 900}));
  clock.advance(999);
  EXPECT_EQ(a.due().size(), 1u);
  clock.advance(1);
  EXPECT_EQ(a.due(), (std::vector<uint64_t>{1000, 2000}));
  EXPECT_EQ(b.due().back(), 1800u);
  EXPECT_EQ(clock.now_ms(), 2000u);
}

TEST_F(ServedClock, AWaitOnTheDeviceTimesOutAtItsDeviceTime) {
  std::atomic<uint64_t> ended_at{0};
  std::atomic<bool> done{false}, connected{false};
  std::thread t([&] {
    RemoteDevice process(server_->socket_path(), wire::Role::Channel);
    connected = true;  // from here on the process holds the clock until it waits
    ObjectId e = process.objects().create_event("", false, false).id;
    WaitResult r = process.objects().wait({e}, false, 500);
    ended_at = process.clock().now_ms();
    done = r.status == WaitResult::Status::Timeout;
    process.clock().leave();
  });
  ASSERT_TRUE(eventually([&] { return connected.load(); }));
  device_->clock().advance(1000);
  // advance() came back only after the wait ended at 500 and its thread went on.
  EXPECT_TRUE(done);
  EXPECT_EQ(ended_at, 500u);
  t.join();
}

TEST_F(ServedClock, APushKeepsTheProcessBusyUntilItWasDelivered) {
  std::atomic<bool> delivered{false};
  ProcessHooks hooks;
  hooks.post = [&](uint64_t, uint32_t msg, uint64_t, int64_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    delivered = msg == 0x8001;
    return true;
  };
  set_process_hooks(hooks);
  RemoteDevice process(server_->socket_path(), wire::Role::Channel);
  process.clock().leave();  // this test thread is not the process's main thread
  uint32_t tag = process.station().attach_process(4242);
  TopLevelWindow w;
  w.hwnd = (uint64_t(tag) << 24) | 8;
  w.process_id = uint32_t(::getpid());
  process.station().add_window(w);

  auto control = controller();
  wire::Writer post(uint16_t(wire::Method::PostTo), wire::Kind::Request);
  post.u64(w.hwnd).u64(0x8001).u64(0).i64(0);
  wire::Frame reply = control->client().call(post);
  ASSERT_EQ(reply.fields.at(0).number, 1u);
  device_->clock().advance(0);
  EXPECT_TRUE(delivered);
  set_process_hooks({});
}

// A process connecting while a controller asks for the window trees over and over: the pushes
// those questions make reach its channel only after the reply to its hello (a push in the
// reply's place would end the process). Its clock proxy starting makes that moment long.
TEST_F(ServedClock, PushesWaitForTheReplyToTheChannelsHello) {
  ProcessHooks hooks;
  hooks.tree = [](bool) { return std::vector<WindowNode>{}; };
  set_process_hooks(hooks);
  std::atomic<bool> done{false};
  std::thread asking([&] {
    auto control = controller();
    while (!done) transport::call<wire::Method::WindowTrees>(control->client());
  });
  for (int i = 0; i < 100; ++i) RemoteDevice process(server_->socket_path(), wire::Role::Channel);
  done = true;
  asking.join();
}

}  // namespace
}  // namespace ce::device::transport
