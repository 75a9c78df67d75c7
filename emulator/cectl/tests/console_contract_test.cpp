// What a script can rely on from cectl: one exit code and one JSON error object for every
// failure, a device that does not answer given up, a clock advance that ends with its caller,
// the screen held on, the program map changed on a running device, and a reset.
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "device/transport/socket.h"
#include "harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pid of the process listed in `ps --json` whose path ends with `name`; -1 when none is.
long long pid_of(const std::string& ps, const std::string& name) {
  size_t at = ps.find(name + "\"");
  if (at == std::string::npos) return -1;
  size_t pid = ps.rfind("\"pid\":", at);
  return pid == std::string::npos ? -1 : std::stoll(ps.substr(pid + 6));
}

// The exit status of a program started with start_program, once it ends within `seconds`; -1
// when it does not.
int ended_status(pid_t pid, double seconds) {
  int raw = 0;
  if (!eventually([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, seconds)) {
    ::kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
    return -1;
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

class Console : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start();
    if (HasFatalFailure()) return;
    // The shell (the Today screen, with its timers) is started once the device serves.
    ASSERT_TRUE(eventually([&] { return cectl({"ps"}).out.find("ceshell") != std::string::npos; }));
  }
  std::string status() { return cectl({"--json", "status"}).out; }
  bool screen_on() { return status().find("\"screen_on\":true") != std::string::npos; }
  void advance(uint64_t ms) { ASSERT_EQ(cectl({"time", "advance", std::to_string(ms)}).status, 0); }
  uint64_t now() { return uint64_t(number_after(cectl({"--json", "time"}).out, "{", "now_ms")); }
};

TEST_F(Console, EveryFailureHasItsExitCodeAndOneJsonObjectNamingItsSubject) {
  uint32_t ended = run("probe_tool", {"exit", "9"});
  ASSERT_EQ(cectl({"wait", std::to_string(ended), "--timeout", "10"}).status, 9);
  uint32_t running = run("probe_tool", {"wait", "E2E/Never", "600000"});
  const std::string full = folder_ + "/full.png";
  fs::create_symlink("/dev/full", full);
  fs::create_directory(folder_ + "/folder.png");

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;     // in the message (stderr) and the JSON error
    std::string subject;  // a member of the JSON error, as written
  };
  const std::string e = std::to_string(ended), r = std::to_string(running);
  const std::vector<Case> cases = {
      {{"frobnicate"}, 2, "unknown command frobnicate", ""},
      {{"--timeout", "0", "status"}, 2, "--timeout 0", ""},
      {{"wait", "999999"}, 1, "no process 999999", "\"pid\":999999"},
      {{"kill", e}, 1, "has ended already", "\"pid\":" + e},
      {{"wait", r, "--timeout", "1"}, 124, "process " + r + " is still running", "\"pid\":" + r},
      {{"run", bin("probe_tool"), "wait", "E2E/Never", "600000", "--wait", "--timeout", "1"}, 124, "is still running", "\"pid\":"},
      {{"run", "\\windows\\nothing.exe"}, 1, "no program is mapped at this path", "\"path\":\"\\\\windows\\\\nothing.exe\""},
      {{"reg", "get", "HKLM\\NoSuchKey"}, 1, "not found", "\"key\":\"HKLM\\\\NoSuchKey\""},
      {{"screenshot", "shot.bmp"}, 2, "does not end in .png", "\"path\":\"shot.bmp\""},
      {{"screenshot", "/dev/full"}, 2, "does not end in .png", "\"path\":\"/dev/full\""},
      {{"screenshot", full}, 1, "No space left on device", "\"path\":\"" + full + "\""},
      {{"screenshot", folder_ + "/folder.png"}, 1, "folder.png", "\"path\":\""},
      {{"time", "advance", "2592000001"}, 2, "at most 2592000000 ms (30 days)", ""},
      {{"power", "awake", "maybe"}, 2, "on or off", ""},
      // The high-level battery commands take levels, the raw ones whatever the record's field holds.
      {{"battery", "set", "--percent", "101"}, 2, "--percent 101 is out of range: it is above 100", ""},
      {{"backpack", "set", "--percent", "101"}, 2, "--percent 101 is out of range: it is above 100", ""},
      {{"power", "set", "--percent", "256"}, 2, "--percent 256 is out of range: it is above 255", ""},
      {{"backpack", "attach", "--percent", "65536"}, 2, "--percent 65536 is out of range: it is above 65535", ""},
      {{"power", "set", "--percent", "255"}, 0, "", ""},
      {{"backpack", "attach", "--percent", "1000"}, 0, "", ""},
      {{"battery", "set", "--percent", "100"}, 0, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ran got = cectl(args);
    const std::string what = c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_EQ(got.status, c.code) << what << ": " << got.err;
    if (c.code == 0) {
      EXPECT_EQ(got.out, "{\"ok\":true}\n") << what;
      continue;
    }
    EXPECT_TRUE(got.out.starts_with("{\"error\":\"")) << what << ": " << got.out;
    EXPECT_EQ(got.out.find('\n'), got.out.size() - 1) << what << ": one line: " << got.out;
    EXPECT_NE(got.out.find(c.says), std::string::npos) << what << ": " << got.out;
    EXPECT_NE(got.out.find(",\"code\":" + std::to_string(c.code)), std::string::npos) << what << ": " << got.out;
    if (!c.subject.empty()) EXPECT_NE(got.out.find(c.subject), std::string::npos) << what << ": " << got.out;
    EXPECT_NE(got.err.find(c.says), std::string::npos) << what << ": " << got.err;
  }
  // --json counts for a mistake in the options before it.
  Ran early = cectl({"--timeout", "x", "--json", "status"});
  EXPECT_EQ(early.status, 2);
  EXPECT_EQ(early.out, "{\"error\":\"--timeout \\\"x\\\" is not a number\",\"code\":2}\n");
  // wait and run --wait both end with the program's own exit code.
  Ran waited = cectl({"--json", "wait", e});
  EXPECT_EQ(waited.status, 9);
  EXPECT_EQ(waited.out, "{\"pid\":" + e + ",\"exit_code\":9}\n");
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "exit", "300", "--wait"}).status, 300 & 0xFF);
  EXPECT_FALSE(fs::exists("/dev/full.part"));
}

