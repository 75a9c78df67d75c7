// The window trees of a running handset as cectl windows asks for them: the power settings'
// sheet on its Advanced page (the shell's Today screen beside it), one call each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <windows.h>
#include <prsht.h>

#include "device/processes/launcher.h"
#include "device/transport/remote.h"
#include "device/transport/remote_device.h"
#include "device/transport/socket.h"

// POSIX has a program declare this array itself; posix_spawn gets it below so that ceemu inherits
// the benchmark's environment.
extern char** environ;

namespace {

using namespace ce::device;

// Owns a headless ceemu process and the temporary folder it lives in. The fields are built in the
// order they stand, so folder must come before socket, which is made from it.
struct Handset {
  std::string folder = transport::make_temporary_folder("bench");
  std::string socket = folder + "/device/run/ceemu.sock";
  pid_t pid = 0;

  Handset() {
    std::string program = std::string(CE_BIN_DIR) + "/ceemu";
    std::string device = folder + "/device";
    std::vector<char*> argv = {program.data(), const_cast<char*>("--device"), device.data(), const_cast<char*>("--headless"),
                               const_cast<char*>("--clock"), const_cast<char*>("real"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output goes to /dev/null so that its start-up lines do not mix with the
    // benchmark's report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The socket answers only once ceemu has booted, so connecting is retried up to 1000 times, 5
    // ms apart: about five seconds of sleep at most.
    for (int i = 0; i < 1000; ++i) {
      std::string error;
      if (transport::connect_to(socket, error)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // SIGTERM makes ceemu close its programs and save the registry; waiting for its exit before the
  // folder goes keeps it from writing into a folder being removed.
  ~Handset() {
    ::kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder);
  }
};

uint64_t sheet_of(const std::vector<WindowNode>& nodes) {
  for (const WindowNode& n : nodes)
    if (n.class_name == "PropertySheet") return n.hwnd;
  return 0;
}

void WindowTreesOfThePowerSheet(benchmark::State& state) {
  Handset handset;
  transport::RemoteDevice device(handset.socket, wire::Role::Controller);
  if (device.launcher().launch("\\windows\\powerprops.exe", "", 1).error) return state.SkipWithError("powerprops did not start");
  auto [met, found] = transport::call<wire::Method::WaitWindow>(device.client(), uint32_t(0), std::optional<std::string>("PropertySheet"),
                                                                std::optional<std::string>(), false, uint64_t(20000));
  if (!met) return state.SkipWithError("the sheet did not come up");
  // Page indexes start at 0, so 1 picks the sheet's second page. WaitIdle then lets the device
  // settle on that page before timing starts.
  transport::call<wire::Method::SendTo>(device.client(), found.at(0).hwnd, uint32_t(PSM_SETCURSEL), uint64_t(1), int64_t(0));
  transport::call<wire::Method::WaitIdle>(device.client(), uint64_t(20000));
  const bool trees = state.range(0) == 1;
  size_t windows = 0;
  // Only this loop is timed; the boot, the launch and the page change above happen once per run of
  // the function.
  for (auto _ : state) {
    if (trees) {
      std::vector<WindowNode> nodes = transport::call<wire::Method::WindowTrees>(device.client());
      windows = nodes.size();
      benchmark::DoNotOptimize(nodes);
    } else {
      // The floor: one message sent to the sheet and answered, through the same channel.
      auto answer = transport::call<wire::Method::SendTo>(device.client(), found.at(0).hwnd, uint32_t(WM_NULL), uint64_t(0), int64_t(0));
      benchmark::DoNotOptimize(answer);
    }
  }
  if (trees) state.counters["windows"] = double(windows);
}
// 1: the whole trees; 0: a WM_NULL sent to the sheet, for comparison.
BENCHMARK(WindowTreesOfThePowerSheet)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
