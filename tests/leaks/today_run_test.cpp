// A scripted run of the Today host with the Today item as the default device image configures
// it: the item loaded, the battery moved through its states with a refresh after each, the
// selection moved through the strip, the screen turned, the item's options dialog opened and
// closed, the item unloaded. Leak-checked like powerprops_run_test.cpp.
#include <gtest/gtest.h>

#include "default_strip.h"
#include "device/drivers/drivers.h"
#include "heap.h"

namespace {

using shell_test::HostTest;

ce::device::PowerStatus status(uint8_t line, uint8_t flag, uint8_t percent) {
  ce::device::PowerStatus s;
  s.ac_line_status = line;
  s.battery_flag = flag;
  s.battery_life_percent = percent;
  return s;
}

// Ends the options dialog from inside its modal loop.
LRESULT CALLBACK close_options(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    HWND dialog = FindWindowW(nullptr, L"Dialog");
    if (dialog) SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class TodayRun : public ::testing::Test {
 protected:
  TodayRun() : t(shell_test::default_device()) { shell_test::map_default_programs(); }
  void SetUp() override {
    ASSERT_EQ(t.start().items().size(), 1u);
    shell_test::map_launches_to_stand_ins();
  }
  HostTest t;
};

TEST_F(TodayRun, LoadsRefreshesAndUnloads) {
  auto& drivers = ce::device::current().drivers();
  for (const auto& s : {status(1, 8, 45), status(0, 1, 80), status(0, 2, 15), status(0, 4, 3),
                        status(255, 255, 255), status(1, 128, 255)}) {
    drivers.set_power_status(s);
    t.advance(2000);  // one refresh round
  }
  for (UINT vk : {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_UP}) t.key(vk);

  drivers.set_display_orientation(90);
  t.advance(2000);
  drivers.set_display_orientation(0);
  t.advance(2000);

  WNDCLASSW wc{};
  wc.lpfnWndProc = close_options;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"OptionsCloser";
  RegisterClassW(&wc);
  HWND closer = CreateWindowExW(0, L"OptionsCloser", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  PostMessageW(closer, WM_APP, 0, 0);
  EXPECT_EQ(SendMessageW(t.host().window(), ce::shell::WM_TODAYHOST_OPTIONS, 0, 0), IDOK);
  DestroyWindow(closer);

  t.stop();
  EXPECT_EQ(GetModuleHandleW(L"todayplug.dll"), nullptr) << "the item's library is unloaded";
}

TEST_F(TodayRun, HeapStaysFlatAcrossRefreshes) {
  auto& drivers = ce::device::current().drivers();
  auto cycle = [&](int n) {
    for (int i = 0; i < n; ++i) {
      drivers.set_power_status(status(i % 2, i % 2 ? 8 : 2, uint8_t(10 + i % 80)));
      t.advance(2000);
    }
  };
  cycle(10);
  size_t before = leaks::heap_in_use();
  cycle(200);
  size_t after = leaks::heap_in_use();
  EXPECT_LT(after, before + leaks::kHeapAllowance) << "heap grew from " << before << " to " << after
                                                   << " bytes over 200 refreshes";
}

}  // namespace