// A device that accepts and never answers is given up; so is one that is not there.
TEST(Unanswered, ADeviceThatNeverAnswersIsGivenUpWithExitCode3) {
  std::string folder = ce::device::transport::make_temporary_folder("silent");
  std::string socket = folder + "/silent.sock";
  ce::device::transport::Fd listener = ce::device::transport::listen_at(socket);
  std::vector<ce::device::transport::Fd> held;
  std::thread accepting([&] {
    for (int i = 0; i < 2; ++i) held.emplace_back(::accept(listener.get(), nullptr, nullptr));
  });
  for (const std::vector<std::string>& command : {std::vector<std::string>{"status"}, {"map", "list"}}) {
    std::vector<std::string> args = {"--socket", socket, "--json", "--timeout", "1"};
    args.insert(args.end(), command.begin(), command.end());
    Ran got = run_program(bin("cectl"), args);
    EXPECT_EQ(got.status, 3) << got.err;
    EXPECT_NE(got.out.find("did not answer within 1 s\",\"code\":3}"), std::string::npos) << got.out;
  }
  accepting.join();
  Ran gone = run_program(bin("cectl"), {"--socket", folder + "/none.sock", "--json", "ps"});
  EXPECT_EQ(gone.status, 3);
  EXPECT_NE(gone.out.find("cannot reach the device"), std::string::npos) << gone.out;
  held.clear();
  fs::remove_all(folder);
}

TEST_F(Console, FollowingTheLogEndsWithExitCode3WhenTheDeviceGoes) {
  pid_t follower = start_program(bin("cectl"), {"--device", device_dir_, "log", "--follow"}, folder_ + "/follow.out");
  ASSERT_TRUE(eventually([&] { return read_text(folder_ + "/follow.out").find("launch") != std::string::npos; }));
  kill_hard();
  EXPECT_EQ(ended_status(follower, 20), 3) << read_text(folder_ + "/follow.out");
  EXPECT_NE(read_text(folder_ + "/follow.out").find("the device went away"), std::string::npos);
}

// The Today screen's timers make a month of virtual time a long walk: ending the cectl that
// asked for it ends the walk, and the clock is free for the next advance.
TEST_F(Console, AClockAdvanceStopsWhenItsCallerGoes) {
  pid_t walker = start_program(bin("cectl"), {"--device", device_dir_, "time", "advance", "2592000000"}, folder_ + "/walk.out");
  ASSERT_TRUE(eventually([&] { return now() > 0; }));
  ::kill(walker, SIGKILL);
  ASSERT_EQ(ended_status(walker, 10), 128 + SIGKILL);
  ASSERT_TRUE(eventually([&] {
    uint64_t before = now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return now() == before;
  }));
  const uint64_t stopped = now();
  EXPECT_LT(stopped, 2592000000u);
  pid_t next = start_program(bin("cectl"), {"--device", device_dir_, "time", "advance", "1000"}, folder_ + "/next.out");
  EXPECT_EQ(ended_status(next, 20), 0) << read_text(folder_ + "/next.out");
  EXPECT_EQ(now(), stopped + 1000);
}

