// Handset programs post and send to the windows of other processes on a served device.
#include <signal.h>

#include "harness.h"

namespace e2e {
namespace {

class CrossProcess : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start();
  }
  Ran advance(int ms) { return cectl({"time", "advance", std::to_string(ms)}); }
  int probe(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"run", bin("probe_message")};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--wait");
    return cectl(all).status;
  }
  std::string ended(uint32_t pid) { return cectl({"wait", std::to_string(pid), "--timeout", "10"}).out; }
  // The window handle the echo program logged, in decimal.
  std::string logged_hwnd(const std::string& cls) {
    auto lines = log_lines(cls + " hwnd ");
    return lines.size() == 1 ? lines[0].substr(lines[0].rfind(' ') + 1) : "";
  }
};

TEST_F(CrossProcess, APostAndASendReachTheWindowOfAnotherProcessFoundByClass) {
  uint32_t echo = run("probe_message", {"echo", "ProbeEcho"});
  advance(0);
  // Each step's number is the asking program's exit code when it goes wrong: a send and its
  // result, a send answered back into the asker, pointer messages refused, then posts.
  EXPECT_EQ(probe({"ask", "ProbeEcho"}), 0);
  EXPECT_EQ(ended(echo), "exited 5\n");
  auto posted = log_lines("ProbeEcho posted ");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_NE(posted[0].find("posted 8 -9"), std::string::npos) << posted[0];
}

TEST_F(CrossProcess, SendingToAProcessThatEndsOrWasKilledFailsWithoutHanging) {
  // Ends while it handles the message.
  uint32_t dying = run("probe_message", {"echo", "ProbeDying"});
  advance(0);
  EXPECT_EQ(probe({"dying", "ProbeDying"}), 0);
  EXPECT_EQ(ended(dying), "exited 9\n");

  // Killed between two messages.
  uint32_t victim = run("probe_message", {"echo", "ProbeVictim"});
  advance(0);
  std::string hwnd = logged_hwnd("ProbeVictim");
  ASSERT_FALSE(hwnd.empty());
  EXPECT_EQ(probe({"send", hwnd}), 42);
  EXPECT_EQ(probe({"post", hwnd}), 0);
  ::kill(pid_t(victim), SIGKILL);
  EXPECT_EQ(ended(victim), "exited 137\n");
  // The device forgets the window once it has seen the process go.
  ASSERT_TRUE(eventually([&] { return cectl({"run", bin("probe_tool"), "find", "ProbeVictim", "--wait"}).status == 1; }));
  EXPECT_EQ(probe({"send", hwnd}), 101);
  EXPECT_EQ(probe({"post", hwnd}), 101);
  // A handle no process ever had.
  EXPECT_EQ(probe({"send", std::to_string(0x7F000004)}), 101);
  EXPECT_EQ(probe({"post", std::to_string(0x7F000004)}), 101);
}

}  // namespace
}  // namespace e2e
