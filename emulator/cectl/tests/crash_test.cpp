// The hive survives the device being killed at any moment: cycles of a registry write and
// flush, with ceemu killed (SIGKILL) at a random point of each cycle and started again on the
// same folder. The hive must always load, and every value whose flush was answered must be
// there.
#include <random>
#include <thread>

#include "device/registry/registry.h"
#include "device/transport/remote_device.h"
#include "harness.h"

namespace e2e {
namespace {

using ce::device::KeyId;
using ce::device::transport::RemoteDevice;

class Crash : public Emulator {};

std::vector<uint8_t> dword(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

std::u16string name_of(int i) {
  std::string n = "v" + std::to_string(i);
  return std::u16string(n.begin(), n.end());
}

TEST_F(Crash, FlushedValuesSurviveAKillAtAnyMoment) {
  constexpr int kCycles = 1000;
  std::mt19937 random(20240611);
  std::vector<int> flushed;  // values whose flush was answered
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    start();
    if (HasFatalFailure()) return;
    auto device = std::make_unique<RemoteDevice>(socket_, ce::device::wire::Role::Controller);
    ce::device::Registry& reg = device->registry();
    KeyId key = 0;
    bool created = false;
    ASSERT_EQ(reg.create_key(ce::device::kLocalMachine, u"Software\\Crash", key, created), 0) << "cycle " << cycle;
    // What the last cycles flushed is there.
    for (size_t i = flushed.size() > 3 ? flushed.size() - 3 : 0; i < flushed.size(); ++i) {
      uint32_t type = 0;
      std::vector<uint8_t> data;
      ASSERT_EQ(reg.query_value(key, name_of(flushed[i]), type, data), 0) << "cycle " << cycle << ": v" << flushed[i] << " lost";
      ASSERT_EQ(data, dword(uint32_t(flushed[i])));
    }
    // Write and flush while the device is killed at a random moment.
    std::thread writer([&, cycle] {
      try {
        if (reg.set_value(key, name_of(cycle), 4, dword(uint32_t(cycle))) == 0 && reg.flush(key) == 0) flushed.push_back(cycle);
      } catch (const std::exception&) {
        // The device went first.
      }
    });
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
    kill_hard();
    writer.join();
    device.reset();
  }
  start();
  RemoteDevice device(socket_, ce::device::wire::Role::Controller);
  KeyId key = 0;
  ASSERT_EQ(device.registry().open_key(ce::device::kLocalMachine, u"Software\\Crash", key), 0);
  for (int v : flushed) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(device.registry().query_value(key, name_of(v), type, data), 0) << "v" << v << " lost";
  }
  RecordProperty("flushed", int(flushed.size()));
  EXPECT_GT(flushed.size(), 0u);
  EXPECT_LT(flushed.size(), size_t(kCycles));  // some kills came before the flush
}

}  // namespace
}  // namespace e2e
