// The EDIT control as a window: typing, keys, the stylus, its messages and notifications, the
// caret on the screen, the clipboard commands and what the window tree shows.
#include <cstring>

#include "coredll/controls/tests/controls_fixture.h"
#include "coredll/gwes/window_tree.h"

namespace ce::controls::testing {
namespace {

using Commands = std::vector<std::pair<int, int>>;
// Tests the EDIT control from outside, through window messages, simulated input and screen pixels.
// Keys and taps go in through the input layer, while plain characters are posted as WM_CHAR to the
// window with the focus, so a test must focus its edit before typing. Helpers pump the queue
// before returning, and results are read back from messages, the parent's recorded notifications,
// the clipboard, the window tree or the screen. Creating or focusing an edit through the helpers
// clears the recorder, so commands() holds what the test's later steps caused. This id marks the
// edit in those notifications.
constexpr int kId = 40;

// The length comes from the call's result, not from a search for the terminator. The buffer holds
// at most 255 characters and the terminator; a longer text would come back cut.
std::u16string text_of(HWND w) {
  WCHAR buf[256] = {};
  int n = GetWindowTextW(w, buf, 256);
  return std::u16string(reinterpret_cast<char16_t*>(buf), size_t(n));
}

// EM_GETSEL fills both ends through the pointers, lower end first, so the pair doesn't tell which
// end the caret is on.
std::pair<DWORD, DWORD> selection(HWND e) {
  DWORD from = 0, to = 0;
  SendMessageW(e, EM_GETSEL, WPARAM(&from), LPARAM(&to));
  return {from, to};
}

// The result points into the caller's vector and lives no longer than it does. It is null when the
// window isn't in the tree.
const ce::gwes::WindowInfo* tree_entry(const std::vector<ce::gwes::WindowInfo>& tree, HWND w) {
  for (const auto& i : tree)
    if (i.hwnd == w) return &i;
  return nullptr;
}

// Adds to the fixture the steps that edit tests share. The order inside them matters: each pumps
// first and clears the recorder last, so that late messages don't leak into a test's expectations.
class EditTest : public ControlTest {
 protected:
  // Each edit gets the same place and id, so a test that makes several has them on top of one
  // another. A test that reads pixels from two edits has to place them itself.
  HWND make(DWORD style, LPCWSTR text = L"", int w = 120, int h = 22) {
    HWND e = child(L"EDIT", text, WS_BORDER | WS_TABSTOP | style, 10, 10, w, h, kId);
    ce::test::pump_messages();
    rec_.clear();
    return e;
  }
  // Also drops the EN_SETFOCUS this causes; a test that wants to see it has to move the focus
  // another way, as with a tap.
  void focus(HWND e) {
    SetFocus(e);
    ce::test::pump_messages();
    rec_.clear();
  }
  static void type(const char16_t* s) {
    // Posting WM_CHAR skips the translation from keys, so any character can be sent whatever the
    // keyboard layout. They are handled one by one, in order, when the queue is pumped.
    for (; *s; ++s) PostMessageW(GetFocus(), WM_CHAR, *s, 1);
    ce::test::pump_messages();
  }
  static void chord(UINT modifier, UINT vk) {
    ce::gwes::input::key_down(modifier);
    // key() pumps before it returns, so the edit handles the key while the modifier is still down.
    // Releasing it earlier would turn the chord into a plain key.
    key(vk);
    ce::gwes::input::key_up(modifier);
    ce::test::pump_messages();
  }
  static void clear_clipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  static std::u16string clipboard_text() {
    std::u16string out;
    // The marker keeps a clipboard that could not be opened from passing for an empty one in a
    // test that expects no text.
    if (!OpenClipboard(nullptr)) return u"<not open>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) out = static_cast<const char16_t*>(LocalLock(h));
    CloseClipboard();
    return out;
  }
};

TEST_F(EditTest, TypingNotifiesAndKeepsTheText) {
  HWND e = make(ES_AUTOHSCROLL, L"ab");
  tap_center(e);
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(commands(), (Commands{{kId, EN_SETFOCUS}}));
  rec_.clear();
  // The tap put the caret wherever it hit, so End is needed before the "c" can be expected after
  // "ab".
  key(VK_END);
  type(u"c");
  EXPECT_EQ(text_of(e), u"abc");
  // One typed character gives one pair, EN_UPDATE ahead of EN_CHANGE. The End key adds nothing, as
  // it changes no text.
  EXPECT_EQ(commands(), (Commands{{kId, EN_UPDATE}, {kId, EN_CHANGE}}));
  EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
  key(VK_BACK);
  EXPECT_EQ(text_of(e), u"ab");
  EXPECT_EQ(GetWindowTextLengthW(e), 2);

  // A program's text: notified too, and it clears the modified flag.
  rec_.clear();
  SetWindowTextW(e, L"new");
  EXPECT_EQ(commands(), (Commands{{kId, EN_UPDATE}, {kId, EN_CHANGE}}));
  EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));

