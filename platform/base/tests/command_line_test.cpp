// Command lines split into arguments as the platform splits them.
#include <gtest/gtest.h>

#include "base/command_line.h"

namespace {

using ce::join_command_line;
using ce::split_command_line;
using ce::split_program;
using Args = std::vector<std::string>;

// Each row pairs a raw line with the arguments expected from it. Quotes group characters but do
// not end an argument, so a"b c"d gives the single argument ab cd, and an empty pair of quotes
// still yields an empty argument. A doubled quote inside a quoted part stands for one literal
// quote.
TEST(CommandLine, SplitsLikeThePlatform) {
  struct Case {
    const char* line;
    Args args;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"ctpnl.htm#power", {"ctpnl.htm#power"}},
      {"  a   b\tc ", {"a", "b", "c"}},
      {R"("two words" x)", {"two words", "x"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("")", {""}},
      {R"(a "" b)", {"a", "", "b"}},
      {R"("say ""hi""")", {R"(say "hi")"}},
      {R"(\windows\x.exe)", {R"(\windows\x.exe)"}},    // backslashes alone are literal
      {R"(a\\b)", {R"(a\\b)"}},
      {R"(\"x\")", {R"("x")"}},                       // 2n+1 backslashes: n and a quote
      {R"("a\\" b)", {R"(a\)", "b"}},                 // 2n backslashes: n, and the quote closes
      {R"("a\\\"b")", {R"(a\"b)"}},
      {R"("unterminated arg)", {"unterminated arg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_command_line(c.line), c.args) << "line: " << c.line;
}

// The rest begins at the first character after the blanks that follow the program. Its own quotes,
// double blanks and trailing blank survive, so it can be split again later.
TEST(CommandLine, ProgramIsTheFirstArgumentAndTheRestIsKeptAsWritten) {
  auto head = split_program(R"(  "\windows\my app.exe"   -x  "y z" )");
  EXPECT_EQ(head.program, R"(\windows\my app.exe)");
  EXPECT_EQ(head.rest, R"(-x  "y z" )");
  head = split_program("peghelp");
  EXPECT_EQ(head.program, "peghelp");
  EXPECT_EQ(head.rest, "");
}

TEST(CommandLine, JoinedArgumentsSplitBackTheSame) {
  // The argument ending in a backslash matters when it gets quoted: unless that backslash is
  // doubled, it would escape the closing quote. The last literal is written in two pieces because
  // b and e would otherwise be read as more hex digits.
  const Args cases[] = {
      {}, {""}, {"a", "", "b"}, {"two words", "tab\there"}, {R"(say "hi")"}, {R"(dir with space\)"},
      {R"(a\"b)", R"(\\server\share)"}, {"\xC3\x9C" "ber"},
  };
  for (const Args& args : cases) EXPECT_EQ(split_command_line(join_command_line(args)), args) << join_command_line(args);
}

}  // namespace
