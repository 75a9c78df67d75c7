// The drop-down list combo box: its messages, the list opened and chosen from by taps, keys,
// and what the window-tree dump shows of it.
#include "coredll/controls/tests/controls_fixture.h"
#include "coredll/gwes/window_tree.h"

namespace ce::controls::testing {
namespace {

using Commands = std::vector<std::pair<int, int>>;

// These tests drive a real combo box by messages, taps and keys, and follow it through the
// selection it reports, the notifications its parent receives and the separate window that exists
// while the list is open. The fixture class makes a filled box with a clean record and looks that
// window up by class. Tap positions are worked out from window rectangles and the row height the
// box reports. This helper turns a failed read into a marker text, so that it can be compared like
// any other.
std::u16string lb_text(HWND combo, int i) {
  char16_t buf[64] = {};
  LRESULT n = SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(buf));
  return n == CB_ERR ? u"<err>" : std::u16string(buf, size_t(n));
}

class ComboTest : public ControlTest {
 protected:
  HWND make(int y, int entries, int height = 80) {
    HWND c = child(L"COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, y, 70, height, 2233);
    for (int i = 0; i < entries; ++i) {
      // The digit is one character counted up from '1', so the texts are numbers only up to nine
      // entries, the most that the tests here ask for.
      char16_t text[] = {char16_t(u'1' + i), u' ', u'm', 0};  // "1 m", "2 m", ...
      SendMessageW(c, CB_ADDSTRING, 0, LPARAM(text));
    }
    ce::test::pump_messages();
    // Drops what creating and filling the box recorded, so tests start from an empty list of
    // commands.
    rec_.clear();
    return c;
  }
  // Null when no drop-down list is open, which is how the tests tell open from shut.
  static HWND list() { return FindWindowW(reinterpret_cast<LPCWSTR>(kComboListClass), nullptr); }
};

TEST_F(ComboTest, Messages) {
  HWND c = make(10, 0);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(c, CB_ADDSTRING, 0, LPARAM(L"1 minute")), 0);
  EXPECT_EQ(SendMessageW(c, CB_ADDSTRING, 0, LPARAM(L"5 minutes")), 1);
  EXPECT_EQ(SendMessageW(c, CB_INSERTSTRING, 1, LPARAM(L"2 minutes")), 1);
  // An index of -1 appends. The order is now 1, 2, 5 and 30 minutes, which the indexes below rely
  // on.
  EXPECT_EQ(SendMessageW(c, CB_INSERTSTRING, WPARAM(-1), LPARAM(L"30 minutes")), 3);
  EXPECT_EQ(SendMessageW(c, CB_INSERTSTRING, 9, LPARAM(L"x")), CB_ERR);
  EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(lb_text(c, 1), u"2 minutes");
  // The length of "30 minutes", without the terminating null.
  EXPECT_EQ(SendMessageW(c, CB_GETLBTEXTLEN, 3, 0), 10);
  EXPECT_EQ(SendMessageW(c, CB_GETLBTEXTLEN, 4, 0), CB_ERR);
  EXPECT_EQ(lb_text(c, 4), u"<err>");
  // The search ignores case but wants the whole text, so the shortened "5 min" in the next check
  // finds nothing.
  EXPECT_EQ(SendMessageW(c, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"5 MINUTES")), 2);
  EXPECT_EQ(SendMessageW(c, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"5 min")), CB_ERR);

  EXPECT_EQ(SendMessageW(c, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 2);
  WCHAR shown[16];
  EXPECT_EQ(GetWindowTextW(c, shown, 16), 9);  // the selected entry is the box's text
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(shown)), u"5 minutes");
  EXPECT_EQ(SendMessageW(c, CB_SETCURSEL, 7, 0), CB_ERR);  // out of range: no selection
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), CB_ERR);

  EXPECT_EQ(SendMessageW(c, CB_SETITEMDATA, 1, 120), CB_OKAY);
  EXPECT_EQ(SendMessageW(c, CB_GETITEMDATA, 1, 0), 120);
  EXPECT_EQ(SendMessageW(c, CB_GETITEMDATA, 8, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(c, CB_SETITEMDATA, 8, 1), CB_ERR);

  // Entry 3 is the last of four. Deleting entry 0 leaves three, the returned count, and moves the
  // selection down to 2.
  SendMessageW(c, CB_SETCURSEL, 3, 0);
  EXPECT_EQ(SendMessageW(c, CB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 2);  // the same entry stays selected
  EXPECT_EQ(SendMessageW(c, CB_DELETESTRING, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(c, CB_RESETCONTENT, 0, 0), CB_OKAY);
  EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_TRUE(commands().empty());  // messages from the program notify nothing
}

TEST_F(ComboTest, ComboBoxInfoNamesTheFieldTheButtonAndTheOpenList) {
  HWND c = make(10, 3);
  COMBOBOXINFO info{};
  // The structure is still all zeros here, and a size of 0 is refused; so is a null pointer in the
  // next check.
  EXPECT_FALSE(SendMessageW(c, CB_GETCOMBOBOXINFO, 0, LPARAM(&info))) << "cbSize must be set";
  EXPECT_FALSE(SendMessageW(c, CB_GETCOMBOBOXINFO, 0, 0));
  info.cbSize = sizeof(info);
  ASSERT_TRUE(SendMessageW(c, CB_GETCOMBOBOXINFO, 0, LPARAM(&info)));
  RECT client{};
  GetClientRect(c, &client);
  EXPECT_EQ(info.hwndCombo, c);
  // A drop-down list box has no edit control, so there is no item window to name.
  EXPECT_EQ(info.hwndItem, nullptr);
  EXPECT_EQ(info.hwndList, nullptr);
  EXPECT_EQ(info.stateButton, 0u);
  // The button along the right border, the field left of it, both inside the frame.
  EXPECT_EQ(info.rcButton.right, client.right - 1);
  EXPECT_EQ(info.rcButton.top, client.top + 1);
  EXPECT_EQ(info.rcButton.bottom, client.bottom - 1);
  EXPECT_GT(info.rcButton.right - info.rcButton.left, 0);
  EXPECT_LT(info.rcItem.right, info.rcButton.left);
  EXPECT_GT(info.rcItem.left, client.left);
  EXPECT_LT(info.rcItem.top, info.rcItem.bottom);

  SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(SendMessageW(c, CB_GETCOMBOBOXINFO, 0, LPARAM(&info)));
  EXPECT_EQ(info.hwndList, list());
  EXPECT_NE(info.hwndList, nullptr);
  EXPECT_EQ(info.stateButton, DWORD(STATE_SYSTEM_PRESSED));
}

TEST_F(ComboTest, TapOpensTheListBelowAndATapOnAnEntryChoosesIt) {
  HWND c = make(10, 5, 120);  // room for the five entries under the box
  SendMessageW(c, CB_SETCURSEL, 0, 0);
  tap_center(c);
  ASSERT_TRUE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
  HWND l = list();
  ASSERT_NE(l, nullptr);
  RECT box{}, lr{};
  GetWindowRect(c, &box);
  GetWindowRect(l, &lr);
  EXPECT_EQ(lr.top, box.bottom);
  EXPECT_EQ(lr.left, box.left);
  EXPECT_FALSE(GetWindowLongW(l, GWL_STYLE) & WS_VSCROLL);  // all five fit

  // Entry 3 is the fourth row.
  int row = int(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
  // Past the 1 px frame and three whole rows, then half a row to hit the middle. With rows of 15
  // px that is 1 + 45 + 7 = 53 below the list's top.
  tap_at((lr.left + lr.right) / 2, lr.top + 1 + 3 * row + row / 2);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 3);
  EXPECT_FALSE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(list(), nullptr);
  // The order counts: the list is reported closed before the parent hears of the new selection.
  EXPECT_EQ(commands(), (Commands{{2233, CBN_DROPDOWN}, {2233, CBN_CLOSEUP}, {2233, CBN_SELCHANGE}}));

  // A tap outside closes it and changes nothing.
  rec_.clear();
  tap_center(c);
  ASSERT_NE(list(), nullptr);
  tap_at(20, 250);
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 3);
  // Closing without a choice sends no CBN_SELCHANGE, so the parent sees just the opening and the
  // closing.
  EXPECT_EQ(commands(), (Commands{{2233, CBN_DROPDOWN}, {2233, CBN_CLOSEUP}}));
}

TEST_F(ComboTest, ListOpensAboveWithoutRoomAndScrollsWhenLong) {
  // The box sits low on the screen with nine entries, so the list has to go above it and cannot
  // show them all.
  HWND c = make(250, 9, 80);
  SendMessageW(c, CB_SETCURSEL, 8, 0);
  SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
  HWND l = list();
  ASSERT_NE(l, nullptr);
  RECT box{}, lr{};
  GetWindowRect(c, &box);
  GetWindowRect(l, &lr);
  EXPECT_EQ(lr.bottom, box.top);
  EXPECT_TRUE(GetWindowLongW(l, GWL_STYLE) & WS_VSCROLL);
  // The open list starts scrolled to the selection: its last row is entry 8.
  int row = int(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
  // Cleared after the list is open, so CBN_DROPDOWN is not among the commands expected below.
  rec_.clear();
  // Measured up from the bottom edge: 1 px of frame and half a row, the middle of the last row
  // shown.
  tap_at(lr.left + 10, lr.bottom - 1 - row / 2);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 8);
  EXPECT_EQ(commands(), (Commands{{2233, CBN_CLOSEUP}}));  // the same entry: no change
}

TEST_F(ComboTest, TheLongListScrollsByItsScrollBarAndStaysOpen) {
  HWND c = make(10, 9, 80);
  SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
  HWND l = list();
  ASSERT_NE(l, nullptr);
  RECT lr{};
  GetWindowRect(l, &lr);
  int row = int(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
  rec_.clear();
  tap_at(lr.right - 6, lr.bottom - 4);  // the scroll bar's down arrow
  // One tap on the arrow moves the list by one row, and the list must survive it: a tap on the bar
  // is neither a choice nor a tap outside.
  EXPECT_EQ(GetScrollPos(l, SB_VERT), 1);
  ASSERT_EQ(list(), l);
  // The first row now shows entry 1.
  tap_at(lr.left + 10, lr.top + 1 + row / 2);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 1);
  // Nothing was selected before, so taking entry 1 is a change. The scrolling itself adds no
  // command.
  EXPECT_EQ(commands(), (Commands{{2233, CBN_CLOSEUP}, {2233, CBN_SELCHANGE}}));
}

TEST_F(ComboTest, KeysStepTheSelectionAndDisabledBoxesStayShut) {
  HWND c = make(10, 3);
  SetFocus(c);
  key(VK_RIGHT);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 0);  // nothing selected: the first entry
  key(VK_RIGHT);
  key(VK_RIGHT);
  key(VK_RIGHT);  // at the end: stays
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 2);
  key(VK_LEFT);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 1);
  // Five key presses but four notifications: none to 0, 0 to 1, 1 to 2, and back to 1. The press
  // at the end of the list changed nothing and is not reported.
  EXPECT_EQ(commands(), (Commands{{2233, CBN_SELCHANGE}, {2233, CBN_SELCHANGE}, {2233, CBN_SELCHANGE},
                                  {2233, CBN_SELCHANGE}}));
  // The action key opens the list; with it open, the keys move the highlight and the action
  // key takes it.
  key(VK_RETURN);
  ASSERT_NE(list(), nullptr);
  // The list opened with entry 1 selected, so one step down puts the highlight on 2, which the
  // action key then takes.
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(list(), nullptr);

  EnableWindow(c, FALSE);
  // Cleared after disabling, so only the tap could have put a command in the record.
  rec_.clear();
  tap_center(c);
  EXPECT_EQ(list(), nullptr);
  EXPECT_TRUE(commands().empty());
}

