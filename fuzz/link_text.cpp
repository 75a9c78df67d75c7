// The link markup of the property sheet's link text, and its word wrapping. The runs cover the
// text in order; every link names a command and shows a label; wrapping loses no character of
// any run, keeps each piece inside the line (but for a single character too wide for any line)
// and hit-testing finds only links.
#include <cstdint>
#include <cstring>
#include <string>

#include "check.h"
#include "commctrl/link_layout.h"
#include "commctrl/link_markup.h"

using namespace ce::commctrl;

namespace {

int char_width(char16_t c, bool link) { return 1 + c % 7 + (link ? 1 : 0); }

int measure(std::u16string_view text, bool link) {
  int w = 0;
  for (char16_t c : text) w += char_width(c, link);
  return w;
}

std::u16string without_blanks(std::u16string_view s) {
  std::u16string out;
  for (char16_t c : s)
    if (c != u' ') out.push_back(c);
  return out;
}

}  // namespace

// The first two bytes give the width of the area; the rest is UTF-16 text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int width = 1 + (data[0] | data[1] << 8) % 320;
  std::u16string text((size - 2) / 2, u'\0');
  std::memcpy(text.data(), data + 2, text.size() * 2);

  LinkMarkup markup = parse_link_markup(text);
  size_t next = 0;
  std::u16string shown;
  for (const LinkRun& run : markup.runs) {
    FUZZ_CHECK(run.offset >= next && run.offset < text.size(), "run at %zu after %zu", run.offset, next);
    next = run.offset + 1;
    switch (run.kind) {
      case LinkRun::Kind::Text: FUZZ_CHECK(!run.text.empty(), "empty text run"); break;
      case LinkRun::Kind::Link:
        FUZZ_CHECK(text[run.offset] == u'<' && !run.command.empty() && !without_blanks(run.text).empty(),
                   "link at %zu", run.offset);
        break;
      case LinkRun::Kind::Break: FUZZ_CHECK(run.text.empty(), "break with text"); break;
    }
    shown += without_blanks(run.text);
  }
  for (const MarkupProblem& p : markup.problems)
    FUZZ_CHECK(p.offset < text.size() && text[p.offset] == u'<' && !p.what.empty(), "problem at %zu", p.offset);

  LinkLayout layout = layout_link_text(markup, width, measure);
  std::u16string placed;
  int line = 0;
  for (const LinkPiece& p : layout.pieces) {
    FUZZ_CHECK(p.line >= line && p.line < layout.lines, "piece on line %d of %d", p.line, layout.lines);
    line = p.line;
    FUZZ_CHECK(p.width == measure(p.text, p.link >= 0), "piece measured %d", p.width);
    FUZZ_CHECK(p.x >= 0 && (p.x + p.width <= width || (p.x == 0 && p.text.size() == 1)),
               "piece at %d of width %d in %d", p.x, p.width, width);
    FUZZ_CHECK(p.link < 0 || (size_t(p.link) < markup.runs.size() && markup.runs[size_t(p.link)].kind == LinkRun::Kind::Link),
               "piece of link %d", p.link);
    placed += without_blanks(p.text);
  }
  FUZZ_CHECK(placed == shown, "wrapping lost or added characters");
  for (const LinkPiece& p : layout.pieces) {
    int hit = link_at(layout, 13, p.x, p.line * 13 + 6);
    FUZZ_CHECK(hit == -1 || markup.runs[size_t(hit)].kind == LinkRun::Kind::Link, "hit %d", hit);
    if (p.link >= 0 && p.width > 0) FUZZ_CHECK(hit == p.link, "missed link %d at its own piece", p.link);
  }
  return 0;
}
