// What one client, or many, can make the served device hold: memory for frames that have not
// arrived, connections, threads, and descriptors.
#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "device/kernel/log.h"
#include "device/registry/registry.h"
#include "device/transport/methods.h"
#include "served_fixture.h"

namespace ce::device::transport {
namespace {

long status_field(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
  return -1;
}

std::vector<uint8_t> length_word(uint32_t n) { return {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}; }

class ServedLimits : public Served {
 protected:
  void serve(ServerOptions o) {
    server_.reset();
    o.socket_path = folder_ + "/device.sock";
    server_ = std::make_unique<Server>(*device_, std::move(o));
  }
  Fd hello_connection() {
    Fd fd = raw_connection();
    wire::Writer hello(uint16_t(wire::Method::Hello), wire::Kind::Request);
    hello.u64(wire::kProtocolVersion).u64(uint64_t(wire::Role::Controller)).u64(0).u64(0).text("limits").u64(0);
    write_all(fd.get(), hello.finish(1));
    FrameReader reader(fd.get());
    wire::Frame f;
    std::string error;
    EXPECT_EQ(reader.next(f, error), FrameReader::Result::Frame);
    EXPECT_EQ(f.kind, wire::Kind::Reply);
    return fd;
  }
  // The failure the device answers with before it closes the connection; empty when it
  // answered otherwise.
  static std::string failure_then_close(int fd) {
    FrameReader reader(fd);
    wire::Frame f;
    std::string error;
    if (reader.next(f, error) != FrameReader::Result::Frame || f.kind != wire::Kind::Failure) return "";
    if (reader.next(f, error) != FrameReader::Result::Closed) return "not closed";
    return f.fields.at(0).data;
  }
  bool logged(const std::string& text) {
    for (const auto& e : device_->log().since(0))
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
};

// A length word alone costs the device what arrived, not what it announces.
TEST_F(ServedLimits, AnAnnouncedFrameIsNotReservedBeforeItArrives) {
  const long before = status_field("VmRSS");
  std::vector<Fd> clients;
  for (int i = 0; i < 20; ++i) {
    clients.push_back(raw_connection());
    write_all(clients.back().get(), length_word(wire::kMaxFrame));
  }
  // A connection behind them all is served: the device has read what came before.
  Fd last = hello_connection();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LT(status_field("VmRSS") - before, 32 * 1024) << "kB more for 20 announced frames of 16 MiB";
}

// A client that asks and asks without reading its replies makes the device hold one reply, not
// one for each request; once it reads, every request is answered in order.
TEST_F(ServedLimits, RepliesNotReadAreNotPiledUp) {
  for (int i = 0; i < 256; ++i) device_->log().write(std::string(4096, 'x'));  // a reply of 1 MiB
  Fd fd = hello_connection();
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
  const long before = status_field("VmRSS");
  std::vector<uint8_t> asks;
  for (uint32_t id = 2; id < 202; ++id) {
    wire::Writer since(uint16_t(wire::Method::LogSince), wire::Kind::Request);
    since.u64(0);
    std::vector<uint8_t> f = since.finish(id);
    asks.insert(asks.end(), f.begin(), f.end());
  }
  size_t sent = 0;
  for (int round = 0; round < 50 && sent < asks.size(); ++round) {
    ssize_t n = ::send(fd.get(), asks.data() + sent, asks.size() - sent, MSG_NOSIGNAL);
    if (n > 0) sent += size_t(n);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LT(status_field("VmRSS") - before, 48 * 1024) << "kB more for 200 replies of 1 MiB asked and not read";
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  ASSERT_TRUE(write_all(fd.get(), std::span(asks).subspan(sent)));
  FrameReader reader(fd.get());
  for (uint32_t id = 2; id < 202; ++id) {
    wire::Frame f;
    std::string error;
    ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame) << id;
    ASSERT_EQ(f.kind, wire::Kind::Reply) << id;
    ASSERT_EQ(f.id, id);
  }
}

// A frame whose bytes stop coming is given up after the timeout, whatever part of it came.
TEST_F(ServedLimits, AHalfSentFrameClosesItsConnectionAfterTheTimeout) {
  ServerOptions o;
  o.frame_timeout = std::chrono::milliseconds(200);
  serve(o);
  wire::Writer query(uint16_t(wire::Method::RegQuery), wire::Kind::Request);
  query.u64(kLocalMachine).text16(u"Level");
  std::vector<uint8_t> frame = query.finish(2);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* said;
  } cases[] = {
      {"part of a length word", {9, 0}, "(2 bytes arrived)"},
      {"a length word alone", length_word(1000), "(4 of 1004 bytes arrived)"},
      {"all but the last byte", std::vector<uint8_t>(frame.begin(), frame.end() - 1),
       "bytes arrived)"},
  };
  for (const Case& c : cases) {
    Fd fd = hello_connection();
    write_all(fd.get(), c.bytes);
    auto start = std::chrono::steady_clock::now();
    std::string said = failure_then_close(fd.get());
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_NE(said.find("a frame stayed unfinished for 200 ms"), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    EXPECT_GE(waited, std::chrono::milliseconds(150)) << c.what;
    EXPECT_TRUE(logged("closed a connection of process " + std::to_string(::getpid()) + ": a frame stayed unfinished")) << c.what;
  }
  // A whole frame sent slowly, within the timeout, is served.
  Fd fd = hello_connection();
  write_all(fd.get(), std::span(frame).first(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  write_all(fd.get(), std::span(frame).subspan(5));
  FrameReader reader(fd.get());
  wire::Frame f;
  std::string error;
  ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
  EXPECT_EQ(f.kind, wire::Kind::Reply);
}

// Beyond the most connections the device serves, a new one is told why and closed; the open
// ones go on, and once one closes a new one is served again.
TEST_F(ServedLimits, ConnectionsBeyondTheLimitAreRefusedWithAReason) {
  ServerOptions o;
  o.max_connections = 4;
  serve(o);
  std::vector<Fd> open;
  for (int i = 0; i < 4; ++i) open.push_back(hello_connection());
  for (int i = 0; i < 2; ++i) {
    Fd extra = raw_connection();
    EXPECT_EQ(failure_then_close(extra.get()), "4 connections are open, the most this device serves");
  }
  // A client of the transport says so too.
  try {
    controller();
    ADD_FAILURE() << "a fifth connection was served";
  } catch (const TransportError& e) {
    EXPECT_STREQ(e.what(), "4 connections are open, the most this device serves");
  }
  EXPECT_TRUE(logged("refused a connection of process " + std::to_string(::getpid()) +
                     ": 4 connections are open, the most this device serves"));
  open.pop_back();
  EXPECT_TRUE(eventually([&] {
    try {
      return controller()->screen().width == 240;
    } catch (const TransportError&) {
      return false;
    }
  }));
  EXPECT_TRUE(logged("serving new connections again (refused "));
}

// The frames every connection has begun are bounded together: the client that would pass the
// bound is refused, the others keep what they sent.
TEST_F(ServedLimits, UnfinishedFramesOfAllClientsAreBounded) {
  ServerOptions o;
  o.max_held_bytes = 1 << 20;
  serve(o);
  wire::Writer big(uint16_t(wire::Method::RegSet), wire::Kind::Request);
  KeyId key = 0;
  bool created = false;
  ASSERT_EQ(device_->registry().create_key(kLocalMachine, u"Software\\Big", key, created), 0);
  big.u64(key).text16(u"Blob").u64(3).bytes(std::vector<uint8_t>(700 * 1024, 7));
  std::vector<uint8_t> frame = big.finish(2);
  const size_t part = 600 * 1024;
  Fd first = hello_connection();
  Fd second = hello_connection();
  // The device has read all the first client sent before the second begins.
  auto unread = [](int fd) {
    int n = 0;
    ::ioctl(fd, SIOCOUTQ, &n);
    return n;
  };
  write_all(first.get(), std::span(frame).first(part));
  ASSERT_TRUE(eventually([&] { return unread(first.get()) == 0; }));
  write_all(second.get(), std::span(frame).first(part));
  EXPECT_EQ(failure_then_close(second.get()), "unfinished frames of all connections would hold more than 1 MiB");
  write_all(first.get(), std::span(frame).subspan(part));
  FrameReader reader(first.get());
  wire::Frame f;
  std::string error;
  ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
  EXPECT_EQ(f.kind, wire::Kind::Reply) << f.fields.at(0).data;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  EXPECT_EQ(device_->registry().query_value(key, u"Blob", type, data), 0);
  EXPECT_EQ(data.size(), 700u * 1024);
}

// A connection that calls back to back is served as quickly as the device can, and what it
// sends after the quick calls is dealt with as on any connection: a wait it hangs up in ends,
// garbage closes it with a reason.
TEST_F(ServedLimits, AConnectionCallingBackToBackKeepsEveryRule) {
  enum class Then { HangUpInAWait, Garbage };
  for (Then then : {Then::HangUpInAWait, Then::Garbage}) {
    Fd fd = hello_connection();
    FrameReader reader(fd.get());
    for (uint32_t id = 2; id < 40; ++id) {
      wire::Writer query(uint16_t(wire::Method::RegQuery), wire::Kind::Request);
      query.u64(kLocalMachine).text16(u"Missing");
      ASSERT_TRUE(write_all(fd.get(), query.finish(id)));
      wire::Frame f;
      std::string error;
      ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
      ASSERT_EQ(f.kind, wire::Kind::Reply);
      ASSERT_EQ(f.id, id);
    }
    if (then == Then::HangUpInAWait) {
      ObjectId id = device_->objects().create_event("Test/BackToBack", false, false).id;
      wire::Writer wait(uint16_t(wire::Method::Wait), wire::Kind::Request);
      wait.u64(1).u64(id).boolean(false).u64(Objects::kInfinite);
      write_all(fd.get(), wait.finish(99));
      ASSERT_TRUE(eventually([&] { return event("Test/BackToBack")->waiters == 1; }));
      fd.reset();
      EXPECT_TRUE(eventually([&] { return event("Test/BackToBack")->waiters == 0; }));
    } else {
      write_all(fd.get(), std::vector<uint8_t>(16, 0xEE));
      std::string said = failure_then_close(fd.get());
      EXPECT_NE(said.find("exceeds the limit"), std::string::npos) << said;
    }
  }
}

// Idle connections cost the device no thread each.
TEST_F(ServedLimits, IdleConnectionsTakeNoThreadEach) {
  const long before = status_field("Threads");
  std::vector<Fd> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(hello_connection());
  EXPECT_LT(status_field("Threads") - before, 8);
  EXPECT_EQ(controller()->screen().width, 240);
}

// Out of descriptors, the device neither spins nor stops serving its connections; the
// connections that wait are served once descriptors are free again.
TEST_F(ServedLimits, RunningOutOfDescriptorsNeitherSpinsNorStopsTheDevice) {
#if defined(__SANITIZE_ADDRESS__)
  // Not a fault of the device: the sanitized build's check of member calls on polymorphic objects
  // (UBSan's vptr check) looks the object's type up in a small cache, and on a miss first finds
  // out whether the object's memory is readable by writing it to a pipe. With no descriptor left
  // for that pipe, it takes the live log the loop writes to when accept fails for an object with
  // an invalid vptr and ends the test.
  GTEST_SKIP() << "the sanitizers' vptr check needs descriptors of its own";
#endif
  auto good = controller();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Every descriptor but one is taken; the connection made with that one waits for the device,
  // which has none left to accept it.
  std::vector<Fd> taken;
  rlimit low = saved;
  low.rlim_cur = rlim_t(::dup(0)) + 16;
  ::close(int(low.rlim_cur - 16));
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  for (Fd fd(::dup(0)); fd; fd = Fd(::dup(0))) taken.push_back(std::move(fd));
  taken.pop_back();
  std::string error;
  Fd waiting = connect_to(server_->socket_path(), error);
  ASSERT_TRUE(waiting) << error;
  auto lines = [&] {
    int n = 0;
    for (const auto& e : device_->log().since(0)) n += e.text.find("socket: cannot accept connections: Too many open files") != std::string::npos;
    return n;
  };
  ASSERT_TRUE(eventually([&] { return lines() > 0; }));

  rusage r0{}, r1{};
  ::getrusage(RUSAGE_SELF, &r0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::getrusage(RUSAGE_SELF, &r1);
  auto cpu_ms = [](const rusage& r) { return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000; };
  EXPECT_LT(cpu_ms(r1) - cpu_ms(r0), 150) << "ms of processor time in half a second without descriptors";
  EXPECT_EQ(good->screen().width, 240);
  EXPECT_EQ(lines(), 1);

  // The waiting connection is served once there are descriptors again.
  wire::Writer hello(uint16_t(wire::Method::Hello), wire::Kind::Request);
  hello.u64(wire::kProtocolVersion).u64(uint64_t(wire::Role::Controller)).u64(0).u64(0).text("late").u64(0);
  ASSERT_TRUE(write_all(waiting.get(), hello.finish(1)));
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  FrameReader reader(waiting.get());
  wire::Frame f;
  ASSERT_EQ(reader.next(f, error), FrameReader::Result::Frame);
  EXPECT_EQ(f.kind, wire::Kind::Reply);
  EXPECT_TRUE(logged("socket: accepting connections again"));
}

}  // namespace
}  // namespace ce::device::transport
