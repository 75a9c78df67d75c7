// The edit control's text model (editing, selection, rules, limit, undo) and its line layout.
#include <gtest/gtest.h>

#include "coredll/controls/edit_lines.h"
#include "coredll/controls/edit_text.h"

namespace ce::controls {
namespace {

// Exercises the edit control's text model and its line breaking directly, with no window, font or
// message queue. The table-driven tests load an EditText with rules, text and selection, carry out
// one act and compare text, caret, outcome and modified flag. The undo and movement tests instead
// keep one EditText through a chain of steps, so each expectation there depends on the steps
// before it. The layout tests hand lay_out_lines a made-up width for each character, which makes
// the expected breaks plain counting.
enum class Act { Type, Replace, Back, Forward };

// Anchor and caret are offsets before the act, and an equal pair means no selection. An anchor
// above the caret is a selection made backwards. The initialisers in the table are positional, so
// the order of the fields matters.
struct EditCase {
  const char* name;
  std::u16string text;
  EditRules rules;
  size_t anchor, caret;
  Act act;
  std::u16string arg;
  std::u16string want;
  size_t want_caret;
  EditOutcome outcome;
};

// The default limit of 100 is longer than any text in the table, so a case meets the limit only
// when it passes its own.
EditRules rules(bool multiline, bool digits = false, size_t limit = 100, bool lower = false, bool upper = false) {
  EditRules r;
  r.multiline = multiline;
  r.digits_only = digits;
  r.limit = limit;
  r.lowercase = lower;
  r.uppercase = upper;
  return r;
}

TEST(EditText, EditsFollowTheSelectionAndTheRules) {
  using O = EditOutcome;
  // Room is the limit less what stays after the selection goes: "abcde" with two characters
  // selected and a limit of 5 keeps three, so "xy" fits whole and the outcome is Changed, not
  // Truncated. With "ab" and a limit of 3 one place is free, but "\r\n" needs two, so nothing goes
  // in and the outcome is Full.
  const EditCase cases[] = {
      {"insert at caret", u"held", rules(false), 2, 2, Act::Type, u"l", u"helld", 3, O::Changed},
      {"type over selection", u"hello", rules(false), 1, 4, Act::Type, u"EY", u"hEYo", 3, O::Changed},
      {"selection made backwards", u"hello", rules(false), 4, 1, Act::Type, u"a", u"hao", 2, O::Changed},
      {"backspace", u"abc", rules(false), 3, 3, Act::Back, u"", u"ab", 2, O::Changed},
      {"backspace over a line break", u"a\r\nb", rules(true), 3, 3, Act::Back, u"", u"ab", 1, O::Changed},
      {"delete a line break", u"a\r\nb", rules(true), 1, 1, Act::Forward, u"", u"ab", 1, O::Changed},
      {"delete the selection", u"abcd", rules(false), 1, 3, Act::Forward, u"", u"ad", 1, O::Changed},
      {"backspace at the start", u"abc", rules(false), 0, 0, Act::Back, u"", u"abc", 0, O::Unchanged},
      {"delete at the end", u"abc", rules(false), 3, 3, Act::Forward, u"", u"abc", 3, O::Unchanged},
      {"digits only takes digits", u"1", rules(false, true), 1, 1, Act::Type, u"23", u"123", 3, O::Changed},
      {"digits only refuses a letter", u"1", rules(false, true), 1, 1, Act::Type, u"2a", u"1", 1, O::Refused},
      {"a program may put letters in", u"1", rules(false, true), 1, 1, Act::Replace, u"x", u"1x", 2, O::Changed},
      {"one line stops at a break", u"", rules(false), 0, 0, Act::Type, u"ab\r\ncd", u"ab", 2, O::Changed},
      {"many lines keep it", u"", rules(true), 0, 0, Act::Type, u"ab\r\ncd", u"ab\r\ncd", 6, O::Changed},
      {"lower case", u"", rules(false, false, 100, true), 0, 0, Act::Type, u"AbC", u"abc", 3, O::Changed},
      {"upper case", u"", rules(false, false, 100, false, true), 0, 0, Act::Type, u"AbC", u"ABC", 3, O::Changed},
      {"limit cuts", u"abc", rules(false, false, 5), 3, 3, Act::Type, u"defg", u"abcde", 5, O::Truncated},
      {"limit counts the selection as gone", u"abcde", rules(false, false, 5), 0, 2, Act::Type, u"xy", u"xycde", 2,
       O::Changed},
      {"at the limit nothing goes in", u"abcde", rules(false, false, 5), 5, 5, Act::Type, u"f", u"abcde", 5, O::Full},
      {"limit does not split a line break", u"ab", rules(true, false, 3), 2, 2, Act::Type, u"\r\nc", u"ab", 2,
       O::Full},
      {"programs obey the limit too", u"abc", rules(false, false, 4), 3, 3, Act::Replace, u"de", u"abcd", 4,
       O::Truncated},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditText t;
    // The rules must be in place before the text, because set_text cuts a single-line text at its
    // first break. The multi-line cases need their "\r\n" to survive loading.
    t.rules = c.rules;
    t.set_text(c.text);
    t.select(c.anchor, c.caret);
    EditOutcome got = O::Unchanged;
    switch (c.act) {
      case Act::Type: got = t.type(c.arg); break;
      // Replace is the program's way in: it passes over the digits rule but still keeps to the
      // limit. The true makes the change undoable.
      case Act::Replace: got = t.replace(c.arg, true); break;
      case Act::Back: got = t.erase_back() ? O::Changed : O::Unchanged; break;
      case Act::Forward: got = t.erase_forward() ? O::Changed : O::Unchanged; break;
    }
    EXPECT_EQ(t.text(), c.want);
    EXPECT_EQ(t.caret(), c.want_caret);
    // Holds for the refused, full and unchanged cases too, since each of them starts without a
    // selection.
    EXPECT_FALSE(t.has_selection());
    EXPECT_EQ(got, c.outcome);
    EXPECT_EQ(t.modified(), c.outcome == O::Changed || c.outcome == O::Truncated);
  }
}

TEST(EditText, SetTextResetsTheStateAndIgnoresTheLimit) {
  EditText t;
  t.rules = rules(false, true, 3);
  // Typing and selecting first gives set_text a modified flag, an undo step and a selection to
  // clear; on a fresh object the checks below would prove nothing.
  t.type(u"12");
  t.select(0, 1);
  t.set_text(u"letters beyond the limit\r\nsecond line");
  // Neither the limit of 3 nor the digits rule touched this text, but the single-line rule still
  // cut it at the break.
  EXPECT_EQ(t.text(), u"letters beyond the limit");
  EXPECT_EQ(t.caret(), 0u);
  EXPECT_FALSE(t.has_selection());
  EXPECT_FALSE(t.modified());
  EXPECT_FALSE(t.can_undo());
}

TEST(EditText, SelectionClampsAndMinusOneDeselects) {
  EditText t;
  t.set_text(u"hello");
  // 99 is clamped to the length, 5, which leaves 2 to 5 selected.
  t.select(2, 99);
  EXPECT_EQ(t.selected(), u"llo");
  // An anchor of SIZE_MAX is the minus one of the test's name: it collapses the selection onto the
  // caret instead of being clamped to the end.
  t.select(SIZE_MAX, 1);
  EXPECT_FALSE(t.has_selection());
  EXPECT_EQ(t.caret(), 1u);
  // The true extends from the anchor at 1, so the selection covers 1 to 4.
  t.move_caret(4, true);
  EXPECT_EQ(t.selected(), u"ell");
  EXPECT_EQ(t.anchor(), 1u);
}

TEST(EditText, TypingIsOneUndoStepAndUndoingAgainRedoes) {
  EditText t;
  t.set_text(u"ab");
  // set_text leaves the caret at 0, so without this move the typing would land in front of "ab".
  t.move_caret(2, false);
  // One call for each character, as from a keyboard, so that joining them into one step is the
  // model's work.
  for (char16_t c : std::u16string(u"cde")) t.type(std::u16string(1, c));
  t.erase_back();  // takes back the "e" inside the same step
  EXPECT_EQ(t.text(), u"abcd");
  ASSERT_TRUE(t.can_undo());
  EXPECT_TRUE(t.undo());
  EXPECT_EQ(t.text(), u"ab");
  EXPECT_TRUE(t.undo());  // redo
  EXPECT_EQ(t.text(), u"abcd");
  EXPECT_EQ(t.selected(), u"cd");

  // Moving the caret away ends the run: the next character is a step of its own.
  t.move_caret(0, false);
  // Had the "X" joined the earlier run, the undo below would take more than the "X" away.
  t.type(u"X");
  t.undo();
  EXPECT_EQ(t.text(), u"abcd");
}

TEST(EditText, UndoPutsBackWhatWasReplacedOrErased) {
  EditText t;
  t.set_text(u"one two three");
  t.select(4, 7);
  t.type(u"2");
  EXPECT_EQ(t.text(), u"one 2 three");
  t.undo();
  EXPECT_EQ(t.text(), u"one two three");
  EXPECT_EQ(t.selected(), u"two");  // what came back is selected

  // A run of backspaces is one step.
  t.move_caret(7, false);
  // The caret stands after "two", so the three calls take "o", "w" and "t" and leave both spaces
  // behind.
  t.erase_back();
  t.erase_back();
  t.erase_back();
  EXPECT_EQ(t.text(), u"one  three");
  t.undo();
  EXPECT_EQ(t.text(), u"one two three");

  // A change made without undo, and forgetting, leave nothing to undo.
  t.replace(u"x", false);
  EXPECT_FALSE(t.can_undo());
  t.type(u"y");
  t.forget_undo();
  EXPECT_FALSE(t.undo());
}

TEST(EditText, WordsAndSteps) {
  EditText t;
  t.rules.multiline = true;
  // Offsets: "alpha" 0 to 4, two spaces at 5 and 6, "beta" 7 to 10, the break at 11 and 12,
  // "gamma" from 13.
  t.set_text(u"alpha  beta\r\ngamma");
  EXPECT_EQ(t.word_start(3), 0u);
  EXPECT_EQ(t.word_end(3), 5u);
  EXPECT_EQ(t.next_word(0), 7u);
  EXPECT_EQ(t.previous_word(9), 7u);
  EXPECT_EQ(t.previous_word(7), 0u);
  EXPECT_EQ(t.next_word(8), 13u);  // over the line break
  EXPECT_EQ(t.next(11), 13u);      // a line break is one step
  EXPECT_EQ(t.previous(13), 11u);
}

struct LinesCase {
  const char* name;
  std::u16string text;
  int width;
  std::vector<std::pair<size_t, size_t>> want;  // (start, length)
};

TEST(EditLines, HardBreaksAndWrapping) {
  // A break's own characters count in no line's length, and a break at the very end opens an empty
  // last line, hence {8, 0}. A width of 0 turns wrapping off. At width 7 "aaaa bbbb" would need 9,
  // so the line ends after the space at offset 5, and that space belongs to the line it ends.
  const LinesCase cases[] = {
      {"empty", u"", 0, {{0, 0}}},
      {"hard lines", u"ab\r\ncd\r\n", 0, {{0, 2}, {4, 2}, {8, 0}}},
      {"a lone line feed breaks too", u"ab\ncd", 0, {{0, 2}, {3, 2}}},
      {"no wrap without a width", u"aaaa bbbb cccc", 0, {{0, 14}}},
      {"wrap after the space", u"aaaa bbbb cccc", 7, {{0, 5}, {5, 5}, {10, 4}}},
      {"spaces hang past the edge", u"aaaa    bb", 4, {{0, 8}, {8, 2}}},
      {"a long word is cut", u"abcdefgh", 3, {{0, 3}, {3, 3}, {6, 2}}},
      {"wrapped and hard lines", u"aa bb\r\ncc dd", 3, {{0, 3}, {3, 2}, {7, 3}, {10, 2}}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each character is one unit wide, so a case's width reads as a number of characters. Breaks
    // get zero so that they take no room.
    std::vector<int> widths(c.text.size(), 1);
    for (size_t i = 0; i < c.text.size(); ++i)
      if (c.text[i] == u'\r' || c.text[i] == u'\n') widths[i] = 0;
    auto lines = lay_out_lines(c.text, widths, c.width);
    std::vector<std::pair<size_t, size_t>> got;
    for (const EditLine& l : lines) got.emplace_back(l.start, l.length);
    EXPECT_EQ(got, c.want);
  }
}

TEST(EditLines, APositionAtAWrapStartsTheNextLine) {
  std::u16string text = u"aaaa bbbb";
  auto lines = lay_out_lines(text, std::vector<int>(text.size(), 1), 6);
  ASSERT_EQ(lines.size(), 2u);
  // The lines cover 0 to 5 and 5 to 9. Offset 5 is both the end of the first and the start of the
  // second, and the second wins; 9, the end of the text, still belongs to the last line.
  EXPECT_EQ(line_of(lines, 4), 0u);
  EXPECT_EQ(line_of(lines, 5), 1u);
  EXPECT_EQ(line_of(lines, 9), 1u);
}

}  // namespace
}  // namespace ce::controls