// The battery timeout is 180 s: the screen goes off then, unless it is held awake.
TEST_F(Console, AScreenHeldAwakeStaysOnAndAShotOfAScreenThatIsOffWarns) {
  advance(181000);
  ASSERT_FALSE(screen_on()) << status();
  Ran shot = cectl({"screenshot", folder_ + "/off.png"});
  EXPECT_EQ(shot.status, 0) << shot.err;
  EXPECT_NE(shot.err.find("warning: the screen is off"), std::string::npos) << shot.err;
  EXPECT_TRUE(fs::exists(folder_ + "/off.png"));

  ASSERT_EQ(cectl({"power", "awake", "on"}).status, 0);
  EXPECT_TRUE(screen_on());
  EXPECT_NE(status().find("\"awake\":true"), std::string::npos);
  advance(600000);
  EXPECT_TRUE(screen_on());
  Ran lit = cectl({"screenshot", folder_ + "/on.png"});
  EXPECT_EQ(lit.err, "");
  ASSERT_EQ(cectl({"power", "awake", "off"}).status, 0);
  advance(181000);
  EXPECT_FALSE(screen_on());

  // ceemu --awake holds it from the start, and a reset keeps holding it.
  ASSERT_TRUE(quit());
  start({"--awake"});
  advance(600000);
  EXPECT_TRUE(screen_on());
  ASSERT_EQ(cectl({"reset"}).status, 0);
  advance(600000);
  EXPECT_TRUE(screen_on()) << status();
}

TEST_F(Console, AProgramMappedOnARunningDeviceStartsAtOnceAndIsKeptInItsFolder) {
  Ran added = cectl({"map", "add", "\\Windows\\Probe.exe", bin("probe_tool")});
  ASSERT_EQ(added.status, 0) << added.err;
  std::string entry = "{\"device_path\":\"\\\\windows\\\\probe.exe\",\"host_path\":\"" + bin("probe_tool") + "\"}";
  EXPECT_NE(cectl({"--json", "map", "list"}).out.find(entry), std::string::npos);
  EXPECT_EQ(cectl({"run", "\\windows\\probe.exe", "exit", "5", "--wait"}).status, 5);
  // A handset program starts it too (the started copy, given no arguments, ends by itself).
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "start", "\\windows\\probe.exe", "--wait"}).status, 0);

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const std::vector<Case> refused = {
      {{"map", "add", "\\windows\\x.exe", folder_ + "/missing"}, 1, "is not a program this user can run"},
      {{"map", "add", "\\windows\\x.exe", folder_}, 1, "is not a program this user can run"},
      {{"map", "add", "..\\..\\x.exe", bin("probe_tool")}, 1, "is not a program's path on the device"},
      {{"map", "add", "\\windows\\x.exe"}, 2, "usage: cectl map add DEVICE-PATH HOST-PATH"},
      {{"map", "remove"}, 2, "usage: cectl map add"},
  };
  for (const Case& c : refused) {
    Ran got = cectl(c.args);
    EXPECT_EQ(got.status, c.code) << got.err;
    EXPECT_NE(got.err.find(c.says), std::string::npos) << got.err;
  }
  EXPECT_EQ(cectl({"--json", "map", "list"}).out.find("x.exe"), std::string::npos);

  // Mapped again, the entry is replaced; the device's map file keeps the last one.
  ASSERT_EQ(cectl({"map", "add", "\\windows\\probe.exe", bin("probe_window")}).status, 0);
  ASSERT_TRUE(quit());
  start();
  std::string listed = cectl({"map", "list"}).out;
  EXPECT_NE(listed.find("\\windows\\probe.exe = " + bin("probe_window") + "\n"), std::string::npos) << listed;
  EXPECT_EQ(listed.find(bin("probe_tool")), std::string::npos) << listed;
  EXPECT_NE(listed.find("\\windows\\battpanel.exe = "), std::string::npos) << "the image's entries stay: " << listed;
}

// A reset ends the programs as a shutdown does, saves the registry, and boots the device again
// on its folder with the shell.
TEST_F(Console, AResetRebootsTheDeviceOnItsFolder) {
  ASSERT_EQ(cectl({"reg", "set", "HKCU\\E2E", "Kept", "dword:7"}).status, 0);
  uint32_t probe = run("probe_window", {"ProbeR", "Reset"});
  advance(0);
  std::string before = cectl({"--json", "ps"}).out;
  Ran reset = cectl({"--json", "reset"});
  ASSERT_EQ(reset.status, 0) << reset.err;
  EXPECT_EQ(reset.out, "{\"ok\":true}\n");

  std::string log = read_text(device_dir_ + "/device.log");
  EXPECT_NE(log.find("process " + std::to_string(probe) + " \\host\\probe_window.exe ended: 5"), std::string::npos)
      << "closed with WM_CLOSE: " << log;
  EXPECT_NE(log.find("ceemu: booted again"), std::string::npos) << log;
  // The new boot has its own processes: the shell again, under another pid.
  std::string after = cectl({"--json", "ps"}).out;
  EXPECT_EQ(after.find("probe_window"), std::string::npos) << after;
  EXPECT_NE(after.find("\"path\":\"\\\\host\\\\ceshell.exe\",\"state\":\"running\""), std::string::npos) << after;
  EXPECT_GT(pid_of(before, "ceshell.exe"), 0) << before;
  EXPECT_NE(pid_of(after, "ceshell.exe"), pid_of(before, "ceshell.exe"));
  EXPECT_NE(cectl({"reg", "get", "HKCU\\E2E", "Kept"}).out.find("(7)"), std::string::npos);
  EXPECT_NE(status().find("\"navbar_title\":\"Today\""), std::string::npos) << status();
}

}  // namespace
}  // namespace e2e
