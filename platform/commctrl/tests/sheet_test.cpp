/*
 * Drives property sheets through creation, page switching, OK, Cancel, activation and destruction,
 * and checks the order in which the pages hear of each step. A test builds a sheet with show(), or
 * passes its own header to PropertySheetW, then sends it messages, keys or taps and compares what
 * a MessageRecorder saw with an expected list. Where the recorder is declared matters: before
 * show() the list includes the creation itself, after the setup it holds only what follows. Much
 * rests on one rule: a page's window is made when the page is first shown, and until then the page
 * gets no notifications.
 */
#include <commctrl.h>
#include <aygshell.h>

#include <algorithm>

#include "commctrl/tests/sheet_fixture.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/window_tree.h"

namespace ce::commctrl::testing {
namespace {

using ce::test::MessageRecorder;
using ce::test::pump_messages;

TEST_F(SheetTest, TwoPageModelessSheetCreatesOnlyItsStartPage) {
  MessageRecorder rec;
  HWND sheet = show(2);
  ASSERT_TRUE(sheet);
  pump_messages();
  // The three callbacks come before page 0 gets its WM_INITDIALOG, so the program can act on the
  // sheet while it has no page yet. No init(1) follows, as page 1 has no window until it is
  // selected.
  EXPECT_TRUE(rec.matches({callback(PSCB_GETVERSION), callback(PSCB_GETLINKTEXT), callback(PSCB_INITIALIZED),
                           init(0), notify(PSN_SETACTIVE, 0)}));
  for (const auto& m : rec.messages()) {
    if (m.hwnd == kCallbackReceiver) {
      EXPECT_EQ(reinterpret_cast<HWND>(m.wp), sheet);
    }
  }

  EXPECT_EQ(GetWindow(sheet, GW_OWNER), owner_);
  EXPECT_EQ(GetActiveWindow(), sheet);
  WCHAR caption[32] = {};
  GetWindowTextW(sheet, caption, 32);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(caption)), u"Power Property");
  EXPECT_TRUE(GetWindowLongW(sheet, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
  HWND main = page(sheet, 0);
  ASSERT_TRUE(main);
  EXPECT_EQ(GetParent(main), sheet);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_FALSE(GetWindowLongW(main, GWL_STYLE) & WS_BORDER);  // the template's border is taken off
  EXPECT_EQ(page(sheet, 1), nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), main);
  EXPECT_EQ(SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(main), 0), 0);

  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  ASSERT_TRUE(tabs);
  EXPECT_EQ(TabCtrl_GetItemCount(tabs), 2);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);
}

// A modeless sheet returns unpainted: what the program posts or changes right after is handled
// before the first WM_PAINT, which comes from the message loop once the queue is empty.
TEST_F(SheetTest, AModelessSheetIsPaintedFromTheMessageLoop) {
  HWND sheet = show(2);
  ASSERT_TRUE(sheet);
  HWND main = page(sheet, 0);
  ASSERT_TRUE(main);
  RECT pending{};
  // Nothing may pump messages between show() and here, since a pump would paint the windows and
  // leave no update region to find.
  EXPECT_TRUE(GetUpdateRect(sheet, &pending, FALSE));
  EXPECT_TRUE(GetUpdateRect(main, &pending, FALSE));
  MessageRecorder rec;
  rec.subclass(sheet);
  rec.subclass(main);
  PostMessageW(main, WM_APP, 0, 0);
  pump_messages();
  // The first WM_PAINT of the sheet or its page comes after the posted message.
  const auto& got = rec.messages();
  // Gives the index of the first message of a kind, or got.size() when there is none. The two
  // assertions below have to come before the comparison: a WM_PAINT that never arrived would have
  // the index got.size() and still count as later than WM_APP.
  auto first = [&](UINT message) {
    return std::find_if(got.begin(), got.end(), [&](const auto& m) { return m.message == message; }) - got.begin();
  };
  ASSERT_LT(first(WM_APP), std::ptrdiff_t(got.size()));
  ASSERT_LT(first(WM_PAINT), std::ptrdiff_t(got.size())) << "never painted";
  EXPECT_LT(first(WM_APP), first(WM_PAINT));
  EXPECT_FALSE(GetUpdateRect(main, &pending, FALSE));
  EXPECT_FALSE(GetUpdateRect(sheet, &pending, FALSE));
}

