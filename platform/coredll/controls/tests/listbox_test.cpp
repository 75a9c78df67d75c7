// The LISTBOX control through its window procedure: its messages and their errors, the
// selection modes under the stylus and the keys, notifications, scrolling, owner drawing and
// the window tree.
#include <optional>

#include "coredll/controls/tests/controls_fixture.h"
#include "coredll/gwes/window_tree.h"

namespace ce::controls::testing {
namespace {

using Commands = std::vector<std::pair<int, int>>;
// Both lists of the focus test carry this id too, so a command from either would show in its
// expected list.
constexpr int kId = 3344;

// Drives a list box by messages, taps and keys, and reads back what it did. make() has to run
// before tap_row(), because it sets the row height the tap is worked out from.
class ListBoxTest : public ControlTest {
 protected:
  // A list at (x, 10) of the parent, 100 wide and 5 rows high, with `entries` texts "0".."N".
  HWND make(DWORD style, int entries, int rows = 5, int x = 10) {
    // The height of 10 is provisional: the row height can be asked only of a list that exists, so
    // the real size follows below. LBS_NOINTEGRALHEIGHT keeps the list from trimming either size
    // to whole rows.
    HWND l = child(L"LISTBOX", nullptr, style | LBS_NOINTEGRALHEIGHT, x, 10, 100, 10, kId);
    EXPECT_NE(l, nullptr);
    row_ = int(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
    // The window height includes the frame, so a bordered list gets 2 px more, one for each edge,
    // and still shows exactly `rows` rows.
    SetWindowPos(l, nullptr, 0, 0, 100, rows * row_ + ((style & WS_BORDER) ? 2 : 0), SWP_NOMOVE | SWP_NOZORDER);
    // The texts run from "0" to entries - 1, so 12 entries end with "11". The temporary string
    // lives until SendMessageW returns.
    for (int i = 0; i < entries; ++i) SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
    ce::test::pump_messages();
    // Drops what creating and filling the list sent to the parent, so a test counts just what it
    // causes itself. Handlers set with rec_.on() before make() have to outlast this, as the
    // LBS_WANTKEYBOARDINPUT test relies on.
    rec_.clear();
    return l;
  }
  // A tap on the row `row` rows below the list's first shown one.
  void tap_row(HWND l, int row) {
    RECT r{};
    GetWindowRect(l, &r);
    int border = (GetWindowLongW(l, GWL_STYLE) & WS_BORDER) ? 1 : 0;
    // The window rectangle includes the border, so that is skipped first; the half row then aims
    // at the middle of the row. In a scrolled list, row 0 is the entry at the top index, not entry
    // 0.
    tap_at(r.left + 20, r.top + border + row * row_ + row_ / 2);
  }
  // Asks entry by entry with LB_GETSEL, which works in single and multiple lists alike, whereas
  // LB_GETSELITEMS is refused by a single one. The test for more than 0 leaves out LB_ERR as well
  // as unselected entries.
  static std::vector<int> selected(HWND l) {
    std::vector<int> out;
    int n = int(SendMessageW(l, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (SendMessageW(l, LB_GETSEL, i, 0) > 0) out.push_back(i);
    return out;
  }
  // LB_GETTEXT is given no buffer size, so the texts used here must stay below 64 characters. A
  // refused index gives "<err>", which can't be mistaken for an empty entry.
  static std::u16string text(HWND l, int i) {
    WCHAR buf[64] = {};
    LRESULT n = SendMessageW(l, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    return n == LB_ERR ? u"<err>" : std::u16string(reinterpret_cast<const char16_t*>(buf));
  }
  static LRESULT add(HWND l, const wchar_t* t) { return SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t)); }
  // A start of -1 searches from the first entry; the cast to WPARAM carries it as the message
  // expects.
  static LRESULT find(HWND l, UINT msg, int start, const wchar_t* t) {
    return SendMessageW(l, msg, WPARAM(start), reinterpret_cast<LPARAM>(t));
  }
  // Height in pixels of a row in the list make() built last; 0 until then.
  int row_ = 0;
};

TEST_F(ListBoxTest, MessagesKeepEntriesAndRefuseBadRequests) {
  HWND l = make(LBS_SORT, 0);
  for (auto t : {L"pear", L"Apple", L"fig"}) add(l, t);
  EXPECT_EQ(text(l, 0), u"Apple");
  EXPECT_EQ(text(l, 2), u"pear");
  // The sorted list holds Apple, fig, pear. Inserting kiwi at 1 and zz at the end gives Apple,
  // kiwi, fig, pear, zz, and the indexes below count on that order.
  EXPECT_EQ(SendMessageW(l, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"kiwi")), 1);  // where asked, sorted or not
  EXPECT_EQ(SendMessageW(l, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(L"zz")), 4);
  EXPECT_EQ(SendMessageW(l, LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessageW(l, LB_GETTEXTLEN, 1, 0), 4);
  EXPECT_EQ(find(l, LB_FINDSTRING, -1, L"F"), 2);
  // "fi" begins "fig" but isn't the whole text, so the exact search finds nothing.
  EXPECT_EQ(find(l, LB_FINDSTRINGEXACT, -1, L"fi"), LB_ERR);
  EXPECT_EQ(find(l, LB_SELECTSTRING, -1, L"pe"), 3);
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(SendMessageW(l, LB_SETITEMDATA, 3, 0x1234), LB_OKAY);
  EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 3, 0), 0x1234);
  // The selected entry follows its text when one before it goes.
  EXPECT_EQ(SendMessageW(l, LB_DELETESTRING, 0, 0), 4);
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(text(l, 2), u"pear");

