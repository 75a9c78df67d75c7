// The command line WinMain receives from the program's arguments.
#include <gtest/gtest.h>

#include <vector>

#include "base/utf.h"
#include "startup/command_line.h"

namespace {

TEST(CommandLine, JoinsAndQuotesArguments) {
  struct Case {
    std::vector<const char*> args;  // after the program name
    const char* line;
  };
  // A backslash is doubled only before a quote: back\slash stays as it is, while the last one in
  // "dir with space\" would otherwise escape the closing quote. In a\"b the backslash becomes two
  // and the quote gains its own, which makes three.
  const Case cases[] = {
      {{}, ""},
      {{"one"}, "one"},
      {{"one", "two"}, "one two"},
      {{"two words"}, "\"two words\""},
      {{"tab\there"}, "\"tab\there\""},
      {{""}, "\"\""},
      {{"a", "", "b"}, "a \"\" b"},
      {{"say \"hi\""}, R"("say \"hi\"")"},
      {{"q\"uote"}, R"("q\"uote")"},
      {{R"(back\slash)"}, R"(back\slash)"},
      {{R"(dir with space\)"}, R"("dir with space\\")"},
      {{R"(a\"b)"}, R"("a\\\"b")"},
      {{"\xC3\x9C" "ber"}, "\xC3\x9C" "ber"},
  };
  for (const Case& c : cases) {
    // The program name goes first and must not show up in the line.
    std::vector<const char*> argv{"program"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(ce::to_utf8(ce::startup::command_line(static_cast<int>(argv.size()), argv.data())), c.line);
  }
}

TEST(CommandLine, IsUtf16) {
  // The three UTF-8 bytes must become the single unit U+20AC.
  const char* argv[] = {"program", "\xE2\x82\xAC"};
  EXPECT_EQ(ce::startup::command_line(2, argv), u"\u20AC");
}

}  // namespace
