// The shell's life on the running handset: started again when it dies, but never more than a
// few times a minute; and the way the handset shuts down, closing every program (the shell's
// Today items included) before the device stops.
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "harness.h"

namespace e2e {
namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ShellLife : public Emulator {
 protected:
  // Ends ceemu the way `how` says and waits for it; false when it did not end in time.
  bool shut_down(const std::string& how) {
    if (how == "quit") return quit();
    ::kill(ceemu_, how == "SIGTERM" ? SIGTERM : SIGINT);
    bool ended = eventually([&] {
      int raw;
      return waitpid(ceemu_, &raw, WNOHANG) == ceemu_;
    }, 20);
    if (ended) ceemu_ = 0;
    return ended;
  }
  std::string device_log() { return read_text(device_dir_ + "/device.log"); }
};

// A shell that ends at once is started again three times, then waits for the minute to pass.
TEST_F(ShellLife, AShellThatKeepsEndingIsNotStartedAgainAndAgain) {
  start({"--shell", bin("hello")});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(eventually([&] { return !log_lines("restarts within a minute; starting it again in").empty(); }))
      << cectl({"log"}).out;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(log_lines("launch \\host\\hello.exe").size(), 4u);
  EXPECT_EQ(log_lines("ceemu: the shell ended with exit code 3; starting it again").size(), 3u);
}

// Every way of shutting down closes the shell's Today screen: its item is destroyed and its
// library detached, the shell ends by itself, and only then does the device stop.
TEST_F(ShellLife, ShuttingDownClosesTheTodayScreenAndItsItems) {
  std::string import = folder_ + "/probe.reg";
  std::ofstream(import) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Probe]\n"
                        << "\"DLL\"=\"" << PROBE_ITEM_LIBRARY << "\"\n\"Order\"=dword:00000001\n"
                        << "\"Enabled\"=dword:00000001\n";
  for (const char* how : {"quit", "SIGTERM", "SIGINT"}) {
    SCOPED_TRACE(how);
    start({"--import", import});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eventually([&] { return !log_lines("probe Probe: create").empty(); })) << cectl({"log"}).out;
    ASSERT_TRUE(shut_down(how));
    std::string log = device_log();
    size_t quitting = log.rfind("ceemu: quitting");
    ASSERT_NE(quitting, std::string::npos) << log;
    std::string after = log.substr(quitting);
    EXPECT_NE(after.find("probe Probe: destroy"), std::string::npos) << after;
    EXPECT_NE(after.find("probe: detach"), std::string::npos) << after;
    EXPECT_NE(after.find("ceshell.exe ended: 0"), std::string::npos) << after;
    EXPECT_EQ(count(log, "ceemu: the shell ended"), 0u) << "the shell was started again while the device shut down";
  }
}

// A program that does not close when asked is ended after a while.
TEST_F(ShellLife, AProgramThatDoesNotCloseIsEnded) {
  start({"--shell", "none"});
  if (HasFatalFailure()) return;
  uint32_t closing = run("probe_window", {"ProbeClose", "Closes"});
  uint32_t stuck = run("probe_window", {"ProbeStuck", "Stuck", "wait", "E2E/Never"});
  ASSERT_TRUE(eventually([&] { return log_lines("ProbeStuck hwnd").size() == 1 && log_lines("ProbeClose hwnd").size() == 1; }));
  ASSERT_TRUE(shut_down("quit"));
  std::string log = device_log();
  EXPECT_NE(log.find(std::to_string(closing) + " \\host\\probe_window.exe ended: 5"), std::string::npos) << log;
  EXPECT_NE(log.find(std::to_string(stuck) + " \\host\\probe_window.exe ended: 143"), std::string::npos) << log;
}

}  // namespace
}  // namespace e2e
