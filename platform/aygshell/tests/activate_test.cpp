// SHHandleWMActivate keeps the focus across deactivation; SHHandleWMSettingChange fits a
// top-level window to the work area after the screen turned.
#include <windows.h>
#include <aygshell.h>

#include <gtest/gtest.h>

#include "coredll/gwes/tests/support.h"

namespace {

LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(h, m, wp, lp); }

// A top-level window with two children to pass the focus between. The record `info` lives as long
// as the test, because what one call stores in it is what a later call reads back.
class ActivateInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = L"Plain";
    RegisterClassW(&wc);
    // Top 26 and height 100 put the bottom edge at 126, the number the work area test looks for.
    top = CreateWindowExW(0, L"Plain", L"Top", WS_VISIBLE, 0, 26, 240, 100, nullptr, nullptr, nullptr, nullptr);
    first = CreateWindowExW(0, L"Plain", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, nullptr, nullptr, nullptr);
    second = CreateWindowExW(0, L"Plain", nullptr, WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, top, nullptr, nullptr, nullptr);
    // The calls refuse a record whose size is left at zero, as RefusesARecordWithoutItsSize shows.
    info.cbSize = sizeof(info);
  }
  HWND top = nullptr, first = nullptr, second = nullptr;
  SHACTIVATEINFO info{};
};

TEST_F(ActivateInfo, TheFocusComesBackToTheControlThatHadIt) {
  SetFocus(second);
  ASSERT_TRUE(SHHandleWMActivate(top, MAKEWPARAM(WA_INACTIVE, 0), 0, &info, 0));
  EXPECT_EQ(info.hwndLastFocus, second);
  EXPECT_EQ(info.fActive, 0u);
  // The focus is moved off `second` first, so finding it there again proves that the activation
  // put it back.
  SetFocus(first);
  ASSERT_TRUE(SHHandleWMActivate(top, MAKEWPARAM(WA_ACTIVE, 0), 0, &info, 0));
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(info.fActive, 1u);

  // A control gone since is not given the focus.
  ASSERT_TRUE(SHHandleWMActivate(top, MAKEWPARAM(WA_INACTIVE, 0), 0, &info, 0));
  // With the focus on `first` before `second` is destroyed, the record still names the dead
  // window, and the activation must leave the focus where it is.
  SetFocus(first);
  DestroyWindow(second);
  ASSERT_TRUE(SHHandleWMActivate(top, MAKEWPARAM(WA_ACTIVE, 0), 0, &info, 0));
  EXPECT_EQ(GetFocus(), first);
}

TEST_F(ActivateInfo, ATurnedScreenRefitsTheWindowToTheWorkArea) {
  RECT work{}, r{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // A setting other than SETTINGCHANGE_RESET still returns TRUE but moves nothing.
  ASSERT_TRUE(SHHandleWMSettingChange(top, SPI_SETWORKAREA, 0, &info));
  GetWindowRect(top, &r);
  EXPECT_EQ(r.bottom, 126) << "other settings leave the window as it is";
  ASSERT_TRUE(SHHandleWMSettingChange(top, SETTINGCHANGE_RESET, 0, &info));
  GetWindowRect(top, &r);
  EXPECT_TRUE(EqualRect(&r, &work));
  // The same reset that fitted the top-level window is sent for a child, which must stay 50 wide.
  ASSERT_TRUE(SHHandleWMSettingChange(first, SETTINGCHANGE_RESET, 0, &info));
  GetWindowRect(first, &r);
  EXPECT_EQ(r.right - r.left, 50) << "a child keeps its size";
}

TEST_F(ActivateInfo, RefusesARecordWithoutItsSize) {
  // Zeroed, so cbSize is 0 while the window and the message are good: the record alone causes the
  // refusal.
  SHACTIVATEINFO bad{};
  SetLastError(0);
  EXPECT_FALSE(SHHandleWMActivate(top, WA_ACTIVE, 0, &bad, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SHHandleWMActivate(top, WA_ACTIVE, 0, nullptr, 0));
  EXPECT_FALSE(SHHandleWMSettingChange(top, SETTINGCHANGE_RESET, 0, &bad));
  // Here the record is good and the missing window is the reason.
  EXPECT_FALSE(SHHandleWMSettingChange(nullptr, SETTINGCHANGE_RESET, 0, &info));
}

}  // namespace
