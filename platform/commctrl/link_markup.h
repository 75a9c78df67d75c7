// The link markup of a property sheet's link text: plain text with embedded links written
// `<file:COMMAND{LABEL}>`, and line breaks ("\r\n", "\n" or "\r").
//
// The parser is a pure function over the text. Whatever the text holds it returns runs that
// cover all of it: markup that starts like a link ("<file:") but is not complete is kept as
// plain text and reported as a problem with its offset; a '<' that does not start a link is
// ordinary text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ce::commctrl {

struct LinkRun {
  enum class Kind { Text, Link, Break };
  Kind kind = Kind::Text;
  std::u16string text;     // the shown text (a link's label); empty for a break
  std::u16string command;  // a link's command line, trimmed of surrounding blanks
  size_t offset = 0;       // where the run starts in the source text
};

struct MarkupProblem {
  size_t offset = 0;  // of the '<' that starts the faulty link
  std::string what;
};

struct LinkMarkup {
  std::vector<LinkRun> runs;  // adjacent text merged; a tab shows as a space
  std::vector<MarkupProblem> problems;
};

LinkMarkup parse_link_markup(std::u16string_view text);

}  // namespace ce::commctrl
