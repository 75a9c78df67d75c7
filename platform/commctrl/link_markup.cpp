/*
 * Turns marked-up text into text, link and break runs in one pass from left to right. The parser
 * looks at the character at hand: line ends become breaks, a '<' that opens the prefix goes to
 * link_at, and the rest is gathered into text runs. Each step returns or computes the offset to go
 * on from, so a faulty link costs only its '<' and what follows is scanned again as ordinary
 * input.
 */
#include "commctrl/link_markup.h"

#include "base/ascii.h"

namespace ce::commctrl {
namespace {

constexpr std::u16string_view kPrefix = u"<file:";

bool is_line_end(char16_t c) { return c == u'\r' || c == u'\n'; }
bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

bool starts_link(std::u16string_view text, size_t at) {
  // `at` must not lie past the end, or the unsigned subtraction would wrap.
  if (text.size() - at < kPrefix.size()) return false;
  for (size_t i = 0; i < kPrefix.size(); ++i) {
    if (ce::ascii_lower(text[at + i]) != kPrefix[i]) return false;
  }
  return true;
}

std::u16string trimmed(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

class Parser {
 public:
  explicit Parser(std::u16string_view text) : text_(text) {}

  LinkMarkup run() {
    size_t i = 0;
    while (i < text_.size()) {
      char16_t c = text_[i];
      if (is_line_end(c)) {
        push_break(i);
        // "\r\n" is a single break, so both characters are skipped together.
        i += (c == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n') ? 2 : 1;
      } else if (c == u'<' && starts_link(text_, i)) {
        i = link_at(i);
      } else {
        push_text(i, c == u'\t' ? u' ' : c);
        ++i;
      }
    }
    // A member is not moved out by a plain return; the parser is spent after this.
    return std::move(out_);
  }

 private:
  // Reads the link that starts at `at`; returns where the text goes on. A faulty link leaves
  // its '<' as text and the scan goes on right after it.
  size_t link_at(size_t at) {
    size_t open = text_.find(u'{', at + kPrefix.size());
    size_t stop = text_.find_first_of(u"<>}\r\n", at + kPrefix.size());
    // A delimiter or line end before the '{' means the link broke off, and the '{' found belongs
    // to later text.
    if (open == std::u16string_view::npos || (stop != std::u16string_view::npos && stop < open))
      return fault(at, "link without a label: expected '{' after the command");
    std::u16string command = trimmed(text_.substr(at + kPrefix.size(), open - at - kPrefix.size()));
    if (command.empty()) return fault(at, "link with an empty command");
    size_t close = text_.find_first_of(u"}<>\r\n", open + 1);
    if (close == std::u16string_view::npos || text_[close] != u'}')
      return fault(at, "link label not closed by '}'");
    if (close + 1 >= text_.size() || text_[close + 1] != u'>') return fault(at, "link not closed by '>' after its label");
    std::u16string label(text_.substr(open + 1, close - open - 1));
    for (char16_t& ch : label)
      if (ch == u'\t') ch = u' ';
    // Trimming serves only this test: the label keeps its outer blanks, unlike the command.
    if (trimmed(label).empty()) return fault(at, "link with an empty label");
    out_.runs.push_back({LinkRun::Kind::Link, std::move(label), std::move(command), at});
    return close + 2;
  }

  size_t fault(size_t at, const char* what) {
    out_.problems.push_back({at, what});
    push_text(at, u'<');
    return at + 1;
  }

  void push_text(size_t at, char16_t c) {
    // A run keeps the offset of its first character while later ones are appended.
    if (out_.runs.empty() || out_.runs.back().kind != LinkRun::Kind::Text)
      out_.runs.push_back({LinkRun::Kind::Text, {}, {}, at});
    out_.runs.back().text.push_back(c);
  }

  void push_break(size_t at) { out_.runs.push_back({LinkRun::Kind::Break, {}, {}, at}); }

  std::u16string_view text_;
  LinkMarkup out_;
};

}  // namespace

LinkMarkup parse_link_markup(std::u16string_view text) { return Parser(text).run(); }

}  // namespace ce::commctrl
