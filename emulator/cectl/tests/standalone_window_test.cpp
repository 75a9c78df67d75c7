// A handset program started on its own (a private device, no CE_DEVICE): with a display it
// shows its screen in the desktop window, whose keys reach it and whose closing ends it; without
// one (or with CE_WINDOW=0) nothing opens and the program runs as before.
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/transport/socket.h"
#include "handset_frame.h"
#include "harness.h"
#include "virtual_display.h"

namespace e2e {
namespace {

constexpr uint32_t kNavBarBackground = 0x0A246A;

class Standalone : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = VirtualDisplay::missing(); !missing.empty()) GTEST_SKIP() << missing;
    folder_ = ce::device::transport::make_temporary_folder("window");
    std::string error;
    ASSERT_TRUE(display_.start(folder_, &error)) << error;
    unsetenv("CE_WINDOW");  // the tests' own setting: no windows
    setenv("CE_LOG", (folder_ + "/device.log").c_str(), 1);
    // Under the sanitizers: the display libraries SDL loads, and unloads at its end, leave
    // allocations at exit that the leak checker cannot even name; the programs' exit codes here
    // are about the window. (Their own leaks are checked by the tests that run them headless.)
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
      asan_options_ = asan;
      setenv("ASAN_OPTIONS", (asan_options_ + ":detect_leaks=0").c_str(), 1);
    }
  }
  void TearDown() override {
    if (program_) {
      ::kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
    unsetenv("CE_LOG");
    setenv("CE_WINDOW", "0", 1);
    if (!asan_options_.empty()) setenv("ASAN_OPTIONS", asan_options_.c_str(), 1);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // The program's exit code once it ended within `seconds`; -1 when it did not.
  int ended(double seconds) {
    int raw = 0;
    if (!eventually([&] { return waitpid(program_, &raw, WNOHANG) == program_; }, seconds)) return -1;
    program_ = 0;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  // The window once it shows the handset's screen (the navigation bar's blue at its top left);
  // "" when none does. Looked for again once shown: SDL may have made the window anew while it
  // chose how to draw.
  std::string shown_window() {
    ce::frontend::FrameLayout l = ce::frontend::HandsetFrame().layout(240, 320);
    std::string window = display_.find_window("Handset");
    if (window.empty()) return "";
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    const char* keep = std::getenv("CE_TEST_PICTURES");
    std::string shot = (keep && *keep ? std::string(keep) : folder_) + "/standalone.png";
    bool shown = eventually([&] {
      window = display_.find_window("Handset", 1);
      return !window.empty() && display_.picture(window, shot, w, h, pixels) &&
             pixels[size_t(l.screen.top + 2) * w + l.screen.left + 2] == kNavBarBackground;
    }, 30);
    return shown ? window : "";
  }
  std::string text_of(const std::string& file) {
    std::ifstream in(folder_ + "/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string output() { return text_of("program.out"); }

  std::string folder_, asan_options_;
  VirtualDisplay display_;
  pid_t program_ = 0;
};

TEST_F(Standalone, TheProgramShowsItsScreenAndTheFramesOkKeyClosesIt) {
  program_ = start_program(bin("powerprops"), {}, folder_ + "/program.out");
  std::string window = shown_window();
  ASSERT_FALSE(window.empty()) << "the window does not show the settings: " << output();
  ce::frontend::HandsetFrame frame;
  ce::frontend::FrameLayout l = frame.layout(240, 320);
  ce::screen::Rect ok = frame.button_box(l, ce::frontend::HardwareButton::Ok);
  ASSERT_TRUE(display_.click(window, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
  EXPECT_EQ(ended(20), 0) << "ok did not end the sheet";
  EXPECT_EQ(output().find("headless"), std::string::npos) << output();
}

TEST_F(Standalone, ClosingTheWindowEndsTheProgram) {
  program_ = start_program(bin("probe_window"), {"Probe", "Alone"}, folder_ + "/program.out");
  std::string window = shown_window();
  ASSERT_FALSE(window.empty()) << output();
  ASSERT_EQ(ended(0.5), -1) << "the program ended by itself";
  // The soft keys reach it, from the keyboard and from the frame.
  ce::frontend::HandsetFrame frame;
  ce::screen::Rect soft = frame.button_box(frame.layout(240, 320), ce::frontend::HardwareButton::SoftRight);
  ASSERT_TRUE(display_.click(window, (soft.left + soft.right) / 2, (soft.top + soft.bottom) / 2));
  ASSERT_EQ(display_.xdotool({"key", "F1"}).status, 0);  // the pointer is over the window: it has the keyboard
  EXPECT_TRUE(eventually([&] {
    std::string log = text_of("device.log");
    return log.find("Probe key 0x71") != std::string::npos && log.find("Probe key 0x70") != std::string::npos;
  })) << text_of("device.log");
  ASSERT_TRUE(display_.close(window));
  EXPECT_EQ(ended(10), 0) << output();  // its message loop ended: WM_QUIT
  EXPECT_TRUE(display_.find_window("Handset", 0.5).empty());
}

TEST_F(Standalone, WithoutADisplayOrWithCeWindowOffNothingOpens) {
  setenv("CE_WINDOW", "0", 1);
  program_ = start_program(bin("probe_window"), {"Probe", "Quiet"}, folder_ + "/program.out");
  EXPECT_TRUE(display_.find_window("Handset", 1.5).empty());
  EXPECT_EQ(ended(0.1), -1);
  ::kill(program_, SIGTERM);
  ended(10);
  EXPECT_EQ(output(), "");

  // Asked for a window where no display is: it says so once, and runs on.
  setenv("CE_WINDOW", "1", 1);
  std::string display = std::getenv("DISPLAY");
  unsetenv("DISPLAY");
  program_ = start_program(bin("probe_window"), {"Probe", "Headless"}, folder_ + "/program.out");
  ASSERT_TRUE(eventually([&] { return output().find("running headless") != std::string::npos; })) << output();
  EXPECT_EQ(ended(1.5), -1);  // ticks past a paint or two: said once
  std::string said = output();
  EXPECT_EQ(said.find("running headless"), said.rfind("running headless")) << said;
  EXPECT_EQ(said.rfind("probe_window: no desktop window (", 0), 0u) << said;
  ::kill(program_, SIGTERM);
  ended(10);

  // A display that is named but cannot be reached: the window does not open somewhere nobody
  // sees it; the program says why and runs headless.
  setenv("DISPLAY", ":4999", 1);
  program_ = start_program(bin("probe_window"), {"Probe", "Unreachable"}, folder_ + "/unreachable.out");
  ASSERT_TRUE(eventually([&] { return text_of("unreachable.out").find("running headless") != std::string::npos; }))
      << text_of("unreachable.out");
  EXPECT_NE(text_of("unreachable.out").find(":4999 cannot be reached"), std::string::npos) << text_of("unreachable.out");
  setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace e2e