  // Four entries are left, so index 9 is out of range. LB_SETSEL, LB_GETSELCOUNT and
  // LB_GETSELITEMS fail because the list has single selection; LB_ADDSTRING and LB_GETITEMRECT
  // fail for their null pointer, and LB_SETITEMHEIGHT for a height of 0. LB_SETCURSEL changes the
  // selection even when it fails, which the checks after the loop expect.
  struct Bad {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  } bad[] = {
      {LB_GETTEXT, 9, 0},  {LB_GETTEXTLEN, 9, 0},    {LB_DELETESTRING, 9, 0},  {LB_INSERTSTRING, 9, LPARAM(L"x")},
      {LB_ADDSTRING, 0, 0}, {LB_GETITEMDATA, 9, 0},   {LB_SETITEMDATA, 9, 1},   {LB_GETSEL, 9, 0},
      {LB_SETSEL, 1, 0},    {LB_GETSELCOUNT, 0, 0},   {LB_GETSELITEMS, 4, 0},   {LB_SETITEMHEIGHT, 0, 0},
      {LB_SETTOPINDEX, 9, 0}, {LB_SETCARETINDEX, 9, 0}, {LB_GETITEMRECT, 0, 0}, {LB_SETCURSEL, 9, 0},
  };
  for (const Bad& b : bad) EXPECT_EQ(SendMessageW(l, b.msg, b.wp, b.lp), LB_ERR) << std::hex << b.msg;
  WCHAR* none = nullptr;
  // Here the index is good and just the buffer is null; in the table above the index was already
  // wrong.
  EXPECT_EQ(SendMessageW(l, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(none)), LB_ERR);
  EXPECT_EQ(SendMessageW(l, LB_GETCOUNT, 0, 0), 4);  // nothing of that changed the list
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), LB_ERR);  // the bad LB_SETCURSEL cleared it
  // The answer is the room for entries in total: the 4 held plus the 100 asked for.
  EXPECT_EQ(SendMessageW(l, LB_INITSTORAGE, 100, 4000), 104);
  EXPECT_EQ(SendMessageW(l, LB_RESETCONTENT, 0, 0), LB_OKAY);
  EXPECT_EQ(SendMessageW(l, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, TapsSelectByTheListsMode) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<std::pair<int, bool>> taps;  // row, with shift
    std::vector<int> selected;
    // Counts changes of the selection, not taps: in "single" the second tap on row 3 leaves it as
    // it was, so three taps give 2.
    int changes;  // LBN_SELCHANGE
  } cases[] = {
      {"single", LBS_NOTIFY, {{1, false}, {3, false}, {3, false}}, {3}, 2},
      {"multiple toggles", LBS_NOTIFY | LBS_MULTIPLESEL, {{1, false}, {3, false}, {1, false}}, {3}, 3},
      {"extended range", LBS_NOTIFY | LBS_EXTENDEDSEL, {{1, false}, {3, true}}, {1, 2, 3}, 2},
      {"extended restarts", LBS_NOTIFY | LBS_EXTENDEDSEL, {{1, false}, {3, true}, {0, false}}, {0}, 3},
      {"range backwards", LBS_NOTIFY | LBS_EXTENDEDSEL, {{3, false}, {1, true}}, {1, 2, 3}, 2},
      {"no selection", LBS_NOTIFY | LBS_NOSEL, {{1, false}}, {}, 0},
      {"silent without LBS_NOTIFY", 0, {{1, false}, {2, false}}, {2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND l = make(c.style, 5);
    for (auto [row, shift] : c.taps) {
      // Shift is held through the input state around the tap, so the list sees it as a real key.
      // In an extended list it stretches the selection from the last plain tap: 1, then shift and
      // 3, selects 1 to 3.
      if (shift) ce::gwes::input::key_down(VK_SHIFT);
      tap_row(l, row);
      if (shift) ce::gwes::input::key_up(VK_SHIFT);
      ce::test::advance_and_pump(1000);  // no double taps
    }
    EXPECT_EQ(selected(l), c.selected);
    int changes = 0;
    for (auto [id, code] : commands()) changes += id == kId && code == LBN_SELCHANGE;
    EXPECT_EQ(changes, c.changes);
    // The next case puts its list at the same place, so this one has to go before it could get in
    // the way of the taps.
    DestroyWindow(l);
  }
}

TEST_F(ListBoxTest, KeysMoveTheCaretAndSpaceTogglesInAMultipleList) {
  HWND single = make(LBS_NOTIFY, 12);
  SetFocus(single);
  key(VK_DOWN);  // nothing selected: the caret's entry
  EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), 0);
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), 2);
  // Five rows are shown, so a page is 4 entries and the caret goes from 2 to 6.
  key(VK_NEXT);  // a page is the rows shown less one
  EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), 6);
  key(VK_END);
  EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), 11);
  // Entry 11 becomes the last of the five rows, so the top is 11 - 5 + 1 = 7.
  EXPECT_EQ(SendMessageW(single, LB_GETTOPINDEX, 0, 0), 7);  // the caret stays in view
  key(VK_HOME);
  EXPECT_EQ(SendMessageW(single, LB_GETTOPINDEX, 0, 0), 0);
  key(VK_UP);  // at the top: stays, no change
  ce::gwes::input::key(u'9');  // a character goes to the next entry starting with it
  ce::test::pump_messages();
  EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), 9);
  int changes = 0;
  for (auto [id, code] : commands()) changes += code == LBN_SELCHANGE;
  // Three times VK_DOWN, then VK_NEXT, VK_END, VK_HOME and the character make 7; VK_UP at the top
  // adds none.
  EXPECT_EQ(changes, 7);

  HWND multiple = make(LBS_MULTIPLESEL, 5);
  SetFocus(multiple);
  key(VK_DOWN);
  // Unlike in the single list, the first VK_DOWN already moves the caret, so two of them take it
  // from 0 to 2.
  key(VK_DOWN);
  EXPECT_TRUE(selected(multiple).empty());  // the caret moves alone
  EXPECT_EQ(SendMessageW(multiple, LB_GETCARETINDEX, 0, 0), 2);
  key(VK_SPACE);
  key(VK_UP);
  key(VK_SPACE);
  EXPECT_EQ(selected(multiple), (std::vector<int>{1, 2}));
  key(VK_SPACE);
  EXPECT_EQ(selected(multiple), (std::vector<int>{2}));

  HWND extended = make(LBS_EXTENDEDSEL, 5);
  SetFocus(extended);
  // Selects entry 0, where the caret stands, and so fixes the end from which the two shifted keys
  // stretch the range to 2.
  key(VK_DOWN);
  ce::gwes::input::key_down(VK_SHIFT);
  key(VK_DOWN);
  key(VK_DOWN);
  ce::gwes::input::key_up(VK_SHIFT);
  EXPECT_EQ(selected(extended), (std::vector<int>{0, 1, 2}));
}

