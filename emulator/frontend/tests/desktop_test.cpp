// The desktop window on SDL's dummy video driver: the frame shown at its scale, mouse and keys
// turned into stylus and hardware keys, the panel's buttons and shortcuts; and the fallback to
// headless without a display.
#include "desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "front_end.h"

namespace ce::frontend {
namespace {

using ce::screen::Scene;
using ce::screen::StylusAction;

class Fixed final : public ce::screen::SceneSource {
 public:
  Scene scene() override { return value; }
  Scene value;
};

class Recording final : public ce::screen::InputTarget {
 public:
  void stylus(uint32_t, StylusAction a, int x, int y) override {
    events.push_back(std::string(a == StylusAction::Down ? "down " : a == StylusAction::Move ? "move " : "up ") +
                     std::to_string(x) + "," + std::to_string(y));
  }
  void key(uint32_t, uint32_t vk, bool down) override { events.push_back("key " + std::to_string(vk) + (down ? " down" : " up")); }
  void post(uint32_t, uint64_t, uint32_t msg, uint64_t wp, int64_t) override {
    events.push_back("post " + std::to_string(msg) + " " + std::to_string(wp));
  }
  std::vector<std::string> events;
};

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ce::device::BootOptions options;
    options.virtual_clock = true;
    device_ = &ce::device::boot_private(options);
    source_.value.foreground_pid = 5;
    source_.value.foreground_hwnd = 64;
    source_.value.bar = ce::screen::NavBarContent{u"Settings", u"9:41", true};
  }
  void push_mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  }
  void push_key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  uint32_t window_pixel(Desktop& d, int x, int y) {
    uint32_t p = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(d.renderer(), &r, SDL_PIXELFORMAT_RGB888, &p, 4), 0) << SDL_GetError();
    return p & 0xFFFFFF;
  }

  ce::device::Device* device_ = nullptr;
  Fixed source_;
  ce::screen::Compositor compositor_{source_};
  Recording target_;
  ce::screen::InputRouter router_{compositor_, target_, nullptr};
};

TEST_F(DesktopTest, ShowsTheFrameAtTwiceItsSizeAndRoutesTheMouseAndKeys) {
  DevicePanel panel(device_->drivers());
  int shots = 0;
  Desktop d(compositor_, router_, &panel, 2, [&] { return "shot " + std::to_string(++shots); });
  std::string error;
  ASSERT_TRUE(d.open(&error)) << error;
  int w = 0, h = 0;
  SDL_GetWindowSize(d.window(), &w, &h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 640 + 84);
  ASSERT_TRUE(d.step(0));
  ce::screen::Frame f = compositor_.frame();
  for (auto [x, y] : {std::pair{0, 0}, {120, 13}, {230, 13}, {100, 200}, {239, 319}})
    EXPECT_EQ(window_pixel(d, 2 * x + 1, 2 * y + 1), f.at(x, y)) << x << "," << y;

  push_mouse(SDL_MOUSEBUTTONDOWN, 100, 201);
  push_mouse(SDL_MOUSEMOTION, 120, 221);
  push_mouse(SDL_MOUSEBUTTONUP, 121, 223);
  push_mouse(SDL_MOUSEMOTION, 130, 230);  // not pressed: no stroke
  push_key(SDLK_RETURN, true);
  push_key(SDLK_RETURN, false);
  push_key(SDLK_LEFT, true);
  push_key('p', true);  // a shortcut of the panel, not a hardware key
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(target_.events, (std::vector<std::string>{"down 50,100", "move 60,110", "up 60,111", "key 13 down",
                                                       "key 13 up", "key 37 down"}));
  EXPECT_EQ(device_->drivers().power_status().ac_line_status, 1);
  EXPECT_EQ(d.message(), "external power on");

  // The panel's buttons under the screen.
  SDL_Rect rotate = d.button_rect(PanelAction::Rotate);
  push_mouse(SDL_MOUSEBUTTONDOWN, rotate.x + rotate.w / 2, rotate.y + rotate.h / 2);
  push_mouse(SDL_MOUSEBUTTONUP, rotate.x + rotate.w / 2, rotate.y + rotate.h / 2);
  SDL_Rect shot = d.button_rect(PanelAction::Screenshot);
  push_mouse(SDL_MOUSEBUTTONDOWN, shot.x + 3, shot.y + 3);
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(device_->drivers().display_orientation(), 90);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(d.message(), "shot 1");
  EXPECT_EQ(target_.events.size(), 6u);  // nothing of the panel reached the handset

  // A turned screen resizes the window.
  source_.value.width = 320, source_.value.height = 240;
  ASSERT_TRUE(d.step(0));
  SDL_GetWindowSize(d.window(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480 + 84);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(d.step(0));
}

// The router refreshes the compositor before it routes input, and a screenshot does too: a frame
// they composed is new to the window all the same.
TEST_F(DesktopTest, AFrameComposedByAnotherRefreshIsShown) {
  Desktop d(compositor_, router_, nullptr, 1, nullptr);
  std::string error;
  ASSERT_TRUE(d.open(&error)) << error;
  ASSERT_TRUE(d.step(0));
  uint32_t before = window_pixel(d, 5, 5);
  source_.value.screen_on = false;  // the frame turns black
  ASSERT_TRUE(compositor_.refresh());
  ASSERT_TRUE(d.step(0));
  EXPECT_NE(window_pixel(d, 5, 5), before);
  EXPECT_EQ(window_pixel(d, 5, 5), 0u);
}

TEST_F(DesktopTest, HeadlessWithoutADisplayAndStopsOnRequest) {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(v);
  FrontEnd fe(compositor_, router_, nullptr, Options{});
  std::string note;
  EXPECT_EQ(fe.start(&note), Mode::Headless);
  EXPECT_NE(note.find("no display"), std::string::npos);
  std::thread runner([&] { fe.run(); });
  fe.stop();
  runner.join();

  Options headless;
  headless.mode = Mode::Headless;
  FrontEnd asked(compositor_, router_, nullptr, headless);
  EXPECT_EQ(asked.start(nullptr), Mode::Headless);
}

TEST_F(DesktopTest, FrontEndOpensTheDesktopAndWritesNumberedScreenshots) {
  Options o;
  o.screenshot_folder = ::testing::TempDir() + "shots-" + std::to_string(getpid());
  ASSERT_EQ(system(("mkdir -p " + o.screenshot_folder).c_str()), 0);
  FrontEnd fe(compositor_, router_, nullptr, o);
  std::string note;
  ASSERT_EQ(fe.start(&note), Mode::Desktop) << note;
  std::string error;
  EXPECT_EQ(fe.screenshot(&error), o.screenshot_folder + "/ceemu-screenshot-1.png") << error;
  EXPECT_EQ(fe.screenshot(&error), o.screenshot_folder + "/ceemu-screenshot-2.png") << error;
  std::thread runner([&] { fe.run(); });
  fe.stop();
  runner.join();
  EXPECT_EQ(system(("rm -r " + o.screenshot_folder).c_str()), 0);
}

}  // namespace
}  // namespace ce::frontend
