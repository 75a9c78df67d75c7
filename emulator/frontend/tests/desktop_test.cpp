// The desktop window on SDL's dummy video driver: the handset shown at its zoom, mouse and keys
// turned into stylus and hardware keys, the keys on the frame, the panel's controls and
// shortcuts; the zoom's placement; and the fallback to headless without a display.
#include "desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "front_end.h"
#include "handset_frame.h"
#include "hardware_buttons.h"
#include "zoom.h"

namespace ce::frontend {
namespace {

using ce::screen::Scene;
using ce::screen::StylusAction;

// Hands out a copy of a scene the test may edit; changing value between steps plays the part of a
// device whose screen changed.
class Fixed final : public ce::screen::SceneSource {
 public:
  Scene scene() override { return value; }
  Scene value;
};

// Writes each routed input as a short string, so a test can compare the whole sequence in order.
// Process and window numbers are left out, and of a posted message only its number and first
// parameter are kept.
class Recording final : public ce::screen::InputTarget {
 public:
  void stylus(uint32_t, StylusAction a, int x, int y) override {
    events.push_back(std::string(a == StylusAction::Down ? "down " : a == StylusAction::Move ? "move " : "up ") +
                     std::to_string(x) + "," + std::to_string(y));
  }
  void key(uint32_t, uint32_t vk, bool down) override { events.push_back("key " + std::to_string(vk) + (down ? " down" : " up")); }
  void character(uint32_t, char16_t ch) override { events.push_back("char " + std::to_string(unsigned(ch))); }
  void post(uint32_t, uint64_t, uint32_t msg, uint64_t wp, int64_t) override {
    events.push_back("post " + std::to_string(msg) + " " + std::to_string(wp));
  }
  std::string today() override {
    events.push_back("today");
    return "";
  }
  std::vector<std::string> events;
};

// Boots a private device and joins a hand-set scene to a recording target through a real
// compositor and router. source_ must stay declared before compositor_, and target_ before
// router_, since the later members are built from the earlier ones. The device supplies only the
// drivers the panel works on; the scene does not follow it.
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
  // Reads one pixel back from the renderer. The 4 is the byte length of a one-pixel row, and the
  // mask drops the top byte, which RGB888 leaves without meaning.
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

TEST_F(DesktopTest, F3MakesTheKeyboardTypeIntoTheHandset) {
  DevicePanel panel(device_->drivers());
  Desktop d(compositor_, router_, &panel, 1, [] { return std::string(); });
  std::string error;
  ASSERT_TRUE(d.open(&error)) << error;
  auto text = [](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  };
  // Before: letters work the panel and text goes nowhere.
  text("p");
  push_key('p', true);
  ASSERT_TRUE(d.step(0));
  EXPECT_TRUE(target_.events.empty());
  EXPECT_EQ(d.message(), "external power on");

  push_key(SDLK_F3, true);
  ASSERT_TRUE(d.step(0));
  EXPECT_TRUE(d.typing());
  push_key('p', true);  // the panel's key types instead
  text("p\xC3\xA9");  // "pé"
  push_key(SDLK_BACKSPACE, true);
  push_key(SDLK_RETURN, true);  // the hardware keys stay
  ASSERT_TRUE(d.step(0));
  // Two characters come from one text event: p is 112 and the two bytes C3 A9 decode to 233.
  // Backspace arrives as character 8, while Enter stays a key and shows no release because none
  // was pushed.
  EXPECT_EQ(target_.events, (std::vector<std::string>{"char 112", "char 233", "char 8", "key 13 down"}));
  // A second toggle would have put this back to 0, so 1 shows that the typed letter did not reach
  // the panel.
  EXPECT_EQ(device_->drivers().power_status().ac_line_status, 1);  // unchanged by the typed "p"

  push_key(SDLK_F3, true);
  ASSERT_TRUE(d.step(0));
  EXPECT_FALSE(d.typing());
}

TEST_F(DesktopTest, ShowsTheHandsetAtTwiceItsSizeAndRoutesTheMouseAndKeys) {
  DevicePanel panel(device_->drivers());
  int shots = 0;
  Desktop d(compositor_, router_, &panel, 2, [&] { return "shot " + std::to_string(++shots); });
  std::string error;
  ASSERT_TRUE(d.open(&error)) << error;
  ASSERT_TRUE(d.step(0));
  HandsetFrame frame;
  FrameLayout l = frame.layout(240, 320);
  int w = 0, h = 0;
  SDL_GetWindowSize(d.window(), &w, &h);
  // The panel is 224 wide at scale 1 and is drawn at the window's scale, here 2.
  EXPECT_EQ(w, 2 * l.width + 2 * 224);
  EXPECT_EQ(h, 2 * l.height);
  SDL_Rect s = d.screen_rect();
  EXPECT_EQ((std::vector<int>{s.x, s.y, s.w, s.h}), (std::vector<int>{2 * l.screen.left, 2 * l.screen.top, 480, 640}));
  ce::screen::Frame f = compositor_.frame();
  // Each screen pixel covers a 2 by 2 block; the + 1 samples the block's far corner, which could
  // differ if the picture were blurred or shifted by a pixel.
  for (auto [x, y] : {std::pair{0, 0}, {120, 13}, {230, 13}, {100, 200}, {239, 319}})
    EXPECT_EQ(window_pixel(d, s.x + 2 * x + 1, s.y + 2 * y + 1), f.at(x, y)) << x << "," << y;

  // Window pixels are taken relative to the screen and halved downwards: 100,201 becomes 50,100
  // and 121,223 becomes 60,111.
  push_mouse(SDL_MOUSEBUTTONDOWN, s.x + 100, s.y + 201);
  push_mouse(SDL_MOUSEMOTION, s.x + 120, s.y + 221);
  push_mouse(SDL_MOUSEBUTTONUP, s.x + 121, s.y + 223);
  push_mouse(SDL_MOUSEMOTION, s.x + 130, s.y + 230);  // not pressed: no stroke
  for (SDL_Keycode k : {SDLK_RETURN, SDLK_F1, SDLK_F2, SDLK_ESCAPE, SDLK_HOME}) {
    push_key(k, true);
    push_key(k, false);
  }
  push_key('p', true);  // a shortcut of the panel, not a hardware key
  ASSERT_TRUE(d.step(0));
  // Enter and the soft keys give a down and an up each; Escape and Home act on the press, so their
  // releases add nothing.
  EXPECT_EQ(target_.events, (std::vector<std::string>{"down 50,100", "move 60,110", "up 60,111", "key 13 down",
                                                       "key 13 up", "key 112 down", "key 112 up", "key 113 down",
                                                       "key 113 up", "post 273 1", "today"}));
  EXPECT_EQ(device_->drivers().power_status().ac_line_status, 1);
  EXPECT_EQ(d.message(), "external power on");
  push_key(SDLK_END, true);  // no power manager here: the key says so
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(d.message(), "the handset has no power manager");

  // The keys on the frame: a direction key goes down with the button and up with it; ok taps
  // the bar's ok; without it ok is the escape key (back).
  target_.events.clear();
  auto click = [&](SDL_Rect r, bool up = true) {
    push_mouse(SDL_MOUSEBUTTONDOWN, r.x + r.w / 2, r.y + r.h / 2);
    if (up) push_mouse(SDL_MOUSEBUTTONUP, r.x + r.w / 2, r.y + r.h / 2);
  };
  click(d.key_rect(HardwareButton::Up), false);
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(target_.events, (std::vector<std::string>{"key 38 down"}));
  // The release lands far from the key, yet must still let go of the one that was pressed: key 38
  // up is expected below.
  push_mouse(SDL_MOUSEBUTTONUP, 0, 0);
  for (HardwareButton b : {HardwareButton::Left, HardwareButton::Action, HardwareButton::SoftRight, HardwareButton::Ok,
                           HardwareButton::Today})
    click(d.key_rect(b));
  // The queued clicks must run while the bar still has its ok button, because the next line takes
  // it away.
  ASSERT_TRUE(d.step(0));
  source_.value.bar.ok_button = false;
  click(d.key_rect(HardwareButton::Ok));
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(target_.events, (std::vector<std::string>{"key 38 down", "key 38 up", "key 37 down", "key 37 up",
                                                       "key 13 down", "key 13 up", "key 113 down", "key 113 up",
                                                       "post 273 1", "today", "key 27 down", "key 27 up"}));

  // The panel's controls at the right: a slider sets the level under the pointer.
  SDL_Rect level = d.button_rect(PanelAction::BatteryLevel);
  // The rectangle is 2 wide, so click() hits level.x + level.w / 4 exactly. For a slider 328 wide
  // that is pixel 82, and 82 * 100 / 327 gives 25.
  click(SDL_Rect{level.x + level.w / 4 - 1, level.y, 2, level.h});
  click(d.button_rect(PanelAction::Rotate));
  click(d.button_rect(PanelAction::Screenshot));
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(device_->drivers().power_status().battery_life_percent, level.w / 4 * 100 / (level.w - 1));
  EXPECT_EQ(device_->drivers().display_orientation(), 90);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(d.message(), "shot 1");
  EXPECT_EQ(target_.events.size(), 12u);  // nothing of the panel reached the handset

  // A turned screen turns the handset and the window follows.
  source_.value.width = 320, source_.value.height = 240;
  ASSERT_TRUE(d.step(0));
  l = frame.layout(320, 240);
  SDL_GetWindowSize(d.window(), &w, &h);
  EXPECT_EQ(w, 2 * l.width + 2 * 224);
  EXPECT_EQ(h, std::max(2 * l.height, PanelView(2).height()));

  push_key(SDLK_F12, true);
  ASSERT_TRUE(d.step(0));
  EXPECT_TRUE(d.help_shown());
  push_key('1', true);
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(d.zoom(), Zoom::One);
  SDL_GetWindowSize(d.window(), &w, &h);
  // Zoom changes the handset alone: the panel keeps scale 2, so its share stays 448.
  EXPECT_EQ(w, l.width + 2 * 224);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(d.step(0));
}

// A size the window was not given is the user's: from then on the handset fits the window;
// the sizes the window itself asked for do not count, even reported after it asked again.
TEST_F(DesktopTest, AWindowResizedByHandFitsTheHandset) {
  DevicePanel panel(device_->drivers());
  Desktop d(compositor_, router_, &panel, 1, nullptr);
  std::string error;
  ASSERT_TRUE(d.open(&error)) << error;
  ASSERT_TRUE(d.step(0));
  // 2x and back to 1x within one step: the window hears of both sizes after it asked for both.
  push_key('2', true);
  push_key('1', true);
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(d.zoom(), Zoom::One);
  // Resizes the window and queues the matching report with its ID and size, a size the window did
  // not ask for itself.
  auto resized = [&](int w, int h) {
    SDL_SetWindowSize(d.window(), w, h);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(d.window());
    e.window.data1 = w, e.window.data2 = h;
    SDL_PushEvent(&e);
  };
  FrameLayout l = HandsetFrame().layout(240, 320);
  resized(1000, 1000);
  ASSERT_TRUE(d.step(0));
  EXPECT_EQ(d.zoom(), Zoom::Fit);
  // The panel keeps its 224 pixels at the right, which leaves 776 by 1000 for the handset.
  Placement fit = place(Zoom::Fit, l.width, l.height, 1000 - 224, 1000);
  SDL_Rect s = d.screen_rect();
  EXPECT_EQ((std::vector<int>{s.x, s.y, s.w, s.h}),
            (std::vector<int>{fit.x + 2 * l.screen.left, fit.y + 2 * l.screen.top, 480, 640}));
  PanelView view(1);
  ce::screen::Frame drawn;
  // Drawn only for its layout, as box() finds nothing before the first draw.
  view.draw(drawn, panel.state(), "", "", "", Zoom::Fit);
  EXPECT_EQ(d.button_rect(PanelAction::Rotate).x, 1000 - 224 + view.box(PanelAction::Rotate).left);
}

// Fit is expected to take the smaller of the two ratios and round it down once it is at least 1.
// For 900 by 1000 they are 3.36 and 2.19, so the factor is 2 and the bars are (900 - 536) / 2 =
// 182 and (1000 - 912) / 2 = 44. For 134 by 456 the ratio 0.5 is kept as it is.
TEST(Zoom, WholeFactorsWhereThereIsRoomCentredWithBars) {
  struct Case {
    Zoom zoom;
    int area_w, area_h;
    Placement want;
  } cases[] = {
      {Zoom::One, 268, 456, {0, 0, 268, 456, 1}},
      {Zoom::Two, 536, 912, {0, 0, 536, 912, 2}},
      {Zoom::Fit, 900, 1000, {182, 44, 536, 912, 2}},   // 2.19 by width: twice, centred
      {Zoom::Fit, 1000, 1400, {98, 16, 804, 1368, 3}},
      {Zoom::Fit, 134, 456, {0, 114, 134, 228, 0.5}},   // smaller than the handset: no whole factor
  };
  for (const Case& c : cases) {
    Placement p = place(c.zoom, 268, 456, c.area_w, c.area_h);
    EXPECT_EQ((std::vector<double>{double(p.x), double(p.y), double(p.width), double(p.height), p.scale}),
              (std::vector<double>{double(c.want.x), double(c.want.y), double(c.want.width), double(c.want.height),
                                   c.want.scale}))
        << c.area_w << "x" << c.area_h;
  }
  Placement twice = place(Zoom::Fit, 268, 456, 900, 1000);
  int dx = 0, dy = 0;
  // The bars are subtracted first, then 3 / 2 and 5 / 2 round down to 1 and 2.
  twice.to_device(182 + 3, 44 + 5, dx, dy);
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(dy, 2);
}

TEST(HandsetFrame, EveryKeyOfTheFrameIsOnTheKeypadAndHitWhereItIsDrawn) {
  HandsetFrame frame;
  FrameLayout l = frame.layout(240, 320);
  EXPECT_EQ(l.screen, (ce::screen::Rect{14, 22, 254, 342}));
  for (const ButtonInfo& b : hardware_buttons()) {
    ce::screen::Rect box = frame.button_box(l, b.button);
    if (b.button == HardwareButton::Tab) {
      EXPECT_EQ(box.width(), 0);
      continue;
    }
    SCOPED_TRACE(b.name);
    ASSERT_GT(box.width(), 6);
    EXPECT_TRUE(l.keypad.contains(box.left, box.top) && l.keypad.contains(box.right - 1, box.bottom - 1));
    EXPECT_EQ(frame.hit(l, (box.left + box.right) / 2, (box.top + box.bottom) / 2), b.button);
  }
  EXPECT_EQ(frame.hit(l, l.screen.left + 5, l.screen.top + 5), std::nullopt);
  // The keypad's corner lies inside its rectangle but on no key, so hits must follow the keys'
  // shapes and not the bounding box.
  EXPECT_EQ(frame.hit(l, l.keypad.left, l.keypad.top), std::nullopt);
}

// On a screen of 192 DPI the frame is drawn at twice its size, whole pixels of its pictures.
TEST(HandsetFrame, AHighDpiScreenGetsTheFrameAtAWholeMultiple) {
  EXPECT_EQ(frame_unit(96), 1);
  EXPECT_EQ(frame_unit(131), 1);
  EXPECT_EQ(frame_unit(192), 2);
  HandsetFrame frame;
  FrameLayout one = frame.layout(240, 320), two = frame.layout(480, 640, 2);
  // Offsets double from 14,22 to 28,44, while the screen keeps its own 480 by 640: 28 + 480 = 508
  // and 44 + 640 = 684.
  EXPECT_EQ(two.screen, (ce::screen::Rect{28, 44, 508, 684}));
  EXPECT_EQ(two.width, 2 * one.width);
  EXPECT_EQ(two.height, 2 * one.height);
  ce::screen::Frame small, big;
  frame.draw(small, one, ce::screen::Frame(240, 320, 0x123456), std::nullopt, std::nullopt);
  frame.draw(big, two, ce::screen::Frame(480, 640, 0x123456), std::nullopt, std::nullopt);
  // The points include two opposite outer corners; at the far one 2 * x + 1 reaches the last
  // column of the large picture, and y its last row.
  for (auto [x, y] : {std::pair{0, 0}, {3, 7}, {one.width / 2, 5}, {one.width - 1, one.height - 1}, {60, 400}})
    EXPECT_EQ(big.at(2 * x + 1, 2 * y + 1), small.at(x, y)) << x << "," << y;
  for (HardwareButton b : {HardwareButton::Up, HardwareButton::Ok, HardwareButton::Power}) {
    ce::screen::Rect a = frame.button_box(one, b), c = frame.button_box(two, b);
    EXPECT_EQ(c.width(), 2 * a.width());
    EXPECT_EQ(frame.hit(two, (c.left + c.right) / 2, (c.top + c.bottom) / 2), b);
  }
}

// The router refreshes the compositor before it routes input, and a screenshot does too: a frame
// they composed is new to the window all the same.
TEST_F(DesktopTest, AFrameComposedByAnotherRefreshIsShown) {
  Desktop d(compositor_, router_, nullptr, 1, nullptr);
  std::string error;
  ASSERT_TRUE(d.open(&error)) << error;
  ASSERT_TRUE(d.step(0));
  SDL_Rect s = d.screen_rect();
  uint32_t before = window_pixel(d, s.x + 5, s.y + 5);
  source_.value.screen_on = false;  // the frame turns black
  // The change is composed here, so the window's own refresh in the next step may find nothing new
  // and must still show the frame.
  ASSERT_TRUE(compositor_.refresh());
  ASSERT_TRUE(d.step(0));
  EXPECT_NE(window_pixel(d, s.x + 5, s.y + 5), before);
  EXPECT_EQ(window_pixel(d, s.x + 5, s.y + 5), 0u);
}

TEST_F(DesktopTest, HeadlessWithoutADisplayAndStopsOnRequest) {
  // SetUp's dummy driver has to go too, or SDL could still open a window and the front end would
  // not fall back.
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(v);
  FrontEnd fe(compositor_, router_, nullptr, Options{});
  std::string note;
  EXPECT_EQ(fe.start(&note), Mode::Headless);
  EXPECT_NE(note.find("no display"), std::string::npos);
  std::thread runner([&] { fe.run(); });
  // stop() may come before run() has begun in the other thread; run() must return even so, or
  // join() would hang.
  fe.stop();
  runner.join();

  Options headless;
  headless.mode = Mode::Headless;
  FrontEnd asked(compositor_, router_, nullptr, headless);
  EXPECT_EQ(asked.start(nullptr), Mode::Headless);
}

TEST_F(DesktopTest, FrontEndOpensTheDesktopAndWritesNumberedScreenshots) {
  Options o;
  // The process number gives each running test its own folder, so another run's pictures cannot
  // disturb the numbering, which is expected to begin at 1.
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