TEST_F(ListBoxTest, TheOwnerMayTakeKeysFirstWithLbsWantKeyboardInput) {
  std::vector<std::pair<UINT, int>> asked;  // (key, caret)
  // The low word of wParam is the key and the high word the caret, read as signed. The caret is
  // the one from before the key acts, which is why VK_HOME is still asked with 0.
  rec_.on(WM_VKEYTOITEM, [&](HWND, UINT, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    asked.emplace_back(LOWORD(wp), short(HIWORD(wp)));
    if (LOWORD(wp) == VK_END) return -2;  // taken: the list does nothing
    if (LOWORD(wp) == VK_HOME) return 3;  // go to entry 3
    return -1;                            // the list's own handling
  });
  HWND l = make(LBS_WANTKEYBOARDINPUT, 6);
  SetFocus(l);
  key(VK_DOWN);
  key(VK_END);
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 0);
  // By itself the list would go to entry 0, so landing on 3 shows that the owner's answer was
  // used.
  key(VK_HOME);
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(asked, (std::vector<std::pair<UINT, int>>{{VK_DOWN, 0}, {VK_END, 0}, {VK_HOME, 0}}));
}

TEST_F(ListBoxTest, MultipleSelectionMessages) {
  HWND l = make(LBS_EXTENDEDSEL, 8);
  EXPECT_EQ(SendMessageW(l, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3)), LB_OKAY);
  EXPECT_EQ(SendMessageW(l, LB_SETSEL, TRUE, 6), LB_OKAY);
  // The first number is above the last, which turns the message into deselecting 2 and 3. Of 1, 2,
  // 3 and 6, entries 1 and 6 stay selected.
  EXPECT_EQ(SendMessageW(l, LB_SELITEMRANGEEX, 3, 2), LB_OKAY);  // backwards: deselects
  EXPECT_EQ(SendMessageW(l, LB_GETSELCOUNT, 0, 0), 2);
  int got[4] = {-1, -1, -1, -1};
  EXPECT_EQ(SendMessageW(l, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(got)), 2);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 6);
  // Two entries are selected, so the remaining places of the array are left untouched.
  EXPECT_EQ(got[2], -1);
  EXPECT_EQ(SendMessageW(l, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(got)), 1);  // no more than asked
  EXPECT_EQ(SendMessageW(l, LB_SETCURSEL, 2, 0), LB_ERR);  // single selection only
  EXPECT_EQ(SendMessageW(l, LB_SETSEL, FALSE, -1), LB_OKAY);  // every entry
  EXPECT_EQ(SendMessageW(l, LB_GETSELCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(l, LB_SETCARETINDEX, 5, FALSE), LB_OKAY);
  EXPECT_EQ(SendMessageW(l, LB_GETCARETINDEX, 0, 0), 5);
  // Nothing is selected at this point, so the 5 can come from nowhere but the caret.
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 5);  // a multiple list answers with the caret
}

