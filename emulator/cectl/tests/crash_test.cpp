// The hive survives the device being killed at any moment: runs of registry writes, each
// flushed, with ceemu killed (SIGKILL) at a random moment of each run and started again on the
// same folder. The hive must always load, and every value whose flush was answered must be
// there.
#include <filesystem>
#include <random>
#include <thread>

#include "device/registry/registry.h"
#include "device/transport/remote_device.h"
#include "harness.h"

namespace e2e {
namespace {

using ce::device::KeyId;
using ce::device::transport::RemoteDevice;

// A process killed outright leaves the page cache as it was, so the kills test the hive's
// write-and-rename whatever the medium: the folder is put in memory when the host has a memory
// file system, where each flush takes microseconds rather than milliseconds.
class Crash : public Emulator {
 protected:
  void SetUp() override {
    if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    Emulator::SetUp();
  }
};

// How long one set and flush takes here, in microseconds.
int64_t cycle_micros(ce::device::Registry& reg, KeyId key) {
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    reg.set_value(key, u"warm", 4, {1, 0, 0, 0});
    reg.flush(key);
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count() / 20 + 1;
}

std::vector<uint8_t> dword(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

std::u16string name_of(int i) {
  std::string n = "v" + std::to_string(i);
  return std::u16string(n.begin(), n.end());
}

TEST_F(Crash, FlushedValuesSurviveAKillAtAnyMoment) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kRuns = 40;  // a sanitized ceemu starts several times slower
#else
  constexpr int kRuns = 1000;
#endif
  std::mt19937 random(20240611);
  std::vector<int> flushed;  // values whose flush was answered
  int next = 0;
  for (int run = 0; run < kRuns; ++run) {
    start({"--shell", "none"});  // the registry alone: no shell, which would outlive the kill
    if (HasFatalFailure()) return;
    auto device = std::make_unique<RemoteDevice>(socket_, ce::device::wire::Role::Controller);
    ce::device::Registry& reg = device->registry();
    KeyId key = 0;
    bool created = false;
    ASSERT_EQ(reg.create_key(ce::device::kLocalMachine, u"Software\\Crash", key, created), 0) << "run " << run;
    static const int64_t micros = cycle_micros(reg, key);
    // What the last runs flushed is there.
    for (size_t i = flushed.size() > 4 ? flushed.size() - 4 : 0; i < flushed.size(); ++i) {
      uint32_t type = 0;
      std::vector<uint8_t> data;
      ASSERT_EQ(reg.query_value(key, name_of(flushed[i]), type, data), 0) << "run " << run << ": v" << flushed[i] << " lost";
      ASSERT_EQ(data, dword(uint32_t(flushed[i])));
    }
    // Set and flush one value after another until the device is killed, at a random moment.
    std::thread writer([&] {
      try {
        for (;;) {
          int v = next++;
          if (reg.set_value(key, name_of(v), 4, dword(uint32_t(v))) != 0 || reg.flush(key) != 0) break;
          flushed.push_back(v);
        }
      } catch (const std::exception&) {
        // The device went.
      }
    });
    std::this_thread::sleep_for(std::chrono::microseconds(int64_t(random()) % (100 * micros)));
    kill_hard();
    writer.join();
    device.reset();
  }
  start({"--shell", "none"});
  RemoteDevice device(socket_, ce::device::wire::Role::Controller);
  KeyId key = 0;
  ASSERT_EQ(device.registry().open_key(ce::device::kLocalMachine, u"Software\\Crash", key), 0);
  for (int v : flushed) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(device.registry().query_value(key, name_of(v), type, data), 0) << "v" << v << " lost";
  }
  RecordProperty("flushed", int(flushed.size()));
  RecordProperty("written", next);
  // The kills fell after flushes and in the middle of writes, both many times.
  EXPECT_GT(flushed.size(), size_t(kRuns) / 4);
  EXPECT_GT(next - int(flushed.size()), kRuns / 4);
}

}  // namespace
}  // namespace e2e
