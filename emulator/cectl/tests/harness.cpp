/*
 * Runs the emulator and its command-line client as child processes for the tests. Short commands
 * have both output streams captured through pipes and are waited for; the emulator itself is left
 * running with its output appended to a file. The fixture ties them together through one device
 * folder and one process id, where zero means nothing is running. Tests start the emulator, send
 * it commands, and whoever reaps it must zero that id, since teardown acts on it.
 */
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "device/transport/socket.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

std::string bin(const std::string& name) { return std::string(CE_BIN_DIR) + "/" + name; }

namespace {

// The array borrows its pointers from both parameters, so they must outlive it; exec needs the
// closing null.
std::vector<char*> argv_of(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// An exit with 3 gives 3, while death by SIGKILL (9) gives 128 + 9 = 137.
int status_of(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1; }

}  // namespace

Ran run_program(const std::string& program, const std::vector<std::string>& args) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  auto argv = argv_of(program, args);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the reads below would never see end of file.
  close(out[1]);
  close(err[1]);
  Ran r;
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    r.err = "cannot start " + program;
    return r;
  }
  // Both pipes are drained together, so a child that fills one cannot block while the other is
  // being read.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_count = 2;
  while (open_count > 0) {
    poll(fds, 2, -1);
    for (int i = 0; i < 2; ++i) {
      // A closed pipe can report POLLHUP without POLLIN, and it still needs the read that returns
      // 0.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        // poll skips negative descriptors, so the finished slot can stay in the array.
        fds[i].fd = -1;
        --open_count;
      } else {
        (i == 0 ? r.out : r.err).append(buf, size_t(n));
      }
    }
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  r.status = status_of(raw);
  return r;
}

pid_t start_program(const std::string& program, const std::vector<std::string>& args, const std::string& log_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Runs after the open above, so both streams share one file description and offset.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  auto argv = argv_of(program, args);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

bool eventually(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last check after the deadline, so even zero seconds tests the condition once.
  return done();
}

void Emulator::SetUp() {
  folder_ = ce::device::transport::make_temporary_folder("e2e");
  device_dir_ = folder_ + "/device";
  socket_ = device_dir_ + "/run/ceemu.sock";
}

void Emulator::TearDown() {
  if (ceemu_ && !quit()) kill_hard();
  fs::remove_all(folder_);
}

void Emulator::start(const std::vector<std::string>& extra, bool headless) {
  std::vector<std::string> args = {"--device", device_dir_, "--clock", "virtual"};
  if (headless) args.push_back("--headless");
  args.insert(args.end(), extra.begin(), extra.end());
  ceemu_ = start_program(bin("ceemu"), args, folder_ + "/ceemu.out");
  ASSERT_NE(ceemu_, 0);
  // Being able to connect to the socket is what counts as started.
  ASSERT_TRUE(eventually([&] {
    std::string error;
    return bool(ce::device::transport::connect_to(socket_, error));
  })) << "ceemu did not come up";
}

void Emulator::kill_hard() {
  if (!ceemu_) return;
  ::kill(ceemu_, SIGKILL);
  int raw;
  waitpid(ceemu_, &raw, 0);
  ceemu_ = 0;
}

bool Emulator::quit() {
  if (!ceemu_) return true;
  cectl({"quit"});
  bool ended = eventually([&] {
    int raw;
    // WNOHANG returns 0 while the process still runs. The call that succeeds also reaps it, so its
    // exit status is gone afterwards; a test that wants it waits itself.
    return waitpid(ceemu_, &raw, WNOHANG) == ceemu_;
  });
  if (ended) ceemu_ = 0;
  return ended;
}

Ran Emulator::cectl(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--device", device_dir_};
  all.insert(all.end(), args.begin(), args.end());
  return run_program(bin("cectl"), all);
}

uint32_t Emulator::run(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"run", bin(program)};
  all.insert(all.end(), args.begin(), args.end());
  Ran r = cectl(all);
  EXPECT_EQ(r.status, 0) << r.err;
  return uint32_t(std::stoul(r.out.empty() ? "0" : r.out));
}

std::vector<std::string> Emulator::log_lines(const std::string& text) {
  std::vector<std::string> lines;
  Ran r = cectl({"log"});
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    // Text after the last newline still counts as a line.
    std::string line = r.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.find(text) != std::string::npos) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

long long Emulator::number_after(const std::string& json, const std::string& anchor, const std::string& field) {
  size_t at = json.find(anchor);
  if (at == std::string::npos) return -1;
  size_t f = json.find("\"" + field + "\":", at);
  if (f == std::string::npos) return -1;
  // The 3 covers two quotes and the colon: for pid in "pid":42, 3 + 3 skips six characters and
  // leaves 42.
  return std::stoll(json.substr(f + field.size() + 3));
}

}  // namespace e2e
