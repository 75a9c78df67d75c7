// Runs ceemu and cectl as the tests' separate processes: a headless handset with a virtual
// clock in a fresh folder, driven only through cectl (and, where a test needs speed, the client
// API over the same socket).
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct Ran {
  int status = -1;  // exit code, or 128 + signal
  std::string out;
  std::string err;
};

// Runs a program to its end, collecting its output.
Ran run_program(const std::string& program, const std::vector<std::string>& args);

// Starts a program without waiting; its output goes to `log_path` (appended).
pid_t start_program(const std::string& program, const std::vector<std::string>& args, const std::string& log_path);

std::string bin(const std::string& name);  // a program of this build

// Polls `done` (every few milliseconds, for up to `seconds` of real time).
bool eventually(const std::function<bool()>& done, double seconds = 10);

class Emulator : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts ceemu on `device_dir` (default: a folder in this test's temporary folder), headless
  // unless asked for its desktop window.
  void start(const std::vector<std::string>& extra = {}, bool headless = true);
  // Kills ceemu outright (SIGKILL) and reaps it.
  void kill_hard();
  // Asks ceemu to quit and waits for it; false when it did not end in time.
  bool quit();

  Ran cectl(const std::vector<std::string>& args);
  // cectl run of a test program; its pid.
  uint32_t run(const std::string& program, const std::vector<std::string>& args);
  // The log lines containing `text`.
  std::vector<std::string> log_lines(const std::string& text);
  // A JSON number field of the object after `anchor` in `json` (tests read cectl --json).
  static long long number_after(const std::string& json, const std::string& anchor, const std::string& field);

  std::string folder_;      // this test's temporary folder
  std::string device_dir_;  // the device folder ceemu keeps
  std::string socket_;
  pid_t ceemu_ = 0;
};

}  // namespace e2e