  rec_.clear();
  SetFocus(nullptr);
  ce::test::pump_messages();
  EXPECT_EQ(commands(), (Commands{{kId, EN_KILLFOCUS}}));
}

TEST_F(EditTest, KeysMoveAndSelect) {
  HWND e = make(ES_AUTOHSCROLL, L"one two");
  focus(e);
  key(VK_END);
  EXPECT_EQ(selection(e), std::make_pair(DWORD(7), DWORD(7)));
  chord(VK_SHIFT, VK_LEFT);
  chord(VK_SHIFT, VK_LEFT);
  // The caret went from 7 to 5 and the anchor stayed at 7; the lower end is reported first.
  EXPECT_EQ(selection(e), std::make_pair(DWORD(5), DWORD(7)));
  key(VK_LEFT);  // collapses to the selection's start
  EXPECT_EQ(selection(e), std::make_pair(DWORD(5), DWORD(5)));
  // From 5, inside "two", a word step back lands on the word's start at 4.
  chord(VK_CONTROL, VK_LEFT);
  EXPECT_EQ(selection(e), std::make_pair(DWORD(4), DWORD(4)));
  key(VK_HOME);
  key(VK_DELETE);
  EXPECT_EQ(text_of(e), u"ne two");
  chord(VK_CONTROL, 'A');  // Ctrl+A comes as its control character
  EXPECT_EQ(selection(e), std::make_pair(DWORD(0), DWORD(6)));
  // Typing replaces the whole selection, and the undo below brings back all six characters in one
  // step.
  type(u"x");
  EXPECT_EQ(text_of(e), u"x");
  chord(VK_CONTROL, 'Z');
  EXPECT_EQ(text_of(e), u"ne two");
}

TEST_F(EditTest, RulesOfTheStyle) {
  HWND number = make(ES_NUMBER);
  focus(number);
  // The characters arrive singly, so just the "a" is refused. The model refuses a text such as
  // "2a" as a whole when it comes in one piece.
  type(u"4a2");
  EXPECT_EQ(text_of(number), u"42");

  HWND upper = make(ES_UPPERCASE);
  focus(upper);
  type(u"Ab");
  EXPECT_EQ(text_of(upper), u"AB");

  HWND limited = make(0);
  SendMessageW(limited, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageW(limited, EM_GETLIMITTEXT, 0, 0), 3);
  focus(limited);
  type(u"abcd");
  EXPECT_EQ(text_of(limited), u"abc");
  // The first three characters send their own notifications, so only the last entry is compared:
  // the "d" that found no room.
  EXPECT_EQ(commands().back(), std::make_pair(kId, int(EN_MAXTEXT)));

  HWND fixed = make(ES_READONLY, L"keep");
  focus(fixed);
  type(u"x");
  key(VK_BACK);
  EXPECT_EQ(text_of(fixed), u"keep");
  EXPECT_TRUE(commands().empty());
  SendMessageW(fixed, EM_SETREADONLY, FALSE, 0);
  // The message must change the window's style bit as well, since a program may read the state
  // from there.
  EXPECT_FALSE(GetWindowLongW(fixed, GWL_STYLE) & ES_READONLY);
  type(u"!");
  // The caret is still at 0, where creation left it, so the character goes in front.
  EXPECT_EQ(text_of(fixed), u"!keep");
}

