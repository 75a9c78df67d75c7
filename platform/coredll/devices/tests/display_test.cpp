// ChangeDisplaySettingsEx: the display mode record, reading the orientation, rotating the
// screen (its size, the process's surface and the top-level windows' WM_SETTINGCHANGE) and a
// driver that refuses.
#include <cstring>
#include <vector>

#include "coredll/gdi/surface.h"
#include "fixture.h"

namespace {

// Rotates the screen through ChangeDisplaySettingsEx and watches the effects: the orientation the
// driver reports, the screen metrics and drawing surface, and the messages that windows receive.
// The window procedure adds a window to this shared list when it is told of a reset. Tests that
// use the list clear it after creating their windows and before the first change, so the counts
// cover just the changes under test.
std::vector<HWND> g_told;  // windows that received WM_SETTINGCHANGE with SETTINGCHANGE_RESET

// Records and then still passes the message to the default handling; a window told twice is listed
// twice.
LRESULT CALLBACK record_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETTINGCHANGE && wp == SETTINGCHANGE_RESET) g_told.push_back(hwnd);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class DisplayTest : public DevicesTest {
 protected:
  // Builds a request that passes the size and field checks, so a test can spoil just the part it
  // is about.
  static DEVMODEW mode(DWORD orientation = DMDO_0) {
    DEVMODEW dm;
    std::memset(&dm, 0, sizeof dm);
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_DISPLAYORIENTATION;
    dm.dmDisplayOrientation = orientation;
    return dm;
  }
  static DWORD current_orientation() {
    // Starts from a value that is no orientation, so a call that left the field alone could not
    // pass for an answer. CDS_TEST returns before the value is converted, so it isn't refused.
    DEVMODEW dm = mode(0xEEEE);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
    return dm.dmDisplayOrientation;
  }
  static HWND top_level(const wchar_t* title) {
    // The static initializer registers the class once, on the first call; registering the same
    // name again would fail.
    static bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = record_proc;
      wc.lpszClassName = L"DisplayTestWindow";
      return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, L"DisplayTestWindow", title, WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
  }
};

TEST_F(DisplayTest, RecordMustHaveTheRightSize) {
  DEVMODEW dm = mode(DMDO_90);
  // The size must match exactly, and it is checked before the flags, so CDS_TEST gets no
  // exception.
  for (WORD size : {WORD(0), WORD(188), WORD(sizeof(DEVMODEW) + 4)}) {
    dm.dmSize = size;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_BADPARAM) << size;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_TEST, nullptr), DISP_CHANGE_BADPARAM) << size;
  }
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, nullptr, nullptr, CDS_RESET, nullptr), DISP_CHANGE_BADPARAM);
  EXPECT_EQ(device_->screen().orientation_degrees, 0);
}

TEST_F(DisplayTest, TestReportsTheDriversOrientation) {
  for (auto [degrees, dmdo] : {std::pair{0, DMDO_0}, {90, DMDO_90}, {180, DMDO_180}, {270, DMDO_270}}) {
    // Sets the driver directly, so that reading the orientation is tested apart from changing it.
    ASSERT_EQ(drivers().set_display_orientation(degrees), ce::device::DisplayChange::Successful);
    EXPECT_EQ(current_orientation(), static_cast<DWORD>(dmdo)) << degrees;
  }
}

TEST_F(DisplayTest, ResetRotatesTheScreenAndTellsTheTopLevelWindows) {
  HWND a = top_level(L"a");
  HWND b = top_level(L"b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // A child of a with the same window procedure: it would show up in the list if the message went
  // beyond top-level windows.
  CreateWindowExW(0, L"DisplayTestWindow", L"child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, nullptr, nullptr,
                  nullptr);
  g_told.clear();

  DEVMODEW dm = mode(DMDO_90);
  ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(current_orientation(), static_cast<DWORD>(DMDO_90));
  // A quarter turn swaps the sides of the 240 by 320 screen.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
  ce::gdi::Surface& surface = ce::gdi::screen_surface();
  EXPECT_EQ(surface.width, 320);
  EXPECT_EQ(surface.height, 240);
  EXPECT_EQ(g_told.size(), 2u) << "each top-level window once, no child";
  EXPECT_NE(std::find(g_told.begin(), g_told.end(), a), g_told.end());
  EXPECT_NE(std::find(g_told.begin(), g_told.end(), b), g_told.end());

  // 90 to 270 stays landscape; back to 0 is portrait again.
  dm = mode(DMDO_270);
  ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  dm = mode(DMDO_0);
  ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(ce::gdi::screen_surface().height, 320);
  // The list was not cleared in between: three changes times two windows make 6.
  EXPECT_EQ(g_told.size(), 6u);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(DisplayTest, RefusingDriverChangesNothing) {
  HWND w = top_level(L"w");
  g_told.clear();
  drivers().set_display_refusing(true);
  DEVMODEW dm = mode(DMDO_90);
  // A failed change returns before follow_rotation is called, so metrics stay as they were and no
  // window is told.
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_FAILED);
  EXPECT_EQ(current_orientation(), static_cast<DWORD>(DMDO_0));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_TRUE(g_told.empty());

  // The same request now succeeds, which shows that the refusal left nothing behind.
  drivers().set_display_refusing(false);
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
  DestroyWindow(w);
}

TEST_F(DisplayTest, OtherModesAndOrientationValuesAreRefused) {
  DEVMODEW dm = mode(3);  // not one orientation
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_BADMODE);
  dm = mode();
  // Without an orientation field there is nothing this call can change, so a request for a new
  // size is a bad mode.
  dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_BADMODE);
  dm = mode();
  dm.dmFields = DM_DISPLAYQUERYORIENTATION;
  EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &dm, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
  // DMDO_0 adds no bit to the mask, so the three turned orientations alone make up the expected
  // value.
  EXPECT_EQ(dm.dmDisplayOrientation, static_cast<DWORD>(DMDO_90 | DMDO_180 | DMDO_270));
  dm = mode(DMDO_90);
  // A named display is refused before the fields are looked at, even with a valid orientation.
  EXPECT_EQ(ChangeDisplaySettingsEx(L"\\\\.\\Display2", &dm, nullptr, CDS_RESET, nullptr), DISP_CHANGE_BADPARAM);
  EXPECT_EQ(device_->screen().orientation_degrees, 0);
}

}  // namespace
