// The soft-key menu bar, dialog sizing and the navigation bar's title.
#include <windows.h>
#include <aygshell.h>

#include <gtest/gtest.h>

#include "coredll/dialogs/tests/template_builder.h"
#include "coredll/internal/nav_bar.h"
#include "coredll/gwes/tests/support.h"
#include "base/utf.h"

namespace {

LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(h, m, wp, lp); }
// TRUE for WM_INITDIALOG lets the dialog manager set the first focus; FALSE for the rest leaves
// them to its default handling.
BOOL CALLBACK dialog_proc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

RECT work_area() {
  RECT r{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}
RECT rect_of(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}
// RECT has no comparison of its own, and as text a failed check prints both rectangles.
std::string str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Boots a device of a chosen screen and makes plain windows, dialogs and bar requests on it. A
// test may call boot() again for another screen, which also registers the window class anew.
class ShellTest : public ::testing::Test {
 protected:
  void boot(int w = 240, int h = 320, int dpi = 96) {
    ce::test::boot_virtual_device(w, h, dpi);
    WNDCLASSW wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = L"Plain";
    RegisterClassW(&wc);
  }
  void SetUp() override { boot(); }
  // The default position and size make a plain window fill the work area, 0,26,240,320 on the
  // standard screen with no bar.
  HWND window(DWORD style = WS_VISIBLE, HWND owner = nullptr, LPCWSTR title = nullptr) {
    return CreateWindowExW(0, L"Plain", title, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           owner, nullptr, nullptr, nullptr);
  }
  // The template's bytes are kept in the fixture while the dialog is made from them; the next call
  // replaces them.
  HWND dialog(DWORD style) {
    ce::dialogs::testing::TemplateBuilder b(style | DS_SETFONT, 0, 0, 100, 50);
    b.header(u"", 8, u"Tahoma");
    bytes_ = b.build();
    return CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr, dialog_proc,
                                      0);
  }
  // The default flag asks for a bar with no keys, so no resource is needed. cbSize must be set, or
  // the request is refused.
  static SHMENUBARINFO bar_info(HWND parent, DWORD flags = SHCMBF_EMPTYBAR) {
    SHMENUBARINFO mb{};
    mb.cbSize = sizeof mb;
    mb.hwndParent = parent;
    mb.dwFlags = flags;
    return mb;
  }
  std::vector<uint8_t> bytes_;
};

// The bar is 26 high, so on a screen of 320 it starts at 294, and the work area's bottom moves
// there while the bar is visible. The maximised owner follows that edge down and up again.
TEST_F(ShellTest, EmptyMenuBarTakesTheBottomOfTheScreenWhileItExists) {
  HWND maximised = window(WS_VISIBLE | WS_MAXIMIZE);
  HWND other = window();
  ASSERT_EQ(str(rect_of(maximised)), "0,26,240,320");
  SHMENUBARINFO mb = bar_info(maximised);
  ASSERT_TRUE(SHCreateMenuBar(&mb));
  ASSERT_TRUE(IsWindow(mb.hwndMB));
  EXPECT_EQ(str(rect_of(mb.hwndMB)), "0,294,240,320");
  EXPECT_TRUE(IsWindowVisible(mb.hwndMB));
  EXPECT_EQ(GetWindow(mb.hwndMB, GW_OWNER), maximised);
  EXPECT_EQ(str(work_area()), "0,26,240,294");
  EXPECT_EQ(str(rect_of(maximised)), "0,26,240,294");  // the owner shrinks by the bar
  EXPECT_EQ(str(rect_of(other)), "0,26,240,320");      // other windows keep their place
  EXPECT_EQ(GetActiveWindow(), other);                 // the bar never takes the activation

  // Destroying the bar gives its room back at once, and the owner grows again with no call of its
  // own.
  DestroyWindow(mb.hwndMB);
  EXPECT_EQ(str(work_area()), "0,26,240,320");
  EXPECT_EQ(str(rect_of(maximised)), "0,26,240,320");

  // A hidden bar takes no room until it is shown.
  mb = bar_info(maximised, SHCMBF_EMPTYBAR | SHCMBF_HIDDEN);
  ASSERT_TRUE(SHCreateMenuBar(&mb));
  EXPECT_EQ(str(work_area()), "0,26,240,320");
  // Showing the bar takes the room, not creating it: the work area was still whole one line
  // earlier.
  ShowWindow(mb.hwndMB, SW_SHOWNOACTIVATE);
  EXPECT_EQ(str(work_area()), "0,26,240,294");
  // The owner is destroyed, not the bar, so both the bar and the room it held must go through
  // ownership.
  DestroyWindow(maximised);  // the bar goes with its owner
  EXPECT_FALSE(IsWindow(mb.hwndMB));
  EXPECT_EQ(str(work_area()), "0,26,240,320");
}

