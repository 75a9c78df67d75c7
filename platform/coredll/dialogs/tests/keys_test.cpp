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
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageW(dlg_, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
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

  // On the list, ENTER goes to the default button.
  rec.clear();
  SetFocus(item(kList));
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

}  // namespace
}  // namespace ce::dialogs::testing
