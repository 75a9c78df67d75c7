// The desktop window of a running handset on a virtual X display (Xvfb), driven as a person
// does: a synthetic pointer (xdotool) clicks the keys on the handset's frame and the panel's
// controls, and the handset's reaction is read through cectl; pictures of the window are taken
// from the display's frame buffer. Skipped, saying why, where Xvfb or xdotool is missing.
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "handset_frame.h"
#include "harness.h"
#include "panel_view.h"

namespace e2e {
namespace {

using ce::frontend::HardwareButton;
using ce::frontend::PanelAction;

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string p = dir + "/" + name;
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The screen of the X display as a picture: Xvfb keeps it in an XWD file (32 bits a pixel).
bool read_display(const std::string& xwd, int& width, int& height, std::vector<uint32_t>& pixels) {
  std::ifstream in(xwd, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
  auto field = [&](int i) {
    const unsigned char* p = d.data() + 4 * i;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  if (d.size() < 100 || field(11) != 32) return false;
  uint32_t header = field(0), line = field(12), colours = field(19);
  width = int(field(4)), height = int(field(5));
  size_t at = header + colours * 12;
  if (d.size() < at + size_t(line) * height) return false;
  pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = d.data() + at + size_t(y) * line + 4 * x;
      pixels[size_t(y) * width + x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];  // B, G, R, pad
    }
  return true;
}

class DesktopWindow : public Emulator {
 protected:
  void SetUp() override {
    xvfb_path_ = find_program("Xvfb");
    xdotool_ = find_program("xdotool");
    if (xvfb_path_.empty() || xdotool_.empty())
      GTEST_SKIP() << "needs Xvfb and xdotool (tools/install-deps.sh installs them)";
    Emulator::SetUp();
    ASSERT_NO_FATAL_FAILURE(start_display());
    start({}, false);
    if (HasFatalFailure()) return;
    Ran found = xdotool({"search", "--sync", "--name", "^Handset$"});
    ASSERT_EQ(found.status, 0) << found.err;
    window_ = found.out.substr(0, found.out.find('\n'));
    ASSERT_EQ(xdotool({"windowmove", "--sync", window_, "0", "0"}).status, 0);
    ASSERT_TRUE(eventually([&] {
      advance(0);
      return status().find("\"navbar_title\":\"Today\"") != std::string::npos;
    })) << status();
    layout_ = frame_.layout(240, 320);
    ce::screen::Frame laid_out;  // the panel's controls are where a drawing puts them
    panel_.draw(laid_out, {}, "", "", "", ce::frontend::Zoom::One);
  }
  void TearDown() override {
    if (folder_.empty()) return;  // skipped
    Emulator::TearDown();
    if (xvfb_) {
      ::kill(xvfb_, SIGTERM);
      int raw;
      waitpid(xvfb_, &raw, 0);
    }
    unsetenv("DISPLAY");
  }

  // A display number nobody uses, tried until one Xvfb takes.
  void start_display() {
    fb_dir_ = folder_ + "/fb";
    mkdir(fb_dir_.c_str(), 0700);
    for (int n = 200 + getpid() % 500, tries = 0; tries < 20; ++n, ++tries) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (access(lock.c_str(), F_OK) == 0) continue;
      pid_t pid = start_program(xvfb_path_, {":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-fbdir", fb_dir_,
                                             "-nolisten", "tcp"},
                                folder_ + "/xvfb.out");
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      bool up = eventually([&] {
        int raw;
        return access(socket.c_str(), F_OK) == 0 || waitpid(pid, &raw, WNOHANG) == pid;
      });
      int raw;
      if (up && waitpid(pid, &raw, WNOHANG) == 0 && access(socket.c_str(), F_OK) == 0) {
        xvfb_ = pid;
        setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
        return;
      }
      ::kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
    }
    FAIL() << "no Xvfb display would start";
  }

  Ran xdotool(const std::vector<std::string>& args) { return run_program(xdotool_, args); }
  void advance(int ms) { ASSERT_EQ(cectl({"time", "advance", std::to_string(ms)}).status, 0); }
  std::string status() { return cectl({"--json", "status"}).out; }
  bool status_has(const std::string& text) {
    return eventually([&] {
      advance(0);
      return status().find(text) != std::string::npos;
    });
  }

  Rect window_geometry() {
    Ran g = xdotool({"getwindowgeometry", "--shell", window_});
    Rect r;
    std::sscanf(g.out.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &r.x, &r.y, &r.w, &r.h);
    return r;
  }
  void click_at(int x, int y) {
    Ran r = xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // A key of the handset's frame, at 1x (the handset at the window's top left).
  void click(HardwareButton b) {
    ce::screen::Rect box = frame_.button_box(layout_, b);
    click_at((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }
  ce::screen::Rect panel_box(PanelAction a) {
    ce::screen::Rect b = panel_.box(a);
    return ce::screen::Rect{layout_.width + b.left, b.top, layout_.width + b.right, b.bottom};
  }
  void click(PanelAction a) {
    ce::screen::Rect b = panel_box(a);
    click_at((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }

  // The window as the display shows it, written as PNG (into CE_TEST_PICTURES when that names a
  // folder, to be looked at); false when it cannot be read.
  bool picture(const std::string& name, int& width, int& height, std::vector<uint32_t>& out) {
    Rect g = window_geometry();
    int w = 0, h = 0;
    std::vector<uint32_t> screen;
    if (!read_display(fb_dir_ + "/Xvfb_screen0", w, h, screen) || g.w <= 0 || g.x + g.w > w || g.y + g.h > h) return false;
    width = g.w, height = g.h;
    out.clear();
    for (int y = g.y; y < g.y + g.h; ++y)
      for (int x = g.x; x < g.x + g.w; ++x) out.push_back(screen[size_t(y) * w + x]);
    std::vector<uint32_t> bgra(out);
    for (uint32_t& p : bgra) p |= 0xFF000000u;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width), image.height = uint32_t(height);
    image.format = PNG_FORMAT_BGRA;
    const char* keep = std::getenv("CE_TEST_PICTURES");
    std::string path = (keep && *keep ? std::string(keep) : folder_) + "/" + name;
    return png_image_write_to_file(&image, path.c_str(), 0, bgra.data(), 0, nullptr) != 0;
  }

  std::string xvfb_path_, xdotool_, fb_dir_, window_;
  pid_t xvfb_ = 0;
  ce::frontend::HandsetFrame frame_;
  ce::frontend::FrameLayout layout_;
  ce::frontend::PanelView panel_{1};
};

TEST_F(DesktopWindow, TheKeysOnTheFrameReachTheHandset) {
  // Power: the screen goes off (the window shows it black) and comes on again.
  click(HardwareButton::Power);
  ASSERT_TRUE(status_has("\"screen_on\":false")) << status();
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(eventually([&] {
    return picture("off.png", w, h, pixels) &&
           pixels[size_t(layout_.screen.top + 100) * w + layout_.screen.left + 100] == 0;
  })) << "the screen in the window did not go black";
  click(HardwareButton::Power);
  ASSERT_TRUE(status_has("\"screen_on\":true")) << status();

  // Today brings the home screen back over a program; a second start brings the program forward
  // again, and ok on the frame closes it.
  Ran run = cectl({"run", "\\windows\\battpanel.exe"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(status_has("\"navbar_title\":\"Settings\"")) << status();
  click(HardwareButton::Today);
  ASSERT_TRUE(status_has("\"navbar_title\":\"Today\"")) << status();
  ASSERT_EQ(cectl({"run", "\\windows\\battpanel.exe", "--wait", "--timeout", "20"}).status, 0);
  ASSERT_TRUE(status_has("\"navbar_title\":\"Settings\"")) << status();
  ASSERT_TRUE(picture("settings.png", w, h, pixels));
  click(HardwareButton::Ok);
  ASSERT_TRUE(status_has("\"navbar_title\":\"Today\"")) << status();

  // The keyboard's End is the power key too.
  ASSERT_EQ(xdotool({"mousemove", "--window", window_, "5", "5"}).status, 0);  // the window has the keyboard
  ASSERT_EQ(xdotool({"key", "End"}).status, 0);
  ASSERT_TRUE(status_has("\"screen_on\":false")) << status();
  ASSERT_EQ(xdotool({"key", "End"}).status, 0);
  ASSERT_TRUE(status_has("\"screen_on\":true")) << status();
}

TEST_F(DesktopWindow, ThePanelKeepsTheBatteryRecordsAsTheDeviceReportsThem) {
  auto power = [&] { return cectl({"--json", "power", "get"}).out; };
  click(PanelAction::ExternalPower);
  ASSERT_TRUE(eventually([&] { return power().find("\"ac_line_status\":1,\"battery_flag\":8,") != std::string::npos; }))
      << power();
  // The slider: a click near its start sets a low level; charging goes on at it.
  ce::screen::Rect s = panel_box(PanelAction::BatteryLevel);
  int x = s.left + (s.right - s.left) / 10;
  std::string level = std::to_string(panel_.slider_value(PanelAction::BatteryLevel, x - layout_.width));
  click_at(x, (s.top + s.bottom) / 2);
  ASSERT_TRUE(eventually([&] {
    return power().find("\"battery_flag\":8,\"battery_life_percent\":" + level + ",") != std::string::npos;
  })) << power();
  click(PanelAction::ExternalPower);  // off: the flag follows the level
  ASSERT_TRUE(eventually([&] { return power().find("\"ac_line_status\":0,\"battery_flag\":2,") != std::string::npos; }))
      << power();
  click(PanelAction::Backpack);
  ASSERT_TRUE(eventually([&] { return cectl({"--json", "backpack", "get"}).out.find("\"attached\":true") != std::string::npos; }));
  click(PanelAction::PowerFails);
  ASSERT_TRUE(eventually([&] { return power().find("\"failing\":true") != std::string::npos; })) << power();
  click(PanelAction::PowerFails);

  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(eventually([&] { return cectl({"--json", "power", "get"}).out.find("\"failing\":false") != std::string::npos; }));
  ASSERT_TRUE(picture("panel.png", w, h, pixels));
  EXPECT_EQ(w, layout_.width + panel_.width());
  EXPECT_EQ(h, layout_.height);

  // Zoom: 2 doubles the handset beside the panel, 1 brings it back.
  ASSERT_EQ(xdotool({"mousemove", "--window", window_, "5", "5"}).status, 0);
  ASSERT_EQ(xdotool({"key", "2"}).status, 0);
  ASSERT_TRUE(eventually([&] { return window_geometry().w == 2 * layout_.width + panel_.width(); }))
      << window_geometry().w;
  ASSERT_TRUE(eventually([&] { return picture("twice.png", w, h, pixels) && h == 2 * layout_.height; }));
  ASSERT_EQ(xdotool({"key", "1"}).status, 0);
  ASSERT_TRUE(eventually([&] { return window_geometry().w == layout_.width + panel_.width(); }));
}

}  // namespace
}  // namespace e2e