TEST_F(EditTest, PasswordsAreMaskedEverywhereButTheirText) {
  // Starts from an empty clipboard, so that finding it empty after WM_COPY and WM_CUT shows that
  // neither put anything there.
  clear_clipboard();
  HWND e = make(ES_PASSWORD, L"se");
  focus(e);
  key(VK_END);
  type(u"cret");
  EXPECT_EQ(text_of(e), u"secret");  // the program reads the real text
  EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), L'*');
  // Kept in a variable because entry points into it across several statements.
  auto tree = ce::gwes::window_tree();
  const auto* entry = tree_entry(tree, e);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text, "******");
  EXPECT_TRUE(entry->state.find("password")->boolean());
  // Its text cannot be copied or cut out of it.
  SendMessageW(e, EM_SETSEL, 0, -1);
  EXPECT_FALSE(SendMessageW(e, WM_COPY, 0, 0));
  EXPECT_FALSE(SendMessageW(e, WM_CUT, 0, 0));
  EXPECT_EQ(clipboard_text(), u"");
  EXPECT_EQ(text_of(e), u"secret");

  SendMessageW(e, EM_SETPASSWORDCHAR, L'#', 0);
  EXPECT_EQ(tree_entry(ce::gwes::window_tree(), e)->text, "######");
  // Character 0 ends the masking, and the tree shows the real text again.
  SendMessageW(e, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(tree_entry(ce::gwes::window_tree(), e)->text, "secret");
}

TEST_F(EditTest, ClipboardCommands) {
  clear_clipboard();
  HWND e = make(ES_AUTOHSCROLL, L"cut me");
  focus(e);
  // The selection takes in the space at offset 3, which explains the "cut " on the clipboard and
  // the bare "me" left behind.
  SendMessageW(e, EM_SETSEL, 0, 4);
  EXPECT_TRUE(SendMessageW(e, WM_CUT, 0, 0));
  EXPECT_EQ(text_of(e), u"me");
  EXPECT_EQ(clipboard_text(), u"cut ");
  key(VK_END);
  chord(VK_CONTROL, 'V');
  EXPECT_EQ(text_of(e), u"mecut ");
  EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
  // The paste is a step of its own: undoing it leaves the earlier cut in force.
  SendMessageW(e, WM_UNDO, 0, 0);
  EXPECT_EQ(text_of(e), u"me");
  SendMessageW(e, EM_SETSEL, 0, -1);
  chord(VK_CONTROL, 'C');
  EXPECT_EQ(clipboard_text(), u"me");
  EXPECT_TRUE(SendMessageW(e, WM_CLEAR, 0, 0));
  EXPECT_EQ(text_of(e), u"");

  // A single line takes a pasted text up to its first line break.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The text has 13 characters; with its terminator that is 14 units of two bytes, the 28 copied
  // below.
  HLOCAL mem = LocalAlloc(LMEM_MOVEABLE, 32);
  std::memcpy(LocalLock(mem), u"first\r\nsecond", 28);
  LocalUnlock(mem);
  // On success the clipboard owns the memory, so the test must not free it.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, mem), mem);
  CloseClipboard();
  // WM_CLEAR has emptied the edit above, so what is read next is the pasted text alone.
  SendMessageW(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(e), u"first");
}

