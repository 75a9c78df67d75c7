// The desktop window of a running handset on a virtual X display (Xvfb), driven as a person
// does: a synthetic pointer (xdotool) clicks the keys on the handset's frame and the panel's
// controls, and the handset's reaction is read through cectl; pictures of the window are taken
// from the display's frame buffer. Skipped, saying why, where Xvfb or xdotool is missing.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "handset_frame.h"
#include "harness.h"
#include "panel_view.h"
#include "virtual_display.h"

namespace e2e {
namespace {

using ce::frontend::HardwareButton;
using ce::frontend::PanelAction;

constexpr uint32_t kNavBarBackground = 0x0A246A;

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopWindow : public Emulator {
 protected:
  void SetUp() override {
    if (std::string missing = VirtualDisplay::missing(); !missing.empty()) GTEST_SKIP() << missing;
    Emulator::SetUp();
    std::string error;
    ASSERT_TRUE(display_.start(folder_, &error)) << error;
    start({}, false);
    if (HasFatalFailure()) return;
    window_ = display_.find_window("Handset");
    ASSERT_FALSE(window_.empty()) << "ceemu shows no window: " << file_text(folder_ + "/ceemu.out")
                                  << file_text(folder_ + "/xvfb.out");
    ASSERT_TRUE(eventually([&] {
      advance(0);
      return status().find("\"navbar_title\":\"Today\"") != std::string::npos;
    })) << status();
    layout_ = frame_.layout(240, 320);
    // The window is up once it shows the navigation bar.
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    // Looked for again meanwhile: SDL may make the window anew while it chooses how to draw.
    ASSERT_TRUE(eventually([&] {
      window_ = display_.find_window("Handset", 1);
      return !window_.empty() && picture("first.png", w, h, pixels) &&
             pixels[size_t(layout_.screen.top + 2) * w + layout_.screen.left + 2] == kNavBarBackground;
    }, 30)) << "the window does not show the handset";
    ce::screen::Frame laid_out;  // the panel's controls are where a drawing puts them
    panel_.draw(laid_out, {}, "", "", "", ce::frontend::Zoom::One);
  }
  void TearDown() override {
    if (!folder_.empty()) Emulator::TearDown();  // ceemu ends before its display
  }

  Ran xdotool(const std::vector<std::string>& args) { return display_.xdotool(args); }
  void advance(int ms) { ASSERT_EQ(cectl({"time", "advance", std::to_string(ms)}).status, 0); }
  std::string status() { return cectl({"--json", "status"}).out; }
  bool status_has(const std::string& text) {
    return eventually([&] {
      advance(0);
      return status().find(text) != std::string::npos;
    });
  }

  WindowGeometry window_geometry() { return display_.geometry(window_); }
  void click_at(int x, int y) { ASSERT_TRUE(display_.click(window_, x, y)); }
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
  bool picture(const std::string& name, int& width, int& height, std::vector<uint32_t>& pixels) {
    const char* keep = std::getenv("CE_TEST_PICTURES");
    return display_.picture(window_, (keep && *keep ? std::string(keep) : folder_) + "/" + name, width, height, pixels);
  }

  VirtualDisplay display_;
  std::string window_;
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
  ASSERT_TRUE(eventually([&] { return window_geometry().width == 2 * layout_.width + panel_.width(); }))
      << window_geometry().width;
  ASSERT_TRUE(eventually([&] { return picture("twice.png", w, h, pixels) && h == 2 * layout_.height; }));
  ASSERT_EQ(xdotool({"key", "1"}).status, 0);
  ASSERT_TRUE(eventually([&] { return window_geometry().width == layout_.width + panel_.width(); }));
}

}  // namespace
}  // namespace e2e
