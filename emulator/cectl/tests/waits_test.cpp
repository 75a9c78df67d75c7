// Waiting for conditions instead of sleeping: wait-window, wait-log and idle through cectl, on
// a virtual clock and on a real one.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "harness.h"

namespace e2e {
namespace {

class Waits : public Emulator, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start({"--clock", GetParam()});
  }
};

TEST_P(Waits, AWindowIsWaitedForUntilItComesAndUntilItGoes) {
  // Started without waiting: wait-window returns as soon as the window is there, with its JSON.
  uint32_t pid = run("probe_window", {"WaitProbe", "Waited"});
  Ran came = cectl({"--json", "wait-window", "--class", "waitprobe", "--text", "Waited", "--timeout", "20"});
  ASSERT_EQ(came.status, 0) << came.err;
  EXPECT_EQ(came.out.rfind("{\"pid\":" + std::to_string(pid) + ",\"hwnd\":\"0x", 0), 0u) << came.out;
  EXPECT_NE(came.out.find("\"class\":\"WaitProbe\",\"id\":0,\"text\":\"Waited\""), std::string::npos) << came.out;
  EXPECT_EQ(cectl({"wait-window", "--pid", std::to_string(pid), "--timeout", "5"}).status, 0);

  // Nothing matches: exit 124 after the time given, with the JSON error.
  Ran none = cectl({"--json", "wait-window", "--class", "WaitProbe", "--text", "Other", "--timeout", "1"});
  EXPECT_EQ(none.status, 124);
  EXPECT_EQ(none.out, "{\"error\":\"timed out after 1 s waiting for a window of class \\\"WaitProbe\\\" with the text "
                      "\\\"Other\\\"\",\"code\":124}\n");

  std::string hwnd = came.out.substr(came.out.find("\"hwnd\":\"") + 8, came.out.find("\",\"parent\"") - came.out.find("\"hwnd\":\"") - 8);
  EXPECT_EQ(cectl({"wait-window", "--class", "WaitProbe", "--gone", "--timeout", "1"}).status, 124);
  ASSERT_EQ(cectl({"post", hwnd, "WM_CLOSE"}).status, 0);
  Ran gone = cectl({"wait-window", "--class", "WaitProbe", "--gone", "--timeout", "20"});
  EXPECT_EQ(gone.status, 0) << gone.err;
  EXPECT_EQ(gone.out, "gone\n");
}

TEST_P(Waits, ALogLineIsWaitedForAfterTheLineGiven) {
  Ran at = cectl({"--json", "wait-log", "WaitLogProbe hwnd", "--timeout", "1"});
  EXPECT_EQ(at.status, 124);
  run("probe_window", {"WaitLogProbe", "Logged"});
  Ran line = cectl({"--json", "wait-log", "WaitLogProbe hwnd", "--timeout", "20"});
  ASSERT_EQ(line.status, 0) << line.err;
  long long n = number_after(line.out, "{", "n");
  EXPECT_GT(n, 0);
  EXPECT_NE(line.out.find("\"text\":\"WaitLogProbe hwnd 0x"), std::string::npos) << line.out;
  // Only lines after --since count: the same line is not found again.
  EXPECT_EQ(cectl({"wait-log", "WaitLogProbe hwnd", "--since", std::to_string(n), "--timeout", "1"}).status, 124);
  EXPECT_EQ(cectl({"wait-log", "WaitLogProbe hwnd", "--since", std::to_string(n - 1), "--timeout", "1"}).status, 0);
}