TEST_F(EditTest, LinesOfAWrappingEdit) {
  // "aaa bbb ccc" wraps in a box a little wider than seven characters; the hard break starts a
  // line of its own.
  HWND e = make(ES_MULTILINE, L"", 200, 80);
  // The box is sized from the measured text instead of a fixed number of pixels, so the wrap falls
  // in the same place whatever the font's widths are.
  SIZE seven{};
  HDC hdc = GetDC(e);
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  GetTextExtentPoint32W(hdc, L"aaa bbb", 7, &seven);
  ReleaseDC(e, hdc);
  RECT wr{};
  GetWindowRect(e, &wr);
  RECT cr{};
  GetClientRect(e, &cr);
  // What the border takes from the window's width. SetWindowPos takes the outer size, while the
  // text wraps within the client area, so this has to be added back.
  int frame = (wr.right - wr.left) - cr.right;
  SetWindowPos(e, nullptr, 0, 0, seven.cx + 2 + frame + 3, 80, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowTextW(e, L"aaa bbb ccc\r\nd");
  // The lines start at 0, 8 and 13: "aaa bbb " with its space, "ccc", and "d" after the break at
  // 11 and 12.
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 1, 0), 8);
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 2, 0), 13);
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 3, 0), -1);
  // EM_LINELENGTH takes a character position, not a line number: 0 lies in the first line, 9 in
  // "ccc".
  EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, 0, 0), 8);  // the space stays at the end of the line
  EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, 9, 0), 3);
  EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, 8, 0), 1);
  EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, 13, 0), 2);
  WCHAR line[8] = {};
  // The first element tells EM_GETLINE how many characters the buffer takes, and the call
  // overwrites it with text, so it must be set again before each call.
  line[0] = 8;
  EXPECT_EQ(SendMessageW(e, EM_GETLINE, 1, LPARAM(line)), 3);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(line), 3), u"ccc");
  line[0] = 2;  // a small buffer gets what fits
  EXPECT_EQ(SendMessageW(e, EM_GETLINE, 0, LPARAM(line)), 2);

  // Positions and characters agree both ways.
  for (WPARAM pos : {WPARAM(0), WPARAM(5), WPARAM(9), WPARAM(13)}) {
    LRESULT at = SendMessageW(e, EM_POSFROMCHAR, pos, 0);
    // One pixel right and down of the character's corner, so that the point falls inside the
    // character and not on its edge. The result has the character in the low word and the line in
    // the high word.
    LRESULT back = SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(at) + 1, HIWORD(at) + 1));
    EXPECT_EQ(LOWORD(back), pos);
    EXPECT_EQ(HIWORD(back), SendMessageW(e, EM_LINEFROMCHAR, pos, 0));
  }

  // Down keeps the caret's place across.
  focus(e);
  // From offset 1 the caret stands one character in, so Down reaches 8 + 1 = 9. The last line
  // starts at 13 and holds one character, which gives 14.
  SendMessageW(e, EM_SETSEL, 1, 1);
  key(VK_DOWN);
  EXPECT_EQ(selection(e).first, 9u);
  key(VK_DOWN);
  EXPECT_EQ(selection(e).first, 14u);  // the short last line: its end
}

TEST_F(EditTest, EnterAndScrollingInAMultiLineEdit) {
  HWND e = make(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, L"", 120, 40);
  focus(e);
  for (int i = 0; i < 6; ++i) {
    type(u"line");
    key(VK_RETURN);
  }
  // Six lines with text, and the empty one that the last Enter opened.
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 7);
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 1, 0), 6);  // "line\r\n"
  int first = int(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 0);  // scrolled with the caret
  Commands got = commands();
  EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(kId, int(EN_VSCROLL))), got.end());
  // Far more lines than there are, to show that scrolling stops at the first. The caret stays in
  // the last line, so EM_SCROLLCARET below has to come back to the same view.
  SendMessageW(e, EM_LINESCROLL, 0, -100);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageW(e, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), first);
}