TEST_F(ComboTest, TreeDumpShowsEntriesSelectionAndCheckStates) {
  HWND c = make(10, 2);
  SendMessageW(c, CB_SETCURSEL, 1, 0);
  struct Box {
    DWORD style;
    WPARAM check;
    const char* fields;
  };
  const Box boxes[] = {
      {BS_AUTOCHECKBOX, BST_CHECKED, "kind=\"check box\" checked"},
      {BS_CHECKBOX, BST_INDETERMINATE, "kind=\"check box\" indeterminate"},
      {BS_AUTO3STATE, BST_INDETERMINATE, "kind=\"check box\" indeterminate"},
      {BS_AUTORADIOBUTTON, BST_CHECKED, "kind=\"radio button\" checked"},
      {BS_RADIOBUTTON, BST_UNCHECKED, "kind=\"radio button\""},
      {BS_DEFPUSHBUTTON, BST_UNCHECKED, "kind=\"default\""},
  };
  std::vector<HWND> buttons;
  for (const Box& b : boxes) {
    // The count of buttons made so far sets both the place and the id: the first is at y 60 with
    // id 2240, the sixth at 160 with 2245.
    buttons.push_back(child(L"BUTTON", L"x", b.style, 10, 60 + 20 * int(buttons.size()), 50, 20, 2240 + int(buttons.size())));
    // The push button is sent a check state as well, but its expected fields name only its kind.
    SendMessageW(buttons.back(), BM_SETCHECK, b.check, 0);
  }
  // Walks the whole window tree for the handle. A window that is not in it gives an empty value,
  // which then fails the comparison.
  auto fields_of = [](HWND h) {
    for (const auto& w : ce::gwes::window_tree())
      if (w.hwnd == h) return w.state;
    return ce::StateValue();
  };
  // With the list shut the entries carry no rectangles, and only the selected one has the extra
  // mark.
  EXPECT_EQ(fields_of(c).line(), "selection=1 items=[{text=\"1 m\"},{text=\"2 m\" selected}]");
  for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(fields_of(buttons[i]).line(), boxes[i].fields) << i;

  // Open, the list and the rows it shows are placed on the screen, where a tap would find them.
  SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(list());
  ce::StateValue open = fields_of(c);
  ASSERT_TRUE(open.find("dropped") && open.find("dropped")->boolean());
  RECT lr{};
  GetWindowRect(list(), &lr);
  // Both rectangles are compared in their printed form, as left, top, right, bottom.
  EXPECT_EQ(open.find("list")->find("rect")->line(), ce::StateValue::ints({lr.left, lr.top, lr.right, lr.bottom}).line());
  const ce::StateValue& first = open.find("items")->items()[0];
  ASSERT_TRUE(first.find("rect"));
  const auto& r = first.find("rect")->items();
  // The middle of the first row, taken from the dump alone. Entry 1 was selected, so a selection
  // of 0 afterwards proves that the tap landed on that row.
  tap_at(int(r[0].number() + r[2].number()) / 2, int(r[1].number() + r[3].number()) / 2);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(list(), nullptr);
  // The list field is there only while the list is open.
  EXPECT_EQ(fields_of(c).find("list"), nullptr);
}

}  // namespace
}  // namespace ce::controls::testing
