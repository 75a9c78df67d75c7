// A registry read across the device socket: a value read by a client process from a running
// ceemu, one round trip each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "device/registry/registry.h"
#include "device/transport/remote_device.h"
#include "device/transport/socket.h"

// Times registry reads made through a socket to a separate ceemu process. Each benchmark starts
// its own emulator in a temporary folder, connects as a controller and stores one value before the
// timed loop, so setup is not measured. The two differ only in whether the key is opened again for
// each read.
extern char** environ;

namespace {

using namespace ce::device;

struct Emulator {
  // Must stay declared before socket, whose initializer uses it.
  std::string folder = transport::make_temporary_folder("bench");
  std::string socket = folder + "/run/ceemu.sock";
  pid_t pid = 0;

  Emulator() {
    std::string program = std::string(CE_BIN_DIR) + "/ceemu";
    std::string device = folder + "/device";
    std::vector<char*> argv = {program.data(), const_cast<char*>("--socket"), socket.data(),
                               const_cast<char*>("--clock"), const_cast<char*>("virtual"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps ceemu's output out of the benchmark report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn returns before ceemu is listening, so this polls until a connection succeeds: up
    // to 1000 tries, 5 ms apart.
    for (int i = 0; i < 1000; ++i) {
      std::string error;
      if (transport::connect_to(socket, error)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~Emulator() {
    ::kill(pid, SIGTERM);
    int status;
    // Waits for the process to end before its folder is deleted.
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder);
  }
};

void RegistryReadAcrossTheSocket(benchmark::State& state) {
  Emulator emulator;
  // Declared after emulator, so it is destroyed first, while ceemu is still running.
  transport::RemoteDevice device(emulator.socket, wire::Role::Controller);
  Registry& reg = device.registry();
  KeyId key = 0;
  bool created = false;
  reg.create_key(kLocalMachine, u"Software\\Bench", key, created);
  // Type 4 is REG_DWORD; the bytes are little-endian, giving 60.
  reg.set_value(key, u"Level", 4, {60, 0, 0, 0});
  uint32_t type = 0;
  std::vector<uint8_t> data;
  for (auto _ : state) {
    reg.query_value(key, u"Level", type, data);
    benchmark::DoNotOptimize(data);
  }
  if (data.size() != 4 || data[0] != 60) state.SkipWithError("the value did not read back");
}
// Wall time is what counts, as CPU time here would omit the wait for ceemu.
BENCHMARK(RegistryReadAcrossTheSocket)->UseRealTime();

void RegistryOpenAndReadAcrossTheSocket(benchmark::State& state) {
  Emulator emulator;
  transport::RemoteDevice device(emulator.socket, wire::Role::Controller);
  Registry& reg = device.registry();
  KeyId key = 0;
  bool created = false;
  reg.create_key(kLocalMachine, u"Software\\Bench", key, created);
  reg.set_value(key, u"Level", 4, {60, 0, 0, 0});
  uint32_t type = 0;
  std::vector<uint8_t> data;
  for (auto _ : state) {
    // Overwrites key with the newly opened one, which the query below then uses.
    reg.open_key(kLocalMachine, u"Software\\Bench", key);
    reg.query_value(key, u"Level", type, data);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(RegistryOpenAndReadAcrossTheSocket)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
