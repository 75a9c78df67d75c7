// The hardware keys on a sheet, fed through IsDialogMessageW of the page the program calls
// current, as the program's loop does: where the focus goes when a page becomes current, the
// tab strip working the pages, and TAB going round the page and the strip.
#include <commctrl.h>

#include "commctrl/tests/sheet_fixture.h"
#include "coredll/gwes/input.h"

namespace ce::commctrl::testing {
namespace {

using ce::test::MessageRecorder;
using ce::test::pump_messages;

constexpr int kCheck = 1002;  // the check box of template 100; template 101 has only a static

class SheetKeys : public SheetTest {
 protected:
  void press(UINT vk, HWND current) {
    ce::gwes::input::key(vk);
    ce::test::pump_messages(current);
  }
  static HWND tabs_of(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)); }
};

TEST_F(SheetKeys, WhereTheFocusGoesWhenAPageBecomesCurrent) {
  // Templates of the pages; the start page; the page then chosen by PSM_SETCURSEL from the
  // focus left where the start put it; where the focus is after each.
  enum Where { kTabs, kCheckOf0, kCheckOf1 };
  struct Case {
    const char* name;
    int templates[2];
    Where at_start;
    Where after_switch;
  } cases[] = {
      {"controls, then none", {100, 101}, kCheckOf0, kTabs},
      {"none, then controls: the strip keeps it", {101, 100}, kTabs, kTabs},
      {"controls, then controls", {100, 100}, kCheckOf0, kCheckOf1},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 2; ++i) pages_[i].pszTemplate = MAKEINTRESOURCEW(c.templates[i]);
    HWND sheet = show(2);
    ASSERT_TRUE(sheet) << c.name;
    pump_messages();
    auto expected = [&](Where w) {
      return w == kTabs ? tabs_of(sheet) : GetDlgItem(page(sheet, w == kCheckOf0 ? 0 : 1), kCheck);
    };
    EXPECT_EQ(GetFocus(), expected(c.at_start)) << c.name;
    EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0)) << c.name;
    EXPECT_EQ(GetFocus(), expected(c.after_switch)) << c.name;
    DestroyWindow(sheet);
  }
}

TEST_F(SheetKeys, TheArrowsWorkTheStripAndTabGoesRoundThePageAndTheStrip) {
  pages_[0].pszTemplate = MAKEINTRESOURCEW(101);
  pages_[1].pszTemplate = MAKEINTRESOURCEW(100);
  HWND sheet = show(3);
  pump_messages();
  HWND tabs = tabs_of(sheet), main = page(sheet, 0);
  ASSERT_EQ(GetFocus(), tabs);

  // The program keeps calling the first page current: the keys reach the strip all the same.
  MessageRecorder rec;
  press(VK_RIGHT, main);
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0), init(1), notify(PSN_SETACTIVE, 1)}));
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  EXPECT_EQ(GetFocus(), tabs);  // flipping through the tabs stays on them

  HWND check = GetDlgItem(page(sheet, 1), kCheck);
  press(VK_TAB, main);
  EXPECT_EQ(GetFocus(), check);
  press(VK_TAB, main);
  EXPECT_EQ(GetFocus(), tabs);
  ce::gwes::input::key_down(VK_SHIFT);
  press(VK_TAB, main);
  ce::gwes::input::key_up(VK_SHIFT);
  pump_messages();
  EXPECT_EQ(GetFocus(), check);
  press(VK_TAB, main);
  ASSERT_EQ(GetFocus(), tabs);

  // A page that keeps the focus stays current; one that lets go gives way.
  page_answers()[{1, PSN_KILLACTIVE}] = TRUE;
  rec.clear();
  press(VK_LEFT, main);
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 1)}));
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  page_answers().clear();
  press(VK_LEFT, main);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), main);
  EXPECT_EQ(GetFocus(), tabs);
}

TEST_F(SheetKeys, ActivatedAgainTheFocusIsWhereItWas) {
  // The first page has a check box; once the second, without controls, is current, the focus
  // is on the strip, and a hidden page hearing of the activation does not take it away.
  HWND sheet = show(2);
  pump_messages();
  HWND check = GetDlgItem(page(sheet, 0), kCheck);
  ASSERT_EQ(GetFocus(), check);
  SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
  ASSERT_EQ(GetFocus(), tabs_of(sheet));
  SetActiveWindow(owner_);
  pump_messages();
  SetActiveWindow(sheet);
  pump_messages();
  EXPECT_EQ(GetFocus(), tabs_of(sheet));

  // Back on the first page, its check box has it again after the same.
  SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
  SetFocus(check);
  SetActiveWindow(owner_);
  SetActiveWindow(sheet);
  pump_messages();
  EXPECT_EQ(GetFocus(), check);
}

}  // namespace
}  // namespace ce::commctrl::testing
