// The screen of a handset process's own private device: its real windows, painted into its
// surface in shared memory, composed with the navigation bar as the station describes them, and
// taps routed back into its window manager.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <windows.h>
#include <aygshell.h>

#include <vector>

#include "coredll/gdi/screen.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"
#include "device/surfaces/surfaces.h"
#include "device_scene.h"
#include "fixtures.h"
#include "input_router.h"

namespace ce::screen {
namespace {

using test::count;

constexpr uint32_t kRed = 0xFF0000;

struct Seen {
  std::vector<POINT> downs;
  std::vector<WPARAM> commands;
};
// The window procedure is a plain function without access to the fixture, so it records through
// this pointer. SetUp sets it before a window exists, and TearDown clears it after the window is
// destroyed.
Seen* g_seen = nullptr;

LRESULT CALLBACK program_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // Client coordinates: a red block of 40 x 20 pixels. The rest of the window keeps the white
      // of the class's background brush.
      RECT r{10, 10, 50, 30};
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dc, &r, red);
      DeleteObject(red);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // LOWORD and HIWORD are unsigned; the cast to short brings back a negative coordinate, so
      // that 0xFFFB reads as -5.
      g_seen->downs.push_back(POINT{short(LOWORD(lp)), short(HIWORD(lp))});
      return 0;
    case WM_COMMAND:
      g_seen->commands.push_back(wp);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Delivers routed input inside this process, as a process's channel does on a served device.
class ThisProcess final : public InputTarget {
 public:
  // There is just one process here, so the pid is checked and then not needed for delivery.
  void stylus(uint32_t pid, StylusAction a, int x, int y) override {
    EXPECT_EQ(pid, uint32_t(getpid()));
    if (a == StylusAction::Down) ce::gwes::input::stylus_down(x, y);
    else if (a == StylusAction::Move) ce::gwes::input::stylus_move(x, y);
    else ce::gwes::input::stylus_up(x, y);
  }
  void key(uint32_t, uint32_t vk, bool down) override {
    if (down) ce::gwes::input::key_down(vk);
    else ce::gwes::input::key_up(vk);
  }
  void character(uint32_t, char16_t ch) override { ce::gwes::input::character(WCHAR(ch)); }
  void post(uint32_t, uint64_t hwnd, uint32_t msg, uint64_t wp, int64_t lp) override {
    PostMessageW(reinterpret_cast<HWND>(hwnd), msg, WPARAM(wp), LPARAM(lp));
  }
};

class HandsetScreenTest : public ::testing::Test {
 protected:
  // The order matters: the device is booted first, then the screen's pixels are shared under the
  // name, and only then is that name published with its size, so the device never lists an object
  // that does not exist yet.
  void SetUp() override {
    ce::test::boot_virtual_device();
    pid_ = uint32_t(getpid());
    name_ = ce::device::screen_surface_name(pid_);
    std::string error;
    ASSERT_TRUE(ce::gdi::share_screen_surface(name_, &error)) << error;
    ASSERT_TRUE(ce::device::surfaces().publish(pid_, name_, 240, 320));
    g_seen = &seen_;
    WNDCLASSW wc{};
    wc.lpfnWndProc = program_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"ScreenTestProgram";
    RegisterClassW(&wc);
  }
  // The window goes while g_seen is still set, and the device stops listing the surface before its
  // name is removed.
  void TearDown() override {
    if (hwnd_) DestroyWindow(hwnd_);
    ce::device::surfaces().withdraw(pid_);
    shm_unlink(name_.c_str());
    g_seen = nullptr;
  }
  void open_program(DWORD ex_style) {
    // A popup without border or caption that fills the 294 rows below the 26-pixel bar, so a
    // client y is the screen y less 26.
    hwnd_ = CreateWindowExW(ex_style, L"ScreenTestProgram", L"Program", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    SetForegroundWindow(hwnd_);
    paint();
  }
  // Runs the program's messages, and reports damage as the window manager does after painting.
  void paint() {
    // Messages run first: damage reported before the painting could have the old pixels composed,
    // with nothing left to announce the new ones.
    ce::test::pump_messages();
    ce::device::surfaces().damage(pid_);
  }

  uint32_t pid_ = 0;
  std::string name_;
  Seen seen_;
  HWND hwnd_ = nullptr;
};

TEST_F(HandsetScreenTest, FrameShowsTheProgramUnderItsTitle) {
  open_program(WS_EX_CAPTIONOKBTN);
  ASSERT_TRUE(SHSetNavBarText(hwnd_, L"Settings"));
  ce::device::Device& device = ce::device::current();
  // The start time is in minutes: 9 * 60 + 41 = 581 shows as 9:41.
  DeviceScene source(device, nullptr, 9 * 60 + 41);
  Compositor compositor(source);
  Frame f = compositor.frame();
  Scene s = compositor.scene();
  EXPECT_EQ(s.foreground_pid, pid_);
  EXPECT_EQ(s.foreground_hwnd, reinterpret_cast<uint64_t>(hwnd_));
  EXPECT_EQ(s.bar.title, u"Settings");
  EXPECT_EQ(s.bar.clock, u"9:41");
  EXPECT_TRUE(s.bar.ok_button);
  EXPECT_EQ(count(f, Rect{10, 36, 50, 56}, kRed), 40 * 20);  // client (10,10) is screen (10,36)
  EXPECT_EQ(count(f, Rect{0, 0, 240, 26}, kRed), 0);
  // The same count over the whole area below the bar shows that the block appears once and nowhere
  // else.
  EXPECT_EQ(count(f, Rect{0, 26, 240, 320}, kRed), 40 * 20);

  // Nothing changed, nothing composed; each change composes once.
  EXPECT_FALSE(compositor.refresh());
  // After 59 seconds the bar still shows the same minute, so the scene is equal. One more second
  // completes the minute and changes the clock's text.
  device.clock().advance(59 * 1000);
  EXPECT_FALSE(compositor.refresh());
  device.clock().advance(1000);
  EXPECT_TRUE(compositor.refresh());
  EXPECT_EQ(compositor.scene().bar.clock, u"9:42");
  SHSetNavBarText(hwnd_, L"Power");
  EXPECT_TRUE(compositor.refresh());
  // The repaint yields the same pixels, but the new damage report alone makes the scene differ.
  InvalidateRect(hwnd_, nullptr, TRUE);
  paint();
  EXPECT_TRUE(compositor.refresh());
  EXPECT_FALSE(compositor.refresh());
  // The first frame, the new minute, the new title and the repaint.
  EXPECT_EQ(compositor.compositions(), 4u);
}

TEST_F(HandsetScreenTest, TheWaitCursorShowsTheTurningIndicatorUntilTheArrowIsBack) {
  open_program(0);
  ce::device::Device& device = ce::device::current();
  DeviceScene source(device, nullptr, 0);
  Compositor compositor(source);
  const Rect middle{104, 144, 136, 176};
  EXPECT_EQ(compositor.scene().wait_frame, -1);
  // The program's red block lies outside this square, so without the indicator all 1024 pixels are
  // the white background.
  EXPECT_EQ(count(compositor.frame(), middle, 0xFFFFFF), 32 * 32);

  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  EXPECT_TRUE(compositor.refresh());
  EXPECT_EQ(compositor.scene().wait_frame, 0);
  // More than 100 pixels have to change, which leaves room for the artwork's exact shape.
  EXPECT_LT(count(compositor.frame(), middle, 0xFFFFFF), 32 * 32 - 100);
  device.clock().advance(kWaitFrameMs);
  EXPECT_TRUE(compositor.refresh());
  EXPECT_EQ(compositor.scene().wait_frame, 1);
  // From frame 1, kWaitFrames - 1 further steps reach kWaitFrames, which wraps round to frame 0.
  device.clock().advance(kWaitFrameMs * (kWaitFrames - 1));
  EXPECT_TRUE(compositor.refresh());
  EXPECT_EQ(compositor.scene().wait_frame, 0);

  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_TRUE(compositor.refresh());
  EXPECT_EQ(compositor.scene().wait_frame, -1);
  EXPECT_EQ(count(compositor.frame(), middle, 0xFFFFFF), 32 * 32);
  // The clock moving on turns nothing now.
  device.clock().advance(kWaitFrameMs);
  // With the arrow back the frame number stays at -1 whatever the time, and the bar's minute is
  // still the same, so the scenes are equal.
  EXPECT_FALSE(compositor.refresh());
}

TEST_F(HandsetScreenTest, WindowTextIsTheTitleAndNoButtonWithoutTheStyle) {
  // No style asks for the button, and no navigation bar text is set, so the title falls back to
  // the window's own text.
  open_program(0);
  DeviceScene source(ce::device::current(), nullptr, 0);
  Compositor compositor(source);
  compositor.refresh();
  EXPECT_EQ(compositor.scene().bar.title, u"Program");
  EXPECT_FALSE(compositor.scene().bar.ok_button);
}

TEST_F(HandsetScreenTest, TapsReachTheWindowAndOkSendsIdOk) {
  open_program(WS_EX_CAPTIONOKBTN);
  DeviceScene source(ce::device::current(), nullptr, 0);
  Compositor compositor(source);
  ThisProcess target;
  InputRouter router(compositor, target, nullptr);

  // Screen (30, 60) lies in the window at client (30, 34), the window's top being at row 26.
  router.tap(30, 60);
  router.tap(30, 10);  // the bar's title: not the program's
  ce::test::pump_messages();
  // Asserted, not just expected, because the lines below index the first entry.
  ASSERT_EQ(seen_.downs.size(), 1u);
  EXPECT_EQ(seen_.downs[0].x, 30);
  EXPECT_EQ(seen_.downs[0].y, 34);

  // The button's place comes from the bar's own layout, so the test follows it if its measures
  // change. The DPI must be the device's; 13 is the middle of the 26 rows.
  Rect ok = NavBar(96).layout(240, compositor.scene().bar).ok;
  router.tap((ok.left + ok.right) / 2, 13);
  ce::test::pump_messages();
  // Comparing the whole list shows that one tap gives a single command, and that its high word is
  // zero.
  EXPECT_EQ(seen_.commands, std::vector<WPARAM>{IDOK});
}

}  // namespace
}  // namespace ce::screen