TEST_F(SheetTest, ThreePagesAndTheirRecordsCopied) {
  PROPSHEETHEADERW h = header(3);
  HWND sheet;
  {
    // The program's records may go away once the sheet exists.
    PROPSHEETPAGEW copy[3];
    std::copy(std::begin(pages_), std::end(pages_), copy);
    std::u16string title = u"Backpack";
    copy[2].pszTitle = reinterpret_cast<LPCWSTR>(title.c_str());
    h.ppsp = copy;
    sheet = reinterpret_cast<HWND>(PropertySheetW(&h));
    // Page 2 has no window yet, so it is made later from whatever the sheet kept. Clearing the
    // records and writing eight X over the eight letters of the title would show in the dump below
    // if the sheet had kept only the pointers.
    std::fill(std::begin(copy), std::end(copy), PROPSHEETPAGEW{});
    title = u"XXXXXXXX";
  }
  ASSERT_TRUE(IsWindow(sheet));
  MessageRecorder rec;
  ASSERT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 2, 0));
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0), init(2), notify(PSN_SETACTIVE, 2)}));
  EXPECT_EQ(page(sheet, 1), nullptr);  // never shown, never made
  HWND backpack = page(sheet, 2);
  ASSERT_TRUE(backpack);
  HWND bar = GetDlgItem(backpack, 2206);  // the template's progress bar, by class name
  ASSERT_TRUE(bar);
  EXPECT_FALSE(IsWindowVisible(bar));
  std::string tree = ce::gwes::window_tree_text();
  // The tab strip and the sheet each report a current index, and the dump must show both at 2.
  // Page 1 is listed by its title but without the word created.
  EXPECT_NE(tree.find("{selection=2 items=[{text=\"Main\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("{current=2 current_page=\"Backpack\" pages=[{title=\"Main\" created},"
                      "{title=\"Advanced\"},{title=\"Backpack\" created}] link="),
            std::string::npos)
      << tree;
}

TEST_F(SheetTest, SwitchingByMessageAndByTapTellsBothPages) {
  HWND sheet = show(2);
  pump_messages();
  MessageRecorder rec;
  EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
  EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 0, 0));  // back: no second WM_INITDIALOG
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0), init(1), notify(PSN_SETACTIVE, 1), notify(PSN_KILLACTIVE, 1),
                           notify(PSN_SETACTIVE, 0)}));
  EXPECT_TRUE(IsWindowVisible(page(sheet, 0)));
  // Leaving a page hides its window but keeps it, which is why the tap below brings no init(1).
  EXPECT_FALSE(IsWindowVisible(page(sheet, 1)));

  // A tap on the second tab.
  rec.clear();
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  RECT r{};
  ASSERT_TRUE(TabCtrl_GetItemRect(tabs, 1, &r));
  // The item's rectangle is in the strip's client coordinates, while tap() is given screen
  // coordinates. A RECT is mapped as its two corner points, hence the 2.
  MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
  ce::gwes::input::tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  pump_messages();
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0), notify(PSN_SETACTIVE, 1)}));
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), page(sheet, 1));
}

TEST_F(SheetTest, APageThatKeepsTheFocusStaysCurrent) {
  HWND sheet = show(2);
  pump_messages();
  page_answers()[{0, PSN_KILLACTIVE}] = TRUE;
  MessageRecorder rec;
  EXPECT_FALSE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);  // the strip asks the sheet, which asks the page
  // One question for each attempt, by message and by key. Page 0 gets no PSN_SETACTIVE because it
  // never stopped being current, and page 1 is not made because the refusal comes first.
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0), notify(PSN_KILLACTIVE, 0)}));
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);
  EXPECT_EQ(page(sheet, 1), nullptr);
  // OK fails the same way: nothing is applied and the sheet goes on.
  rec.clear();
  SendMessageW(sheet, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0)}));
  EXPECT_TRUE(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

TEST_F(SheetTest, OkAppliesEveryCreatedPageAfterTheCurrentOneLetsGo) {
  HWND sheet = show(3);
  SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
  pump_messages();
  MessageRecorder rec;
  SendMessageW(sheet, WM_COMMAND, IDOK, 0);  // what the navigation bar's OK button sends
  // Only the current page is asked to let go. The apply then goes through the created pages by
  // index, not starting with the current one, and passes over page 1, which has no window.
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 2), notify(PSN_APPLY, 0), notify(PSN_APPLY, 2)}));
  // Ended: the program destroys a modeless sheet when it sees no current page.
  EXPECT_EQ(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
  EXPECT_TRUE(IsWindow(sheet));
}

