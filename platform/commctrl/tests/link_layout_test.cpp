/*
 * Checks how parsed link markup is broken into lines of positioned pieces, and how a point is
 * traced back to the link under it. Each text goes through the parser first and then the layout,
 * which measures through a function passed in; a fixed width per character makes each expected
 * break countable by hand.
 */
#include "commctrl/link_layout.h"

#include <gtest/gtest.h>

#include "base/utf.h"

namespace ce::commctrl {
namespace {

// Every character is 6 pixels wide, in both fonts.
int fixed_width(std::u16string_view s, bool) { return int(s.size()) * 6; }

// Lines as text, links in brackets: "line0|line1".
std::string lines_of(const LinkLayout& l) {
  // Sized by the layout's own line count, so a line without pieces still shows as empty, and at()
  // throws if a piece names a line beyond it.
  std::vector<std::string> lines(size_t(l.lines));
  for (const LinkPiece& p : l.pieces) {
    std::string t = to_utf8(p.text);
    lines.at(size_t(p.line)) += p.link >= 0 ? "[" + t + "]" : t;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "|" : "") + lines[i];
  return out;
}

TEST(LinkLayout, WrapsAtBlanksBreaksAndCutsLongWords) {
  // The blank at a wrap is dropped. A link cut by a wrap gives one piece on each line, and both
  // remain links.
  struct Case {
    const char16_t* text;
    int width;
    const char* lines;
    int count;
  } cases[] = {
      {u"", 100, "", 0},
      {u"aaa bbb ccc", 42, "aaa bbb|ccc", 2},  // "aaa bbb" is exactly 42 pixels
      {u"aaa bbb ccc", 41, "aaa|bbb|ccc", 3},
      {u"Adjust <file:c{backlight}> now.", 80, "Adjust|[backlight]|now.", 3},
      {u"Go <file:c{two words}> x", 48, "Go [two]|[words] x", 2},
      {u"abcdefghij", 24, "abcd|efgh|ij", 3},
      {u"a\r\n\r\nb", 100, "a||b", 3},
      {u"ab cd", 0, "a|b|c|d", 4},  // no room at all: one character a line
  };
  for (const Case& c : cases) {
    LinkMarkup m = parse_link_markup(c.text);
    LinkLayout l = layout_link_text(m, c.width, fixed_width);
    EXPECT_EQ(l.lines, c.count) << to_utf8(c.text);
    EXPECT_EQ(lines_of(l), c.lines) << to_utf8(c.text);
    for (const LinkPiece& p : l.pieces) {
      EXPECT_EQ(p.width, fixed_width(p.text, false));
      // At width 0 a single character still takes 6 pixels and must overrun, so the limit is
      // checked just for wider cases.
      if (c.width > 6) {
        EXPECT_LE(p.x + p.width, c.width) << to_utf8(p.text);
      }
    }
  }
}

TEST(LinkLayout, HitTestingFindsTheLinkRun) {
  LinkMarkup m = parse_link_markup(u"Adjust <file:cmd one{backlight}> settings.\r\n<file:cmd two{beam}>");
  LinkLayout l = layout_link_text(m, 240, fixed_width);
  ASSERT_EQ(l.lines, 2);
  const int line = 13;
  // "Adjust " is 7 characters, so the label runs from x = 42 up to 7 * 6 + 9 * 6 = 96. The result
  // is an index into the markup's runs, not a count of links.
  int first = link_at(l, line, 7 * 6 + 1, 5);  // inside "backlight"
  ASSERT_GE(first, 0);
  EXPECT_EQ(to_utf8(m.runs[size_t(first)].command), "cmd one");
  int second = link_at(l, line, 3, line + 2);
  ASSERT_GE(second, 0);
  EXPECT_EQ(to_utf8(m.runs[size_t(second)].command), "cmd two");
  EXPECT_EQ(link_at(l, line, 2, 5), -1);             // "Adjust"
  EXPECT_EQ(link_at(l, line, 16 * 6 + 1, 5), -1);    // just past the label
  EXPECT_EQ(link_at(l, line, 3, 2 * line + 1), -1);  // below the text
  EXPECT_EQ(link_at(l, line, -1, 5), -1);
}

}  // namespace
}  // namespace ce::commctrl