TEST_F(EditTest, AVerticalScrollBarFollowsTheLinesAndScrollsThem) {
  HWND e = make(ES_MULTILINE | WS_VSCROLL, L"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", 120, 50);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 7);  // eight lines
  // How many lines fit depends on the font's height, so the expectations below are built from this
  // value.
  const int page = int(si.nPage);
  EXPECT_GT(page, 0);
  EXPECT_LT(page, 8);
  EXPECT_EQ(si.nPos, 0);

  SendMessageW(e, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(commands(), (Commands{{kId, EN_VSCROLL}}));
  SendMessageW(e, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 8 - page);
  SendMessageW(e, EM_SCROLL, SB_LINEUP, 0);
  // The line up made room for exactly one line down. The low word is the number of lines scrolled
  // and the high word says that the request was carried out.
  EXPECT_EQ(SendMessageW(e, EM_SCROLL, SB_LINEDOWN, 0), MAKELRESULT(1, TRUE));
  EXPECT_EQ(SendMessageW(e, EM_SCROLL, SB_TOP, 0), FALSE);  // lines and pages only
  SendMessageW(e, WM_VSCROLL, SB_PAGEDOWN, 0);  // no further than the last page
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 8 - page);
  GetScrollInfo(e, SB_VERT, &si);
  EXPECT_EQ(si.nPos, 8 - page);

  // The caret moving up brings its line back, and the bar with it.
  focus(e);
  SendMessageW(e, EM_SETSEL, 0, 0);
  SendMessageW(e, EM_SCROLLCARET, 0, 0);
  GetScrollInfo(e, SB_VERT, &si);
  EXPECT_EQ(si.nPos, 0);
}

TEST_F(EditTest, StylusPlacesSelectsAndDoubleTapTakesAWord) {
  HWND e = make(ES_AUTOHSCROLL, L"alpha beta");
  RECT r{};
  GetWindowRect(e, &r);
  // Turns a character position into a screen point a little inside that character, as the stylus
  // works in screen coordinates. The words are cast to SHORT because a position scrolled out of
  // view can be negative.
  auto screen_of = [&](WPARAM pos) {
    LRESULT at = SendMessageW(e, EM_POSFROMCHAR, pos, 0);
    POINT p{SHORT(LOWORD(at)) + 1, SHORT(HIWORD(at)) + 4};
    ClientToScreen(e, &p);
    return p;
  };
  POINT b = screen_of(6), t = screen_of(8);
  tap_at(b.x, b.y);
  EXPECT_EQ(selection(e), std::make_pair(DWORD(6), DWORD(6)));
  // Lets time pass so that the press below doesn't count as the second tap of a double tap on the
  // same spot.
  ce::test::advance_and_pump(1000);
  ce::gwes::input::stylus_down(b.x, b.y);
  ce::gwes::input::stylus_move(t.x, t.y);
  ce::gwes::input::stylus_up(t.x, t.y);
  ce::test::pump_messages();
  EXPECT_EQ(selection(e), std::make_pair(DWORD(6), DWORD(8)));
  ce::test::advance_and_pump(1000);
  POINT a = screen_of(2);
  // No time is advanced between the two taps, so they make a double tap, and "alpha", 0 to 5, is
  // selected.
  tap_at(a.x, a.y);
  tap_at(a.x, a.y);
  EXPECT_EQ(selection(e), std::make_pair(DWORD(0), DWORD(5)));
}

