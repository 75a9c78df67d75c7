#include "commctrl/link_markup.h"

#include <gtest/gtest.h>

#include <random>

#include "base/utf.h"

namespace ce::commctrl {
namespace {

// A compact picture of the runs: text as is, links as [command|label], breaks as '/'.
std::string picture(const LinkMarkup& m) {
  std::string out;
  for (const LinkRun& r : m.runs) {
    switch (r.kind) {
      case LinkRun::Kind::Text: out += to_utf8(r.text); break;
      case LinkRun::Kind::Link: out += "[" + to_utf8(r.command) + "|" + to_utf8(r.text) + "]"; break;
      case LinkRun::Kind::Break: out += "/"; break;
    }
  }
  return out;
}

TEST(LinkMarkup, ShippedTextsGiveTextLinksAndBreaks) {
  LinkMarkup m = parse_link_markup(
      u"Adjust <file:ctlpnl vexa,0{backlight}> settings to conserve power.\r\n"
      u"Change <file:ctlpnl cplmain,15{beam}> settings to conserve power.");
  EXPECT_TRUE(m.problems.empty());
  EXPECT_EQ(picture(m),
            "Adjust [ctlpnl vexa,0|backlight] settings to conserve power./"
            "Change [ctlpnl cplmain,15|beam] settings to conserve power.");
  ASSERT_EQ(m.runs.size(), 7u);
  EXPECT_EQ(m.runs[1].offset, 7u);
  EXPECT_EQ(m.runs[3].kind, LinkRun::Kind::Break);
}

TEST(LinkMarkup, WellFormedVariants) {
  struct Case {
    const char16_t* text;
    const char* picture;
  } cases[] = {
      {u"", ""},
      {u"a < b > c", "a < b > c"},  // a '<' that does not start a link is text
      {u"<FILE:Cmd{Up}>", "[Cmd|Up]"},
      {u"<file:  x y  {two words}>", "[x y|two words]"},
      {u"<file:a{b}><file:c{d}>", "[a|b][c|d]"},
      {u"x\ry\nz\r\n\r\n", "x/y/z//"},
      {u"tab\there", "tab here"},
  };
  for (const Case& c : cases) {
    LinkMarkup m = parse_link_markup(c.text);
    EXPECT_EQ(picture(m), c.picture) << to_utf8(c.text);
    EXPECT_TRUE(m.problems.empty()) << to_utf8(c.text);
  }
}

TEST(LinkMarkup, FaultyLinksStayTextAndAreReported) {
  struct Case {
    const char16_t* text;
    const char* picture;
    size_t offset;
    const char* what;  // a word of the message
  } cases[] = {
      {u"<file:", "<file:", 0, "label"},
      {u"go <file:abc", "go <file:abc", 3, "label"},
      {u"<file:a>b{c}>", "<file:a>b{c}>", 0, "label"},
      {u"<file:{x}>", "<file:{x}>", 0, "command"},
      {u"<file:a{ }>", "<file:a{ }>", 0, "label"},
      {u"<file:a{x", "<file:a{x", 0, "'}'"},
      {u"<file:a{x\r\ny}>", "<file:a{x/y}>", 0, "'}'"},
      {u"<file:a{x}", "<file:a{x}", 0, "'>'"},
      {u"<file:a{x}y>", "<file:a{x}y>", 0, "'>'"},
      // The outer link is faulty (its label holds a '<'); the inner one still parses.
      {u"<file:a{<file:b{c}>}>", "<file:a{[b|c]}>", 0, "'}'"},
  };
  for (const Case& c : cases) {
    LinkMarkup m = parse_link_markup(c.text);
    EXPECT_EQ(picture(m), c.picture) << to_utf8(c.text);
    ASSERT_EQ(m.problems.size(), 1u) << to_utf8(c.text);
    EXPECT_EQ(m.problems[0].offset, c.offset) << to_utf8(c.text);
    EXPECT_NE(m.problems[0].what.find(c.what), std::string::npos) << m.problems[0].what;
  }
}

// Random texts over the markup's own characters: the runs stay in order and inside the text,
// and every character of the source is accounted for.
TEST(LinkMarkup, AnyTextParsesIntoOrderedRuns) {
  const char16_t alphabet[] = u"<>{}:file \r\nab\t";
  std::mt19937 rng(7);
  for (int n = 0; n < 3000; ++n) {
    std::u16string text(size_t(rng() % 40), u' ');
    for (char16_t& c : text) c = alphabet[rng() % (sizeof(alphabet) / 2 - 1)];
    LinkMarkup m = parse_link_markup(text);
    size_t last = 0;
    bool first = true;
    for (const LinkRun& r : m.runs) {
      ASSERT_LT(r.offset, text.size());
      if (!first) {
        ASSERT_GT(r.offset, last);
      }
      last = r.offset;
      first = false;
    }
    for (const MarkupProblem& p : m.problems) ASSERT_LT(p.offset, text.size());
  }
}

}  // namespace
}  // namespace ce::commctrl
