// Cold start of the power settings program to its first complete frame, one new process per
// start (powerprops_coldstart), on a private headless device. The time runs from the spawn to the
// child's report that its first frame is complete; peak_MB is the child's peak resident memory
// over its whole run. Targets: a median of 25 ms or less and 10 MB or less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The environment without the CE_ variables, so that the child boots its own device.
std::vector<char*> clean_environment() {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    if (strncmp(*e, "CE_", 3) != 0) env.push_back(*e);
  }
  env.push_back(nullptr);
  return env;
}

void BM_ColdStart(benchmark::State& state, const char* screen) {
  std::vector<char*> env = clean_environment();
  long peak_kb = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      state.SkipWithError("pipe2 failed");
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // dup2 clears close-on-exec
    std::string program = COLDSTART_PROGRAM, fd = "3", screen_arg = screen;
    char* argv[] = {program.data(), fd.data(), screen_arg.data(), nullptr};

    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char report = 0;
    ssize_t n = spawned == 0 ? read(fds[0], &report, 1) : -1;
    auto t1 = std::chrono::steady_clock::now();
    close(fds[0]);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

    int status = 0;
    struct rusage usage {};
    if (spawned == 0) wait4(pid, &status, 0, &usage);
    if (spawned != 0 || n != 1 || report != 'R' || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("the cold start of " + program + " failed (spawn " + std::to_string(spawned) +
                           ", report '" + std::string(1, report ? report : '-') + "', status " +
                           std::to_string(status) + ")")
                              .c_str());
      break;
    }
    peak_kb = std::max(peak_kb, long(usage.ru_maxrss));
  }
  state.counters["peak_MB"] = double(peak_kb) / 1024.0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_ColdStart, 240x320, "240x320@96")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ColdStart, 480x640, "480x640@192")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