TEST_P(Waits, IdleWaitsForEveryProcessToWaitForMessages) {
  Ran first = cectl({"idle", "--timeout", "20"});
  EXPECT_EQ(first.status, 0) << first.err;
  // A program blocked in a wait, not in its message loop, is busy until the wait ends.
  uint32_t pid = run("probe_window", {"IdleProbe", "Blocked", "wait", "IdleProbeGo"});
  ASSERT_EQ(cectl({"wait-log", "IdleProbe hwnd", "--timeout", "20"}).status, 0);
  // Its window is found all the same: the process answers without its GUI thread.
  Ran found = cectl({"--json", "wait-window", "--pid", std::to_string(pid), "--timeout", "20"});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_NE(found.out.find("\"class\":\"IdleProbe\",\"id\":0,\"text\":\"Blocked\""), std::string::npos) << found.out;
  Ran busy = cectl({"idle", "--timeout", "1"});
  EXPECT_EQ(busy.status, 124);
  // The busy ones are named (the shell may be among them, waiting for an answer of the program).
  std::string named = busy.err.substr(busy.err.find("(busy: ") + 7);
  EXPECT_NE((" " + named).find(" " + std::to_string(pid)), std::string::npos) << busy.err;
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "pulse", "IdleProbeGo", "--wait"}).status, 0);
  EXPECT_EQ(cectl({"wait", std::to_string(pid), "--timeout", "20"}).out, "exited 6\n");
  EXPECT_EQ(cectl({"idle", "--timeout", "20"}).status, 0);
}

// A device that stops while a wait is in progress ends it with the reason, not as a timeout.
TEST_P(Waits, AWaitEndsWhenTheDeviceStops) {
  std::string log = folder_ + "/wait.out";
  pid_t waiting = start_program(bin("cectl"), {"--socket", socket_, "wait-window", "--class", "Never", "--timeout", "600"}, log);
  ASSERT_NE(waiting, 0);
  // Connected: its one request follows at once, well before a second cectl asks to quit.
  auto connected = [&] {
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(waiting) + "/fd", ec))
      if (std::filesystem::read_symlink(fd.path(), ec).string().starts_with("socket:")) return true;
    return false;
  };
  ASSERT_TRUE(eventually(connected));
  ASSERT_TRUE(quit());
  int raw = 0;
  ASSERT_TRUE(eventually([&] { return waitpid(waiting, &raw, WNOHANG) == waiting; }, 20));
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_NE(WEXITSTATUS(raw), 0);
  EXPECT_NE(WEXITSTATUS(raw), 124);
  std::ifstream in(log);
  std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("the device is stopping"), std::string::npos) << said;
}

TEST_P(Waits, BadArgumentsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"wait-window"},                                  // nothing to match
      {"wait-window", "--class", "X", "--timeout", "x"},  // not a number
      {"wait-window", "--pid", "-1"},
      {"wait-log"},
      {"wait-log", "a", "b"},
      {"idle", "extra"},
      {"idle", "--timeout", "999999999"},  // beyond a day
  };
  for (const auto& c : cases) EXPECT_EQ(cectl(c).status, 2) << c[0] << " " << (c.size() > 1 ? c[1] : "");
}

// A script that starts ceemu and waits at once: the wait covers the device's start too.
class WaitsForAStart : public Emulator {};

TEST_F(WaitsForAStart, AWaitGivenBeforeTheDeviceListensWaitsForItWithinItsTime) {
  Ran nobody = cectl({"--json", "idle", "--timeout", "1"});
  EXPECT_EQ(nobody.status, 3) << nobody.out;
  EXPECT_EQ(nobody.out.rfind("{\"error\":\"cannot reach the device: ", 0), 0u) << nobody.out;

  std::string log = folder_ + "/idle.out";
  pid_t waiting = start_program(bin("cectl"), {"--socket", socket_, "idle", "--timeout", "60"}, log);
  ASSERT_NE(waiting, 0);
  start();
  int raw = 0;
  ASSERT_TRUE(eventually([&] { return waitpid(waiting, &raw, WNOHANG) == waiting; }, 60));
  std::ifstream in(log);
  std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(raw)) << said;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << said;
  EXPECT_EQ(said, "idle\n");
}

INSTANTIATE_TEST_SUITE_P(Clocks, Waits, ::testing::Values("virtual", "real"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace e2e