TEST_F(SheetTest, APageRefusingTheApplyBecomesCurrent) {
  HWND sheet = show(3);
  // Page 2 is visited and left again, so it exists without being current when it refuses.
  SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
  SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
  page_answers()[{2, PSN_APPLY}] = PSNRET_INVALID;
  MessageRecorder rec;
  SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  // Page 0 had accepted its own apply before page 2 refused. It had also let go already, so the
  // move to page 2 sends no second PSN_KILLACTIVE.
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0), notify(PSN_APPLY, 0), notify(PSN_APPLY, 2),
                           notify(PSN_SETACTIVE, 2)}));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), page(sheet, 2));
}

TEST_F(SheetTest, CancelResetsEveryCreatedPageAndHelpGoesToTheCurrentOne) {
  HWND sheet = show(2);
  SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
  MessageRecorder rec;
  SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0);
  SendMessageW(sheet, WM_HELP, 0, 0);
  SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);  // ended: nothing more
  EXPECT_TRUE(rec.matches({notify(PSN_HELP, 1), notify(PSN_HELP, 1), notify(PSN_QUERYCANCEL, 1),
                           notify(PSN_RESET, 0), notify(PSN_RESET, 1)}));
  EXPECT_EQ(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
}

TEST_F(SheetTest, ActivationReachesEveryCreatedPage) {
  HWND sheet = show(3);
  SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
  pump_messages();
  MessageRecorder rec;
  // Subclassed so that the WM_ACTIVATE of the sheet itself is in the list: it comes before the
  // ones its pages get, both when activation is lost and when it returns.
  rec.subclass(sheet);
  for (UINT m : {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SETFOCUS,
                 WM_KILLFOCUS, WM_GETDLGCODE, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_SETCURSOR})
    rec.ignore(m);
  SetActiveWindow(owner_);
  pump_messages();
  SetActiveWindow(sheet);
  pump_messages();
  // Page 2 was never shown: only pages 0 and 1 hear it.
  EXPECT_TRUE(rec.matches({{WM_ACTIVATE, wparam, WA_INACTIVE, 0, 0xFFFF}, activate(WA_INACTIVE, 0),
                           activate(WA_INACTIVE, 1), {WM_ACTIVATE, wparam, WA_ACTIVE, 0, 0xFFFF},
                           activate(WA_ACTIVE, 0), activate(WA_ACTIVE, 1)}));
}

TEST_F(SheetTest, DestroyedWithItsOwnerPagesAndMenuBarIncluded) {
  RECT before{};
  // Taken before the sheet exists, as the menu bar made in on_initialized() takes its 26 pixels
  // from the bottom of the work area.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &before, 0);
  on_initialized() = [](HWND sheet) {
    SHMENUBARINFO mb{};
    mb.cbSize = sizeof mb;
    mb.hwndParent = sheet;
    mb.dwFlags = SHCMBF_EMPTYBAR;
    EXPECT_TRUE(SHCreateMenuBar(&mb));
  };
  HWND sheet = show(2);
  SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
  HWND p0 = page(sheet, 0), p1 = page(sheet, 1);
  RECT during{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &during, 0);
  EXPECT_EQ(during.bottom, before.bottom - 26);
  MessageRecorder rec;
  DestroyWindow(owner_);
  // The pages hear of the lost activation first, while both windows still exist, and are then
  // destroyed in index order.
  EXPECT_TRUE(rec.matches({activate(WA_INACTIVE, 0), activate(WA_INACTIVE, 1), destroyed(0), destroyed(1)}));
  EXPECT_FALSE(IsWindow(sheet));
  EXPECT_FALSE(IsWindow(p0));
  EXPECT_FALSE(IsWindow(p1));
  RECT after{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &after, 0);
  EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(SheetTest, APageWithoutATemplateIsNeverShown) {
  pages_[1].pszTemplate = MAKEINTRESOURCEW(999);
  pages_[2].pszTemplate = MAKEINTRESOURCEW(104);  // truncated
  HWND sheet = show(3);
  ASSERT_TRUE(IsWindow(sheet));
  MessageRecorder rec;
  EXPECT_FALSE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
  EXPECT_FALSE(SendMessageW(sheet, PSM_SETCURSEL, 2, 0));
  // Page 0 lets go before the sheet finds that the new page cannot be made, so each failed switch
  // has to make page 0 active again.
  EXPECT_TRUE(rec.matches({notify(PSN_KILLACTIVE, 0), notify(PSN_SETACTIVE, 0), notify(PSN_KILLACTIVE, 0),
                           notify(PSN_SETACTIVE, 0)}));
  EXPECT_EQ(page(sheet, 1), nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), page(sheet, 0));
  std::string log = new_log();
  EXPECT_NE(log.find("page 1 (dialog #999): no such dialog template"), std::string::npos) << log;
  EXPECT_NE(log.find("page 2 (dialog #104): template refused at offset"), std::string::npos) << log;

  // Even the start page may be missing: the sheet opens on the next page that can be made.
  pages_[0].pszTemplate = MAKEINTRESOURCEW(998);
  // Page 1 was given the missing template 999 above and needs a usable one again, so that the new
  // sheet has a page to fall back on.
  pages_[1].pszTemplate = MAKEINTRESOURCEW(101);
  HWND second = show(2);
  ASSERT_TRUE(IsWindow(second));
  EXPECT_EQ(page(second, 0), nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(second, PSM_GETCURRENTPAGEHWND, 0, 0)), page(second, 1));
}