TEST_F(ShellTest, MenuBarHeightFollowsTheDpi) {
  // Replaces the device that SetUp booted. At 192 dpi, twice the usual 96, the 26 pixels become
  // 52: the bar starts at 640 - 52 = 588, and the work area's top moves from 26 to 52.
  boot(480, 640, 192);
  HWND w = window();
  SHMENUBARINFO mb = bar_info(w);
  ASSERT_TRUE(SHCreateMenuBar(&mb));
  EXPECT_EQ(str(rect_of(mb.hwndMB)), "0,588,480,640");
  EXPECT_EQ(str(work_area()), "0,52,480,588");
}

TEST_F(ShellTest, BadMenuBarRequestsFail) {
  HWND w = window();
  EXPECT_FALSE(SHCreateMenuBar(nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // Each row spoils one thing in a request that is otherwise good, so the error can be traced to
  // it. The last row drops SHCMBF_EMPTYBAR and asks for bar 100, which sends the call looking for
  // a resource.
  struct Case {
    const char* name;
    DWORD size;
    HWND parent;
    DWORD flags;
    UINT toolbar;
    DWORD error;
  } cases[] = {
      {"no size", 0, w, SHCMBF_EMPTYBAR, 0, ERROR_INVALID_PARAMETER},
      {"short size", sizeof(SHMENUBARINFO) - 4, w, SHCMBF_EMPTYBAR, 0, ERROR_INVALID_PARAMETER},
      {"no parent", sizeof(SHMENUBARINFO), nullptr, SHCMBF_EMPTYBAR, 0, ERROR_INVALID_WINDOW_HANDLE},
      {"unknown flag", sizeof(SHMENUBARINFO), w, SHCMBF_EMPTYBAR | 0x100, 0, ERROR_INVALID_PARAMETER},
      {"no bar resource", sizeof(SHMENUBARINFO), w, 0, 100, ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SHMENUBARINFO mb = bar_info(c.parent, c.flags);
    mb.cbSize = c.size;
    mb.nToolBarId = c.toolbar;
    // A made-up handle, so the check below can tell a field the call cleared from one it never
    // touched.
    mb.hwndMB = reinterpret_cast<HWND>(0x1234);
    SetLastError(0);
    EXPECT_FALSE(SHCreateMenuBar(&mb)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    // A full-sized record must come back with no bar in it. For a record said to be shorter,
    // nothing is expected of the field.
    if (c.size >= sizeof(SHMENUBARINFO)) {
      EXPECT_EQ(mb.hwndMB, nullptr) << c.name;
    }
  }
  EXPECT_EQ(str(work_area()), "0,26,240,320");  // nothing was made
}

// The bar is made first so that the flags give different answers: dialogs are sized to end above
// it at 294, and only the row with SHIDIF_FULLSCREENNOMENUBAR reaches down to 320.
TEST_F(ShellTest, InitDialogSizesToTheWorkArea) {
  HWND owner = window();
  SHMENUBARINFO mb = bar_info(owner);
  ASSERT_TRUE(SHCreateMenuBar(&mb));
  struct Case {
    DWORD flags;
    const char* rect;
  } cases[] = {
      {SHIDIF_SIZEDLG | SHIDIF_SIPDOWN, "0,26,240,294"},
      {SHIDIF_SIZEDLGFULLSCREEN, "0,26,240,294"},
      {SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR, "0,26,240,320"},
  };
  for (const Case& c : cases) {
    // A new dialog for each row, so a size left by one row cannot satisfy the next.
    HWND dlg = dialog(WS_POPUP);
    ASSERT_TRUE(dlg);
    SHINITDLGINFO info{SHIDIM_FLAGS, dlg, c.flags};
    EXPECT_TRUE(SHInitDialog(&info));
    EXPECT_EQ(str(rect_of(dlg)), c.rect) << c.flags;
    DestroyWindow(dlg);
  }
  HWND dlg = dialog(WS_POPUP);
  RECT before = rect_of(dlg);
  // The done button is an extended style on the dialog's caption, and asking for it alone must
  // leave the size as it was.
  SHINITDLGINFO done{SHIDIM_FLAGS, dlg, SHIDIF_DONEBUTTON};
  EXPECT_TRUE(SHInitDialog(&done));
  EXPECT_TRUE(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
  EXPECT_EQ(str(rect_of(dlg)), str(before));  // not sized without a sizing flag
}

TEST_F(ShellTest, BadInitDialogRequestsFail) {
  HWND dlg = dialog(WS_POPUP);
  // Every row below also asks for sizing, so a request refused too late would change this
  // rectangle.
  RECT before = rect_of(dlg);
  EXPECT_FALSE(SHInitDialog(nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The rows spoil the mask, the window and the flags in turn. Both a null handle and one that
  // names no window give ERROR_INVALID_WINDOW_HANDLE.
  struct Case {
    const char* name;
    SHINITDLGINFO info;
    DWORD error;
  } cases[] = {
      {"unknown mask", {SHIDIM_FLAGS | 2, dlg, SHIDIF_SIZEDLG}, ERROR_INVALID_PARAMETER},
      {"no dialog", {SHIDIM_FLAGS, nullptr, SHIDIF_SIZEDLG}, ERROR_INVALID_WINDOW_HANDLE},
      {"dead dialog", {SHIDIM_FLAGS, reinterpret_cast<HWND>(0x4321), SHIDIF_SIZEDLG}, ERROR_INVALID_WINDOW_HANDLE},
      {"unknown flag", {SHIDIM_FLAGS, dlg, SHIDIF_SIZEDLG | 0x1000}, ERROR_INVALID_PARAMETER},
  };
  for (Case& c : cases) {
    // Cleared so that the code left by the row before cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(SHInitDialog(&c.info)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_EQ(str(rect_of(dlg)), str(before));
}

// Titles are kept per window, and the bar looks them up as the active window changes. A title set
// with SHSetNavBarText comes before the window's caption, and an owned window shows its owner's
// title even though it has a caption of its own.
TEST_F(ShellTest, NavigationBarShowsTheTitleOfTheActiveWindowOrItsOwner) {
  HWND main = window(WS_VISIBLE, nullptr, L"");
  ASSERT_TRUE(SHSetNavBarText(main, L"Settings"));
  EXPECT_EQ(ce::to_utf8(ce::gwes::nav_bar_title()), "Settings");
  // A window it owns, active, shows the owner's title.
  HWND sheet = window(WS_VISIBLE | WS_POPUP, main, L"Power Property");
  // Being created made the sheet the foreground window; without that the next check would prove
  // nothing about owned windows.
  ASSERT_EQ(GetForegroundWindow(), sheet);
  EXPECT_EQ(ce::to_utf8(ce::gwes::nav_bar_title()), "Settings");
  // A window of its own, with no title set, shows its caption; its own title wins when set.
  HWND other = window(WS_VISIBLE, nullptr, L"Calendar");
  EXPECT_EQ(ce::to_utf8(ce::gwes::nav_bar_title()), "Calendar");
  ASSERT_TRUE(SHSetNavBarText(other, L"Today"));
  EXPECT_EQ(ce::to_utf8(ce::gwes::nav_bar_title()), "Today");
  // A null text removes the title that was set, so the caption "Calendar" shows again.
  ASSERT_TRUE(SHSetNavBarText(other, nullptr));  // forgotten
  EXPECT_EQ(ce::to_utf8(ce::gwes::nav_bar_title()), "Calendar");
  // Back on the sheet, the title set for its owner is still there: the changes made for `other`
  // did not touch it.
  SetForegroundWindow(sheet);
  EXPECT_EQ(ce::to_utf8(ce::gwes::nav_bar_title()), "Settings");

  EXPECT_FALSE(SHSetNavBarText(reinterpret_cast<HWND>(0x5555), L"x"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