TEST_F(ListBoxTest, NotificationsOfFocusAndDoubleTaps) {
  // This list has no LBS_NOTIFY, so its gain and loss of focus must add nothing to the commands,
  // although it shares the id.
  HWND quiet = make(0, 3, 5, 120);
  HWND l = make(LBS_NOTIFY, 3);
  SetFocus(quiet);
  SetFocus(l);
  tap_row(l, 1);
  ce::test::advance_and_pump(100);
  tap_row(l, 1);  // the second tap soon after on the same entry
  ce::test::advance_and_pump(100);
  tap_row(l, 1);  // a third starts again
  ce::test::advance_and_pump(1000);
  tap_row(l, 1);  // too late to pair
  // One LBN_SELCHANGE for four taps: after the first, the entry is already selected. The
  // LBN_DBLCLK belongs to the second tap.
  Commands want{{kId, LBN_SETFOCUS}, {kId, LBN_KILLFOCUS}, {kId, LBN_SETFOCUS},
                {kId, LBN_SELCHANGE}, {kId, LBN_DBLCLK}};
  EXPECT_EQ(commands(), want);
}

TEST_F(ListBoxTest, ALongListScrollsByItsBarAndKeepsItsRowsWhole) {
  HWND l = make(WS_VSCROLL | WS_BORDER, 20);
  EXPECT_TRUE(GetWindowLongW(l, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO si{sizeof si, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(l, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(si.nPage, 5u);
  RECT wr{};
  GetWindowRect(l, &wr);
  // Four pixels in from the corner lies inside the 1 px border and on the arrow at the bar's lower
  // end.
  tap_at(wr.right - 4, wr.bottom - 4);  // the bar's down arrow
  EXPECT_EQ(SendMessageW(l, LB_GETTOPINDEX, 0, 0), 1);
  tap_row(l, 0);  // the first row shown is now entry 1
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageW(l, LB_SETTOPINDEX, 18, 0), LB_OKAY);  // as far as whole rows allow
  // With 20 entries and 5 rows the last possible top is 20 - 5 = 15, so the 18 asked for is cut to
  // that.
  EXPECT_EQ(SendMessageW(l, LB_GETTOPINDEX, 0, 0), 15);
  EXPECT_EQ(GetScrollPos(l, SB_VERT), 15);
  RECT r{};
  SendMessageW(l, LB_GETITEMRECT, 16, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, row_);
  // The top is 15, so a point one pixel into the second row is entry 16, and the high word 0 says
  // it lies on the list. The point at 500 is below the list: it gets the last entry, 19, with 1 in
  // the high word.
  EXPECT_EQ(SendMessageW(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, row_ + 1)), MAKELONG(16, 0));
  EXPECT_EQ(SendMessageW(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 500)), MAKELONG(19, 1));
  // Fewer entries than rows: no bar.
  SendMessageW(l, LB_RESETCONTENT, 0, 0);
  add(l, L"one");
  EXPECT_FALSE(GetWindowLongW(l, GWL_STYLE) & WS_VSCROLL);

  // Without LBS_NOINTEGRALHEIGHT the list drops a part row at its bottom.
  HWND whole = child(L"LISTBOX", nullptr, 0, 10, 150, 100, row_ * 3 + row_ / 2, kId + 1);
  RECT cr{};
  GetClientRect(whole, &cr);
  // The height asked for was three and a half rows; without a border the client area is as high as
  // the window, so three whole rows remain.
  EXPECT_EQ(cr.bottom, row_ * 3);
}

TEST_F(ListBoxTest, OwnerDrawnRowsAreMeasuredAndDrawnByTheOwner) {
  std::vector<std::pair<UINT, UINT>> drawn;  // (entry, state)
  std::vector<ULONG_PTR> deleted;
  // The handlers are set before the list is created, because a list with LBS_OWNERDRAWFIXED asks
  // for its row height during creation.
  rec_.on(WM_MEASUREITEM, [](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
    EXPECT_EQ(m->CtlType, UINT(ODT_LISTBOX));
    m->itemHeight = 21;
    return TRUE;
  });
  rec_.on(WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    drawn.emplace_back(d->itemID, d->itemState);
    EXPECT_EQ(d->rcItem.bottom - d->rcItem.top, 21);
    EXPECT_EQ(d->itemData, ULONG_PTR(0xA0 + d->itemID));
    return TRUE;
  });
  rec_.on(WM_DELETEITEM, [&](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lp)->itemData);
    return TRUE;
  });
  // The height of 63 is three rows of 21, so the fourth entry is out of view and gets no
  // WM_DRAWITEM below.
  HWND l = child(L"LISTBOX", nullptr, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 10, 10, 100, 63, kId);
  EXPECT_EQ(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0), 21);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SendMessageW(l, LB_ADDSTRING, 0, 0xA0 + i), i);  // data, not texts
  SendMessageW(l, LB_SETCURSEL, 1, 0);
  LPARAM data = 0;
  // Without strings, LB_GETTEXT writes the entry's data value to the buffer and returns its size
  // rather than a text length.
  EXPECT_EQ(SendMessageW(l, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&data)), LRESULT(sizeof data));
  EXPECT_EQ(data, 0xA2);
  drawn.clear();
  ce::test::pump_messages();
  EXPECT_EQ(drawn, (std::vector<std::pair<UINT, UINT>>{{0, 0}, {1, ODS_SELECTED}, {2, 0}}));
  // No messages are pumped after this: entry 0 now holds 0xA1, so a repaint would fail the drawing
  // handler's check of data against index. The owner hears of 0xA0 here and of the other three
  // when the window is destroyed.
  SendMessageW(l, LB_DELETESTRING, 0, 0);
  DestroyWindow(l);
  EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{0xA0, 0xA1, 0xA2, 0xA3}));
}

