// The dialog keys of IsDialogMessageW, and a check box page driven by taps through it.
#include <windows.h>

#include "coredll/dialogs/tests/dialog_fixture.h"
#include "coredll/gwes/input.h"

namespace ce::dialogs::testing {
namespace {

using ce::test::MessageRecorder;

class DialogKeys : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dlg_ = create(sample_template());
    ASSERT_NE(dlg_, nullptr);
    ce::test::pump_messages();
  }

  // Feeds what the input would deliver through IsDialogMessageW, like a page's message loop;
  // messages it does not take are dispatched.
  void run_loop() {
    ce::test::pump_messages(dlg_);
  }
  void press(UINT vk) {
    ce::gwes::input::key(vk);
    run_loop();
  }
  // WM_COMMAND (id, code) pairs the dialog procedure got.
  std::vector<std::pair<int, int>> commands(const MessageRecorder& rec) const {
    std::vector<std::pair<int, int>> out;
    for (const auto& m : rec.messages())
      if (m.message == WM_COMMAND && m.hwnd == dlg_) out.emplace_back(LOWORD(m.wp), HIWORD(m.wp));
    return out;
  }
  HWND item(int id) const { return GetDlgItem(dlg_, id); }

  HWND dlg_ = nullptr;
};

using Commands = std::vector<std::pair<int, int>>;

TEST_F(DialogKeys, TabAndShiftTabGoRoundTheTabStops) {
  SetFocus(item(kCheck));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), item(kList));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), item(kOk));
  press(VK_TAB);  // round to the first
  EXPECT_EQ(GetFocus(), item(kCheck));
  ce::gwes::input::key_down(VK_SHIFT);
  press(VK_TAB);
  ce::gwes::input::key_up(VK_SHIFT);
  run_loop();
  EXPECT_EQ(GetFocus(), item(kOk));
  // A disabled or hidden control is passed over.
  EnableWindow(item(kList), FALSE);
  SetFocus(item(kCheck));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), item(kOk));
  EXPECT_EQ(GetNextDlgTabItem(dlg_, nullptr, FALSE), item(kCheck));
  EXPECT_EQ(GetNextDlgTabItem(dlg_, nullptr, TRUE), item(kOk));
}

TEST_F(DialogKeys, ArrowsStayInTheGroupAndSkipStatics) {
  // Group of the check box: the check box and the list (up to the OK button's WS_GROUP).
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kCheck), FALSE), item(kList));
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kList), FALSE), item(kCheck));
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kCheck), TRUE), item(kList));
  EXPECT_EQ(GetNextDlgGroupItem(dlg_, item(kOk), FALSE), item(kOk));  // alone in its group
  SetFocus(item(kCheck));
  press(VK_DOWN);
  EXPECT_EQ(GetFocus(), item(kList));
  // The list takes left and right itself (they step its selection), not up and down.
  SendMessageW(item(kList), CB_ADDSTRING, 0, LPARAM(L"a"));
  SendMessageW(item(kList), CB_ADDSTRING, 0, LPARAM(L"b"));
  press(VK_RIGHT);
  EXPECT_EQ(GetFocus(), item(kList));
  EXPECT_EQ(SendMessageW(item(kList), CB_GETCURSEL, 0, 0), 0);
  press(VK_UP);
  EXPECT_EQ(GetFocus(), item(kCheck));
}

