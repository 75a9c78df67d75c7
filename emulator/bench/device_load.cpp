// Load on a running ceemu from many concurrent clients, in two shapes:
//   fresh: each call is a connection of its own, as every cectl command makes one: connect,
//          hello, open a key, read or set a value, close;
//   open:  back-to-back reads and sets on one connection per client.
// Reports calls a second, the latency's median and 99th percentile, the connection attempts the
// device refused (its listen queue full), and ceemu's peak resident memory and thread count.
//
// usage: device_load [--clients N] [--seconds S] [--shape fresh|open|both] [--socket PATH]
// Without --socket it starts a headless ceemu of its own (beside this program's bin/).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "device/registry/registry.h"
#include "device/transport/methods.h"
#include "device/transport/socket.h"
#include "device/transport/wire.h"

extern char** environ;

namespace {

using namespace ce::device;
using Clock = std::chrono::steady_clock;

struct Options {
  int clients = 200;
  double seconds = 5;
  std::string shape = "both";
  std::string socket;
};

// A ceemu of the benchmark's own, on a fresh device folder.
struct Emulator {
  std::string folder;
  pid_t pid = 0;

  explicit Emulator(const std::string& bin) {
    folder = transport::make_temporary_folder("device-load");
    std::string program = bin + "/ceemu";
    std::string device = folder + "/device";
    std::vector<char*> argv = {program.data(), const_cast<char*>("--device"), device.data(),
                               const_cast<char*>("--headless"), const_cast<char*>("--shell"),
                               const_cast<char*>("none"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  std::string socket() const { return folder + "/device/run/ceemu.sock"; }
  ~Emulator() {
    if (pid) {
      ::kill(pid, SIGTERM);
      int status;
      waitpid(pid, &status, 0);
    }
    std::filesystem::remove_all(folder);
  }
};

// The pid of the process serving `path` (the peer of a connection to it).
pid_t server_pid(const std::string& path) {
  std::string error;
  transport::Fd fd = transport::connect_to(path, error);
  if (!fd) return 0;
  auto peer = transport::peer_credentials(fd.get());
  return peer ? peer->pid : 0;
}

// One client's connection, speaking the protocol directly so that the driver costs little.
class Connection {
 public:
  // Connects without waiting in the kernel: a full listen queue is counted as refused and tried
  // again, as the connection of a client that gives up would be.
  bool connect(const std::string& path, std::atomic<uint64_t>& refused) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), std::min(path.size() + 1, sizeof addr.sun_path - 1));
    for (int attempt = 0; attempt < 100000; ++attempt) {
      fd_ = transport::Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
      if (!fd_) return false;
      if (::connect(fd_.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        int flags = ::fcntl(fd_.get(), F_GETFL);
        ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
        reader_.emplace(fd_.get());
        return true;
      }
      if (errno != EAGAIN) return false;
      ++refused;
      std::this_thread::yield();
    }
    return false;
  }
  bool call(wire::Writer& w, wire::Frame& reply) {
    if (!transport::write_all(fd_.get(), w.finish(++id_))) return false;
    std::string error;
    return reader_->next(reply, error) == transport::FrameReader::Result::Frame && reply.kind == wire::Kind::Reply;
  }
  bool hello() {
    wire::Writer w(uint16_t(wire::Method::Hello), wire::Kind::Request);
    w.u64(wire::kProtocolVersion).u64(uint64_t(wire::Role::Controller)).u64(uint64_t(::getpid())).u64(0).text("device_load").u64(0);
    wire::Frame f;
    return call(w, f);
  }
  KeyId open_key() {
    wire::Writer w(uint16_t(wire::Method::RegCreate), wire::Kind::Request);
    w.u64(kLocalMachine).text16(u"Software\\Load");
    wire::Frame f;
    if (!call(w, f) || f.fields.size() < 2 || f.fields[0].number != 0) return 0;
    return f.fields[1].number;
  }
  // A read or (every other call) a set of the key's value.
  bool use_key(KeyId key, uint64_t n) {
    wire::Frame f;
    if (n % 2) {
      wire::Writer w(uint16_t(wire::Method::RegSet), wire::Kind::Request);
      uint8_t data[4] = {uint8_t(n), uint8_t(n >> 8), 0, 0};
      w.u64(key).text16(u"Level").u64(4).bytes(data);
      return call(w, f);
    }
    wire::Writer w(uint16_t(wire::Method::RegQuery), wire::Kind::Request);
    w.u64(key).text16(u"Level");
    return call(w, f);
  }
  void close() {
    reader_.reset();
    fd_.reset();
  }

 private:
  transport::Fd fd_;
  std::optional<transport::FrameReader> reader_;
  uint32_t id_ = 0;
};

// Samples ceemu's resident memory and threads while a shape runs.
struct Sampler {
  pid_t pid;
  std::atomic<bool> stop{false};
  long peak_threads = 0;
  long peak_rss_kb = 0;
  std::thread thread;