TEST_F(ListBoxTest, TheWindowTreeShowsEntriesSelectionAndRows) {
  HWND l = make(WS_VSCROLL, 7, 3);
  // Selecting entry 4 scrolls it into view as the last of three rows, so the top becomes 4 - 3 + 1
  // = 2.
  SendMessageW(l, LB_SETCURSEL, 4, 0);
  ce::gwes::WindowInfo info;
  for (const auto& i : ce::gwes::window_tree())
    if (i.hwnd == l) info = i;
  const StateValue& st = info.state;
  // If the list isn't in the tree, info stays empty and the test stops here instead of reading
  // through null pointers below.
  ASSERT_NE(st.find("items"), nullptr);
  EXPECT_EQ(st.find("selection")->number(), 4);
  EXPECT_EQ(st.find("top")->number(), 2);
  EXPECT_EQ(st.find("rows")->number(), 3);
  const auto& items = st.find("items")->items();
  ASSERT_EQ(items.size(), 7u);
  // The list's client area starts at (10, 36) on the screen; entry 4 is its third row, left of
  // the scroll bar.
  EXPECT_EQ(items[4].line(), "text=\"4\" rect=[10," + std::to_string(36 + 2 * row_) + ",97," +
                                 std::to_string(36 + 3 * row_) + "] selected");
  EXPECT_EQ(items[1].find("rect"), nullptr);  // scrolled out of view
  EXPECT_EQ(st.find("vscroll")->line(), "pos=2 min=0 max=6 page=3");
}

}  // namespace
}  // namespace ce::controls::testing
