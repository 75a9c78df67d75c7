// Buttons: clicks by taps, keys and BM_CLICK, the check state messages, disabled buttons.
#include "coredll/controls/tests/controls_fixture.h"

namespace ce::controls::testing {
namespace {

using Commands = std::vector<std::pair<int, int>>;

// Button children are made through the fixture, driven by taps, keys or messages, and judged by
// two things: the state they report and the pairs of control id and notification code that
// commands() returns. Where notifications matter, rec_ is cleared before the action, so that
// earlier traffic does not count. Input that goes through the stylus functions directly needs
// pump_messages before the result can be read.
TEST_F(ControlTest, TapTogglesAnAutomaticCheckBoxAndNotifies) {
  HWND check = child(L"BUTTON", L"Turn off", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 120, 20, 2232);
  ASSERT_NE(check, nullptr);
  rec_.clear();
  tap_center(check);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(commands(), (Commands{{2232, BN_CLICKED}}));
  // The notification carries the button.
  for (const auto& m : rec_.messages()) {
    if (m.message == WM_COMMAND) {
      EXPECT_EQ(m.lp, LPARAM(check));
    }
  }
  EXPECT_EQ(GetFocus(), check);

  rec_.clear();
  tap_center(check);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(commands(), (Commands{{2232, BN_CLICKED}}));

  // Down inside and up outside is no click; the button is drawn released again.
  rec_.clear();
  RECT r{};
  GetWindowRect(check, &r);
  ce::gwes::input::stylus_down(r.left + 5, r.top + 5);
  ce::test::pump_messages();
  // BM_GETSTATE returns the check state and the pushed bit together, so the bit is masked out. It
  // is read while the stylus is still down, which shows that the later release cleared it.
  EXPECT_TRUE(SendMessageW(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
  ce::gwes::input::stylus_move(r.right + 30, r.bottom + 30);
  ce::gwes::input::stylus_up(r.right + 30, r.bottom + 30);
  ce::test::pump_messages();
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(SendMessageW(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_TRUE(commands().empty());
}

TEST_F(ControlTest, ClicksByKeyAndByMessage) {
  struct Case {
    const char* name;
    DWORD style;
    UINT check_after;  // BM_GETCHECK after one click
  };
  const Case cases[] = {
      {"automatic check box", BS_AUTOCHECKBOX, BST_CHECKED},
      {"check box", BS_CHECKBOX, BST_UNCHECKED},  // notifies, the owner decides
      {"push button", BS_PUSHBUTTON, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    // Each style meets all three ways to click, nine buttons in all. One variable holds either a
    // key code or a message number, which works because BM_CLICK equals neither key code.
    for (UINT how : {UINT(VK_SPACE), UINT(VK_RETURN), UINT(BM_CLICK)}) {
      HWND b = child(L"BUTTON", L"b", c.style | WS_TABSTOP, 10, 40, 100, 20, 7);
      // The keys need the focus on the button. Setting it before the clear keeps whatever the
      // focus change sends out of the expected list.
      SetFocus(b);
      rec_.clear();
      if (how == BM_CLICK)
        SendMessageW(b, BM_CLICK, 0, 0);
      else
        key(how);
      EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), LRESULT(c.check_after)) << c.name << " " << how;
      EXPECT_EQ(commands(), (Commands{{7, BN_CLICKED}})) << c.name << " " << how;
      // The next round makes its button in the same place with the same id, so this one must go
      // first.
      DestroyWindow(b);
    }
  }
}

TEST_F(ControlTest, CheckStateMessages) {
  HWND check = child(L"BUTTON", L"c", BS_CHECKBOX, 10, 10, 100, 20, 1);
  HWND push = child(L"BUTTON", L"p", BS_DEFPUSHBUTTON, 10, 40, 100, 20, 2);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(check, BM_SETSTATE, TRUE, 0);
  // Two independent bits: checked is 1 and pushed is 4, so the answer is 5.
  EXPECT_EQ(SendMessageW(check, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED);
  SendMessageW(check, BM_SETSTATE, FALSE, 0);
  SendMessageW(check, BM_SETCHECK, 7, 0);  // not a state: unchecked
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageW(push, BM_SETCHECK, BST_CHECKED, 0);  // push buttons have no check
  EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageW(check, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(ControlTest, DisabledCheckBoxIsGreyAndCannotBeTapped) {
  HWND check = child(L"BUTTON", L"Turn off", BS_AUTOCHECKBOX, 10, 10, 120, 20, 5);
  // Checked beforehand, so a tap that got through would show as unchecked.
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  EnableWindow(check, FALSE);
  ce::test::pump_messages();
  rec_.clear();
  tap_center(check);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(commands().empty());
  SendMessageW(check, BM_CLICK, 0, 0);
  EXPECT_TRUE(commands().empty());
  // The box's frame is drawn in the grey text colour.
  RECT r{};
  GetWindowRect(check, &r);
  int size = 13;
  // The box is centred vertically: in a control 20 high, (20 - 13) / 2 puts its top 3 below the
  // control's, and the pixel read is 6 further down, halfway along the left edge.
  int top = r.top + (r.bottom - r.top - size) / 2;
  COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // A COLORREF keeps red in its low byte, while the pixel is compared with red on top, so the
  // channels are put together again in that order.
  EXPECT_EQ(pixel(r.left, top + size / 2), uint32_t(GetRValue(grey) << 16 | GetGValue(grey) << 8 | GetBValue(grey)));
}

}  // namespace
}  // namespace ce::controls::testing