  explicit Sampler(pid_t p) : pid(p) {
    thread = std::thread([this] {
      while (!stop) {
        sample();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      sample();
    });
  }
  void sample() {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with("Threads:")) peak_threads = std::max(peak_threads, std::stol(line.substr(8)));
      if (line.starts_with("VmRSS:")) peak_rss_kb = std::max(peak_rss_kb, std::stol(line.substr(6)));
    }
  }
  void finish() {
    stop = true;
    thread.join();
  }
};

struct Outcome {
  std::vector<uint32_t> latencies_us;
  uint64_t failed = 0;
};

void run_shape(const Options& o, const std::string& socket, pid_t emu, bool fresh) {
  std::atomic<uint64_t> refused{0};
  std::atomic<bool> go{false};
  std::vector<Outcome> outcomes(size_t(o.clients));
  std::vector<std::thread> clients;
  Clock::time_point until;
  for (int i = 0; i < o.clients; ++i) {
    clients.emplace_back([&, i] {
      Outcome& out = outcomes[size_t(i)];
      out.latencies_us.reserve(1 << 16);
      while (!go) std::this_thread::yield();
      Connection c;
      KeyId key = 0;
      if (!fresh) {
        if (!c.connect(socket, refused) || !c.hello() || !(key = c.open_key())) {
          ++out.failed;
          return;
        }
      }
      for (uint64_t n = uint64_t(i);; ++n) {
        auto t0 = Clock::now();
        if (t0 >= until) break;
        bool ok;
        if (fresh) {
          ok = c.connect(socket, refused) && c.hello() && (key = c.open_key()) && c.use_key(key, n);
          c.close();
        } else {
          ok = c.use_key(key, n);
        }
        if (!ok) {
          ++out.failed;
          if (!fresh) return;
          continue;
        }
        out.latencies_us.push_back(uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count()));
      }
    });
  }
  Sampler sampler(emu);
  auto start = Clock::now();
  until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  go = true;
  for (auto& t : clients) t.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  sampler.finish();

  std::vector<uint32_t> all;
  uint64_t failed = 0;
  for (auto& out : outcomes) {
    all.insert(all.end(), out.latencies_us.begin(), out.latencies_us.end());
    failed += out.failed;
  }
  std::sort(all.begin(), all.end());
  auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * double(all.size())))] / 1000.0; };
  std::printf("%-5s %d clients, %.1f s: %9.0f calls/s  p50 %7.3f ms  p99 %7.3f ms  refused %llu  failed %llu  "
              "ceemu peak RSS %.1f MiB, peak threads %ld\n",
              fresh ? "fresh" : "open", o.clients, elapsed, double(all.size()) / elapsed, pct(0.50), pct(0.99),
              static_cast<unsigned long long>(refused.load()), static_cast<unsigned long long>(failed),
              double(sampler.peak_rss_kb) / 1024.0, sampler.peak_threads);
  std::fflush(stdout);
}

std::string bin_dir() {
  std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  return (self.parent_path().parent_path() / "bin").string();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "device_load: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--clients") o.clients = std::max(1, std::atoi(value().c_str()));
    else if (a == "--seconds") o.seconds = std::max(0.1, std::atof(value().c_str()));
    else if (a == "--shape") o.shape = value();
    else if (a == "--socket") o.socket = value();
    else {
      std::fprintf(stderr, "usage: device_load [--clients N] [--seconds S] [--shape fresh|open|both] [--socket PATH]\n");
      return 2;
    }
  }
  if (o.shape != "fresh" && o.shape != "open" && o.shape != "both") {
    std::fprintf(stderr, "device_load: --shape %s: fresh, open or both\n", o.shape.c_str());
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::optional<Emulator> own;
  std::string socket = o.socket;
  if (socket.empty()) {
    own.emplace(bin_dir());
    socket = own->socket();
  }
  pid_t emu = 0;
  for (int i = 0; i < 2000 && !emu; ++i) {
    emu = server_pid(socket);
    if (!emu) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!emu) {
    std::fprintf(stderr, "device_load: no device answers at %s\n", socket.c_str());
    return 1;
  }
  if (o.shape != "open") run_shape(o, socket, emu, true);
  if (o.shape != "fresh") run_shape(o, socket, emu, false);
  return 0;
}
