// The real Today item under the host, configured as the default device image configures it:
// the strip drawn, the selection entering it and moving inside it, launching, rotating, the
// battery followed on each refresh, the options dialog, and unloading.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "default_strip.h"
#include "device/drivers/drivers.h"

namespace {

using Lines = std::vector<std::string>;
using shell_test::HostTest;

class DefaultStrip : public ::testing::Test {
 protected:
  DefaultStrip() : t(shell_test::default_device()) { shell_test::map_default_programs(); }
  void SetUp() override {
    ce::shell::TodayHost& host = t.start();
    ASSERT_EQ(host.items().size(), 1u);
    item = host.items()[0]->window;
    strip = t.screen_rect(item);
    shell_test::map_launches_to_stand_ins();
  }
  // Whether cell `slot` shows anything but the background of its row.
  bool drawn(int slot) {
    int left = strip.left + 2 + slot * 26;
    for (int y = strip.top + 1; y < strip.top + 25; ++y)
      for (int x = left; x < left + 24; ++x)
        if (t.pixel(x, y) != t.pixel(strip.right - 2, y)) return true;
    return false;
  }
  uint32_t cell_corner(int slot) { return t.pixel(strip.left + 2 + slot * 26, strip.top + 1); }
  std::vector<std::string> launched() {
    std::vector<std::string> out;
    for (const auto& r : ce::device::current().launcher().launches()) out.push_back(r.path + " " + r.result);
    return out;
  }

  HostTest t;
  HWND item = nullptr;
  RECT strip{};
};

constexpr uint32_t kHighlight = 0x3D7BD9;  // the theme's highlight on the screen surface

TEST_F(DefaultStrip, FourSlotsDrawnBelowTheDateLine) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  EXPECT_EQ(strip, (RECT{0, area.top + 20, 240, area.top + 46})) << "26 pixels high at 96 DPI";
  for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(drawn(slot)) << "slot " << slot;
  EXPECT_FALSE(drawn(4)) << "nothing after the last slot";
  EXPECT_EQ(t.log("Tessaly :  g_dwIconCount"), (Lines{"Tessaly :  g_dwIconCount = 4 "}));
}

TEST_F(DefaultStrip, SelectionEntersTheStripAndMovesInsideIt) {
  t.key(VK_DOWN);
  EXPECT_EQ(t.host().selected(), 0);
  EXPECT_EQ(cell_corner(0), kHighlight);
  t.key(VK_RIGHT);
  EXPECT_EQ(cell_corner(0), t.pixel(strip.right - 2, strip.top + 1)) << "the old highlight is erased";
  EXPECT_EQ(cell_corner(1), kHighlight);
  t.key(VK_DOWN);
  EXPECT_EQ(t.host().selected(), 0) << "handed back, but there is no item below";
  t.key(VK_RIGHT);
  t.key(VK_RIGHT);
  t.key(VK_RETURN);
  EXPECT_EQ(launched(), (Lines{"\\windows\\battpanel.exe ok"}));
}

TEST_F(DefaultStrip, TapOnTheRotationSlotTurnsTheScreenAndTheHostFollows) {
  t.advance(1500);  // the first turn waits for the rotation interval after initialisation
  t.tap(strip.left + 40, strip.top + 10);
  EXPECT_EQ(ce::device::current().drivers().display_orientation(), 90);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  EXPECT_EQ(area.right, 320);
  EXPECT_EQ(t.screen_rect(t.host().window()), area);
  EXPECT_EQ(t.screen_rect(item).right, 320) << "the item is laid out across the new width";
  EXPECT_EQ(t.host().selected(), 0) << "the tap took the selection";
  EXPECT_TRUE(launched().empty());
  strip = t.screen_rect(item);
  for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(drawn(slot)) << "repainted on the new screen, slot " << slot;

  // 90 to 270 keeps the screen's size, and the screen still starts blank.
  t.advance(1500);
  t.tap(strip.left + 40, strip.top + 10);
  ASSERT_EQ(ce::device::current().drivers().display_orientation(), 270);
  for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(drawn(slot)) << "after the second turn, slot " << slot;
}

TEST_F(DefaultStrip, BatteryChangeIsRepaintedOnTheNextRefresh) {
  std::vector<uint32_t> before;
  for (int x = 2; x < 26; ++x) before.push_back(t.pixel(strip.left + x, strip.top + 13));
  ce::device::PowerStatus status;
  status.ac_line_status = 1;
  ce::device::current().drivers().set_power_status(status);
  t.advance(1999);
  std::vector<uint32_t> now;
  for (int x = 2; x < 26; ++x) now.push_back(t.pixel(strip.left + x, strip.top + 13));
  EXPECT_EQ(now, before) << "not before the refresh";
  t.advance(1);
  now.clear();
  for (int x = 2; x < 26; ++x) now.push_back(t.pixel(strip.left + x, strip.top + 13));
  EXPECT_NE(now, before) << "the plug icon replaces the charge";
}

// A window of the test whose posted message is dispatched by the dialog's modal loop; it notes
// whether the dialog asks for the navigation bar's "ok", and presses it.
bool g_options_had_ok = false;
LRESULT CALLBACK close_options(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    HWND dialog = FindWindowW(nullptr, L"Dialog");
    g_options_had_ok = dialog && (GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
    if (dialog) SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return dialog != nullptr;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(DefaultStrip, OptionsDialogEndsWithOk) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = close_options;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"OptionsCloser";
  RegisterClassW(&wc);
  HWND closer = CreateWindowExW(0, L"OptionsCloser", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  PostMessageW(closer, WM_APP, 0, 0);
  EXPECT_EQ(SendMessageW(t.host().window(), ce::shell::WM_TODAYHOST_OPTIONS, 0, 0), IDOK);
  EXPECT_TRUE(g_options_had_ok) << "the dialog is shown with ok in the navigation bar";
  EXPECT_EQ(FindWindowW(nullptr, L"Dialog"), nullptr);
  DestroyWindow(closer);
}

TEST_F(DefaultStrip, UnloadingFreesTheLibrary) {
  EXPECT_NE(GetModuleHandleW(L"todayplug.dll"), nullptr);
  t.stop();
  EXPECT_EQ(t.log("Tessaly :  WM_DESTROY"), (Lines{"Tessaly :  WM_DESTROY"}));
  EXPECT_EQ(GetModuleHandleW(L"todayplug.dll"), nullptr);
}

}  // namespace

namespace {

// Runs a program with one argument and gives its wait status.
int run(const char* program, const std::string& argument) {
  pid_t pid = 0;
  std::string arg = argument;
  char* argv[] = {const_cast<char*>(program), arg.data(), nullptr};
  char* envp[] = {nullptr};
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp) != 0) return -1;
  int status = 0;
  return waitpid(pid, &status, 0) == pid ? status : -1;
}

// The item frees its slot's reference to its own library from its DllMain at the exit-time
// detach; the last reference gone, the loader unloads the library while that DllMain runs.
TEST(ItemExit, ItemHoldingItsOwnLibraryEndsCleanly) {
  int status = run(EXIT_HOLD_PROGRAM, TODAYPLUG_LIBRARY);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