TEST_F(EditTest, CaretIsOnTheScreenAndBlinks) {
  HWND e = make(ES_AUTOHSCROLL, L"ab");
  focus(e);
  key(VK_END);
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  LRESULT at = SendMessageW(e, EM_POSFROMCHAR, 2, 0);
  EXPECT_EQ(caret.x, SHORT(LOWORD(at)));
  EXPECT_EQ(caret.y, SHORT(HIWORD(at)));
  // GetCaretPos gives client coordinates, while pixel() reads the screen. Four pixels down is a
  // point within the caret's height.
  POINT p{caret.x, caret.y + 4};
  ClientToScreen(e, &p);
  const uint32_t background = pixel(p.x + 3, p.y);  // beyond the text: the edit's background
  // The caret inverts what lies beneath it, so its pixel is the complement of the background.
  EXPECT_EQ(pixel(p.x, p.y), ~background & 0xFFFFFF);
  // One blink time hides the caret, and a second one shows it again.
  ce::test::advance_and_pump(GetCaretBlinkTime());
  EXPECT_EQ(pixel(p.x, p.y), background);
  ce::test::advance_and_pump(GetCaretBlinkTime());
  EXPECT_EQ(pixel(p.x, p.y), ~background & 0xFFFFFF);
  // A repaint leaves it where it was, and losing the focus takes it away.
  InvalidateRect(e, nullptr, TRUE);
  ce::test::pump_messages();
  EXPECT_EQ(pixel(p.x, p.y), ~background & 0xFFFFFF);
  SetFocus(nullptr);
  ce::test::pump_messages();
  EXPECT_EQ(pixel(p.x, p.y), background);
  EXPECT_FALSE(GetCaretPos(&caret));
}

TEST_F(EditTest, SelectionIsHighlightedWhileFocusedOrWithNoHideSel) {
  // Created through child() because make() puts every edit in the same place: the colours are
  // counted on the screen, so the two must not overlap.
  HWND e = child(L"EDIT", L"WWWW", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 22, kId);
  HWND kept = child(L"EDIT", L"WWWW", WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL, 10, 40, 100, 22, kId + 1);
  ce::test::pump_messages();
  const uint32_t highlight = rgb(GetSysColor(COLOR_HIGHLIGHT));
  // A baseline: the highlight colour appears nowhere in the edit before there is a selection, so a
  // later count above zero comes from the highlight.
  EXPECT_EQ(count_color(e, highlight), 0);
  SendMessageW(e, EM_SETSEL, 0, 2);
  SendMessageW(kept, EM_SETSEL, 0, 2);
  ce::test::pump_messages();
  EXPECT_EQ(count_color(e, highlight), 0);  // hidden without the focus
  EXPECT_GT(count_color(kept, highlight), 0);
  focus(e);
  EXPECT_GT(count_color(e, highlight), 0);
  // Only the selected part: the text after it keeps the edit's colours.
  EXPECT_GT(count_color(e, rgb(GetSysColor(COLOR_WINDOWTEXT))), 0);
}

TEST_F(EditTest, ColoursComeFromTheParentByState) {
  HWND normal = make(0, L"a");
  HWND fixed = make(ES_READONLY, L"b");
  HWND off = make(0, L"c");
  EnableWindow(off, FALSE);
  for (HWND w : {normal, fixed, off}) InvalidateRect(w, nullptr, TRUE);
  // Cleared after the invalidation and before the pump, so that what is recorded next comes from
  // this repaint and not from creating the edits.
  rec_.clear();
  ce::test::pump_messages();
  // The control asking for its colours is in lParam. Gives the first of the two messages sent for
  // that window, or 0 if there was none.
  auto asked = [&](HWND w) {
    for (const auto& m : rec_.messages())
      if ((m.message == WM_CTLCOLOREDIT || m.message == WM_CTLCOLORSTATIC) && HWND(m.lp) == w) return m.message;
    return UINT(0);
  };
  EXPECT_EQ(asked(normal), UINT(WM_CTLCOLOREDIT));
  EXPECT_EQ(asked(fixed), UINT(WM_CTLCOLORSTATIC));
  EXPECT_EQ(asked(off), UINT(WM_CTLCOLORSTATIC));
}