TEST_F(DialogKeys, EnterAndEscapeCommandTheDialog) {
  MessageRecorder rec;
  SetFocus(item(kCheck));
  press(VK_ESCAPE);
  EXPECT_EQ(commands(rec), (Commands{{IDCANCEL, BN_CLICKED}}));

  // ENTER on a check box toggles it (it asks for the key); on a push button it presses it.
  rec.clear();
  press(VK_RETURN);
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kCheck), UINT(BST_CHECKED));
  EXPECT_EQ(commands(rec), (Commands{{kCheck, BN_CLICKED}}));

  // On the list, ENTER (the action key) opens it; where nothing asks for it, it goes to the
  // default button.
  rec.clear();
  SetFocus(item(kList));
  press(VK_RETURN);
  EXPECT_TRUE(SendMessageW(item(kList), CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(commands(rec), (Commands{{kList, CBN_DROPDOWN}}));
  SendMessageW(item(kList), CB_SHOWDROPDOWN, FALSE, 0);
  SetFocus(nullptr);
  rec.clear();
  press(VK_RETURN);
  EXPECT_EQ(commands(rec), (Commands{{IDOK, BN_CLICKED}}));
  SendMessageW(dlg_, DM_SETDEFID, kCheck, 0);
  EXPECT_EQ(SendMessageW(dlg_, DM_GETDEFID, 0, 0), MAKELRESULT(kCheck, DC_HASDEFID));
}

TEST_F(DialogKeys, MessagesOfOtherWindowsAreNotTaken) {
  MessageRecorder rec;
  rec.register_class(L"elsewhere");
  HWND other = CreateWindowExW(0, L"elsewhere", nullptr, WS_VISIBLE, 0, 200, 50, 50, nullptr, nullptr, nullptr, nullptr);
  MSG msg{other, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(dlg_, &msg));
  msg.hwnd = item(kTitle);
  msg.message = WM_NULL;
  EXPECT_TRUE(IsDialogMessageW(dlg_, &msg));  // a control's message is dispatched by it
  EXPECT_FALSE(IsDialogMessageW(nullptr, &msg));
  EXPECT_FALSE(IsDialogMessageW(dlg_, nullptr));
}

TEST_F(DialogKeys, CheckBoxTapsReachTheDialogProcedureAsBnClicked) {
  // The Advanced page's pattern: each click of the check box enables or disables its list.
  answers()[WM_COMMAND] = [](HWND h, WPARAM wp, LPARAM) {
    if (LOWORD(wp) == kCheck && HIWORD(wp) == BN_CLICKED)
      EnableWindow(GetDlgItem(h, kList), IsDlgButtonChecked(h, kCheck) == BST_CHECKED);
    return TRUE;
  };
  EnableWindow(item(kList), FALSE);
  MessageRecorder rec;
  RECT r{};
  GetWindowRect(item(kCheck), &r);
  ce::gwes::input::tap(r.left + 4, (r.top + r.bottom) / 2);
  run_loop();
  EXPECT_EQ(commands(rec), (Commands{{kCheck, BN_CLICKED}}));
  for (const auto& m : rec.messages()) {
    if (m.message == WM_COMMAND) {
      EXPECT_EQ(m.lp, LPARAM(item(kCheck)));
    }
  }
  EXPECT_TRUE(IsWindowEnabled(item(kList)));
  ce::gwes::input::tap(r.left + 4, (r.top + r.bottom) / 2);
  run_loop();
  EXPECT_FALSE(IsWindowEnabled(item(kList)));
  EXPECT_EQ(IsDlgButtonChecked(dlg_, kCheck), UINT(BST_UNCHECKED));
}

// A sheet-like nest: an outer control parent with a tab-stop button on top, two DS_CONTROL
// pages (the second hidden) and a button under them, as a program's loop drives it through the
// page it calls current.
class NestedDialogKeys : public DialogTest {
 protected:
  enum : uint16_t { kTop = 200, kBottom = 201, kFirst = 301, kSecond = 302, kOther = 401 };

  void SetUp() override {
    DialogTest::SetUp();
    TemplateBuilder o(WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 160, 160, WS_EX_CONTROLPARENT);
    o.header(u"", 8, u"Tahoma");
    o.item(0x80, kTop, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 4, 40, 14, u"Top");
    outer_ = create(o.build());
    ASSERT_NE(outer_, nullptr);
    // The pages' first controls start no group of their own: the page's edge ends the group.
    TemplateBuilder a(WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT, 0, 20, 160, 60);
    a.header(u"", 8, u"Tahoma");
    a.item(0x82, kTitle, WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 2, 100, 8, u"Page");
    a.item(0x80, kFirst, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 14, 90, 12, u"First");
    a.item(0x80, kSecond, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 28, 90, 12, u"Second");
    page_ = create(a.build(), outer_);
    TemplateBuilder b(WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 20, 160, 60);
    b.header(u"", 8, u"Tahoma");
    b.item(0x80, kOther, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 14, 90, 12, u"Other");
    hidden_ = create(b.build(), outer_);
    ASSERT_TRUE(page_ && hidden_);
    bottom_ = CreateWindowExW(0, L"BUTTON", L"Bottom", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 140, 40,
                              14, outer_, reinterpret_cast<HMENU>(kBottom), nullptr, nullptr);
    ASSERT_NE(bottom_, nullptr);
    ce::test::pump_messages();
  }

  void press(UINT vk, HWND current) {
    ce::gwes::input::key(vk);
    ce::test::pump_messages(current);
  }
  // Where the focus goes, key after key.
  std::vector<HWND> walk(std::initializer_list<UINT> keys, HWND current) {
    std::vector<HWND> out;
    for (UINT vk : keys) {
      press(vk, current);
      out.push_back(GetFocus());
    }
    return out;
  }

  HWND outer_ = nullptr, page_ = nullptr, hidden_ = nullptr, bottom_ = nullptr;
};

using Focus = std::vector<HWND>;

TEST_F(NestedDialogKeys, TabGoesRoundTheOuterControlsAndTheShownPage) {
  EXPECT_TRUE(GetWindowLongW(page_, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  HWND plain = create(sample_template());
  EXPECT_FALSE(GetWindowLongW(plain, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  DestroyWindow(plain);

  HWND top = GetDlgItem(outer_, kTop), first = GetDlgItem(page_, kFirst), second = GetDlgItem(page_, kSecond);
  SetFocus(first);
  // The hidden page's control is passed over; from the outer buttons the keys still work.
  EXPECT_EQ(walk({VK_TAB, VK_TAB, VK_TAB, VK_TAB}, page_), (Focus{second, bottom_, top, first}));
  ce::gwes::input::key_down(VK_SHIFT);
  EXPECT_EQ(walk({VK_TAB, VK_TAB}, page_), (Focus{top, bottom_}));
  ce::gwes::input::key_up(VK_SHIFT);

  // The other page shown instead: its control takes the place in the order, even with the
  // program still naming the first page current.
  ShowWindow(page_, SW_HIDE);
  ShowWindow(hidden_, SW_SHOW);
  HWND other = GetDlgItem(hidden_, kOther);
  SetFocus(top);
  EXPECT_EQ(walk({VK_TAB, VK_TAB}, page_), (Focus{other, bottom_}));
  // From a page itself, the search goes on from the page's place.
  EXPECT_EQ(GetNextDlgTabItem(outer_, hidden_, FALSE), other);
  EXPECT_EQ(GetNextDlgTabItem(outer_, hidden_, TRUE), top);
  EXPECT_EQ(GetNextDlgTabItem(outer_, nullptr, FALSE), top);
  EXPECT_EQ(GetNextDlgTabItem(outer_, nullptr, TRUE), bottom_);
}

TEST_F(NestedDialogKeys, GroupsStopAtThePageEdgeAndCommandsStayWithThePage) {
  HWND top = GetDlgItem(outer_, kTop), first = GetDlgItem(page_, kFirst), second = GetDlgItem(page_, kSecond);
  EXPECT_EQ(GetNextDlgGroupItem(outer_, top, FALSE), top);
  EXPECT_EQ(GetNextDlgGroupItem(outer_, bottom_, TRUE), bottom_);
  EXPECT_EQ(GetNextDlgGroupItem(outer_, second, FALSE), GetDlgItem(page_, kTitle));  // round, in the page
  SetFocus(first);
  EXPECT_EQ(walk({VK_DOWN, VK_DOWN, VK_UP}, page_), (Focus{second, first, second}));

  // ENTER and ESC command the page given, and are not taken from the outer controls.
  MessageRecorder rec;
  press(VK_ESCAPE, page_);
  SetFocus(top);
  MSG enter{top, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(page_, &enter));
  MSG escape{top, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(page_, &escape));
  std::vector<std::pair<HWND, int>> commands;
  for (const auto& m : rec.messages())
    if (m.message == WM_COMMAND) commands.emplace_back(m.hwnd, LOWORD(m.wp));
  EXPECT_EQ(commands, (std::vector<std::pair<HWND, int>>{{page_, IDCANCEL}}));
}

}  // namespace
}  // namespace ce::dialogs::testing