TEST_F(SheetTest, BadHeadersAndPageRecordsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(PROPSHEETHEADERW&, PROPSHEETPAGEW*)> spoil;
    const char* logged;
  } cases[] = {
      {"short header", [](PROPSHEETHEADERW& h, PROPSHEETPAGEW*) { h.dwSize = 20; }, "header size 20"},
      {"no pages", [](PROPSHEETHEADERW& h, PROPSHEETPAGEW*) { h.nPages = 0; }, "1 to 100 pages, not 0"},
      {"no records", [](PROPSHEETHEADERW& h, PROPSHEETPAGEW*) { h.ppsp = nullptr; }, "no page records"},
      {"short record", [](PROPSHEETHEADERW&, PROPSHEETPAGEW* p) { p[1].dwSize = 12; }, "page 1: record size 12"},
      {"no procedure", [](PROPSHEETHEADERW&, PROPSHEETPAGEW* p) { p[0].pfnDlgProc = nullptr; },
       "page 0: no dialog procedure"},
      {"dead owner", [](PROPSHEETHEADERW& h, PROPSHEETPAGEW*) { h.hwndParent = reinterpret_cast<HWND>(0x7777); },
       "owner is not a window"},
  };
  for (const auto& c : cases) {
    // Fresh copies for each case keep one case's damage out of the next and leave the fixture's
    // pages_ as they were. spoil runs last, since the case without records sets h.ppsp to null and
    // a later assignment would undo that.
    PROPSHEETPAGEW records[3];
    std::copy(std::begin(pages_), std::end(pages_), records);
    PROPSHEETHEADERW h = header(2);
    h.ppsp = records;
    c.spoil(h, records);
    log_mark_ = last_log();
    EXPECT_EQ(PropertySheetW(&h), -1) << c.name;
    EXPECT_NE(new_log().find(c.logged), std::string::npos) << c.name << ": " << new_log();
  }
  EXPECT_EQ(PropertySheetW(nullptr), -1);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(SheetTest, PageHandlesAndTemplateTitles) {
  PROPSHEETPAGEW named = pages_[0];
  named.dwFlags = 0;  // the tab takes the template's caption
  named.pszTemplate = MAKEINTRESOURCEW(103);
  // The sheet's page 0 is made from pages_[1] and its page 1 from the record that uses the
  // template's caption, so tab 1 is the one that reads Named below.
  HPROPSHEETPAGE handles[2] = {CreatePropertySheetPageW(&pages_[1]), CreatePropertySheetPageW(&named)};
  ASSERT_TRUE(handles[0] && handles[1]);
  // Without PSH_PROPSHEETPAGE the header's page pointer is read as an array of handles; phpage and
  // ppsp share the same storage.
  PROPSHEETHEADERW h = header(2, PSH_USECALLBACK | PSH_MODELESS);
  h.phpage = handles;
  HWND sheet = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_TRUE(IsWindow(sheet));
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  WCHAR text[32] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 32;
  ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(text)), u"Named");
  // wParam asks for page 0 but lParam names page 1 by its handle, and the handle decides.
  EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(handles[1])));
  EXPECT_TRUE(page(sheet, 1));
  // The sheet destroys the handles it was given, with itself.
  DestroyWindow(sheet);
  EXPECT_FALSE(DestroyPropertySheetPage(handles[0]));
  HPROPSHEETPAGE bad = CreatePropertySheetPageW(nullptr);
  EXPECT_EQ(bad, nullptr);
}

}  // namespace
}  // namespace ce::commctrl::testing