TEST_F(EditTest, AlignmentAndMarginsPlaceTheText) {
  // "ab" in a box much wider than it: left starts at the margin, right ends at the other one,
  // centre halves the room.
  HWND left = make(ES_LEFT, L"ab", 120);
  RECT area{};
  SendMessageW(left, EM_GETRECT, 0, LPARAM(&area));
  const int x_left = SHORT(LOWORD(SendMessageW(left, EM_POSFROMCHAR, 0, 0)));
  // Position 2 is the end of the text, so its distance from position 0 is the width of "ab".
  const int width = SHORT(LOWORD(SendMessageW(left, EM_POSFROMCHAR, 2, 0))) - x_left;
  EXPECT_EQ(x_left, area.left);
  DestroyWindow(left);
  HWND right = make(ES_RIGHT, L"ab", 120);
  // The rectangle read from the left-aligned edit serves here and for the centred one, since all
  // three have the same size and border.
  EXPECT_EQ(SHORT(LOWORD(SendMessageW(right, EM_POSFROMCHAR, 2, 0))), area.right);
  DestroyWindow(right);
  HWND centre = make(ES_CENTER, L"ab", 120);
  EXPECT_EQ(SHORT(LOWORD(SendMessageW(centre, EM_POSFROMCHAR, 0, 0))), area.left + (area.right - area.left - width) / 2);

  SendMessageW(centre, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(10, 20));
  EXPECT_EQ(SendMessageW(centre, EM_GETMARGINS, 0, 0), MAKELONG(10, 20));
  RECT narrowed{};
  SendMessageW(centre, EM_GETRECT, 0, LPARAM(&narrowed));
  EXPECT_EQ(narrowed.left, 10);
  // The new margins replace the default ones: area.right + 1 is the client's right edge, and the
  // 20 is taken from there.
  EXPECT_EQ(narrowed.right, area.right + 1 - 20);
}

TEST_F(EditTest, DialogCodes) {
  HWND single = make(0);
  HWND multi = make(ES_MULTILINE);
  HWND wants_return = make(ES_MULTILINE | ES_WANTRETURN);
  auto code = [](HWND w, UINT vk) {
    // The answer depends on the key, so WM_GETDLGCODE gets the pending message in lParam as a
    // dialog would pass it.
    MSG m{w, WM_KEYDOWN, vk, 0, 0, {}};
    return SendMessageW(w, WM_GETDLGCODE, vk, LPARAM(&m));
  };
  const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL;
  EXPECT_EQ(code(single, VK_LEFT), base | DLGC_WANTARROWS);
  EXPECT_EQ(code(single, VK_DOWN), base);  // up and down move between fields
  EXPECT_EQ(code(single, VK_RETURN), base);
  EXPECT_EQ(code(multi, VK_DOWN), base | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
  EXPECT_EQ(code(multi, VK_RETURN), base | DLGC_WANTARROWS);  // the default button's
  EXPECT_EQ(code(multi, VK_ESCAPE), base | DLGC_WANTARROWS);
  // Only ES_WANTRETURN differs from the edit before, and it alone makes the control claim Enter.
  EXPECT_EQ(code(wants_return, VK_RETURN), base | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

TEST_F(EditTest, TreeShowsTextAndSelection) {
  HWND e = make(ES_AUTOHSCROLL, L"hello");
  focus(e);
  SendMessageW(e, EM_SETSEL, 1, 3);
  auto tree = ce::gwes::window_tree();
  const auto* entry = tree_entry(tree, e);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text, "hello");
  // The whole line is compared, so a new field or another order in the tree's state shows up here.
  EXPECT_EQ(entry->state.line(), "selection=[1,3] caret=3 lines=1 first_line=0");
  type(u"x");
  // The "x" replaced "el", the characters at 1 and 2, so the caret is at 2. Typing also adds the
  // modified mark, which EM_SETSEL had not.
  EXPECT_EQ(tree_entry(ce::gwes::window_tree(), e)->state.line(), "selection=[2,2] caret=2 lines=1 first_line=0 modified");
}

}  // namespace
}  // namespace ce::controls::testing
