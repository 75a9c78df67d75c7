/*
 * Flows parsed runs into positioned pieces and finds the link under a point in the result.
 * layout_link_text feeds the runs in order to a Wrapper, which keeps a cursor (line and x) and
 * holds blanks back until the next word shows whether they are needed. Words are then placed at
 * the cursor, joining the piece before them where they can. link_at reads only the finished
 * pieces, so it needs the line height the text is drawn with.
 */
#include "commctrl/link_layout.h"

namespace ce::commctrl {
namespace {

// Tabs need no case here: parse_link_markup has already turned them into spaces.
bool blank(char16_t c) { return c == u' '; }

class Wrapper {
 public:
  // At least one pixel, so the width stays positive for an area that has none. The measure
  // function is held by reference and must outlive the wrapper.
  Wrapper(int width, const MeasureText& measure) : width_(width > 0 ? width : 1), measure_(measure) {}

  void add_run(const LinkRun& run, int link) {
    if (run.kind == LinkRun::Kind::Break) {
      new_line();
      line_used_ = true;  // an empty line still counts
      return;
    }
    std::u16string_view s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      if (blank(s[i])) {
        size_t j = i;
        while (j < s.size() && blank(s[j])) ++j;
        // Blanks may come from several runs before a word does; they add up, and the last run
        // decides their font and link.
        pending_blanks_ += std::u16string(s.substr(i, j - i));
        pending_link_ = link;
        i = j;
        continue;
      }
      size_t j = i;
      while (j < s.size() && !blank(s[j])) ++j;
      add_word(s.substr(i, j - i), link);
      i = j;
    }
  }

  LinkLayout finish() {
    LinkLayout out;
    out.pieces = std::move(pieces_);
    // Blanks alone place nothing and give 0 lines, while a lone break gives 2: the line it ends
    // and the one it starts.
    out.lines = line_used_ || !out.pieces.empty() ? line_ + 1 : 0;
    return out;
  }

 private:
  void add_word(std::u16string_view word, int link) {
    bool link_font = link >= 0;
    int blanks = (x_ > 0 && !pending_blanks_.empty()) ? measure_(pending_blanks_, pending_link_ >= 0) : 0;
    int w = measure_(word, link_font);
    // With 1 pixel a character and width 10, "hello world foo" puts "hello" at 0 to 5; "world"
    // would end at 5+1+5 = 11 and wraps, then "foo" ends at 9 and stays beside it.
    if (x_ > 0 && x_ + blanks + w > width_) {
      new_line();
      blanks = 0;
    }
    if (x_ > 0 && blanks > 0) place(pending_blanks_, pending_link_, blanks);
    pending_blanks_.clear();
    // A word longer than a whole line is cut where it stops fitting.
    while (w > width_ - x_ && word.size() > 1) {
      size_t fit = fitting_prefix(word, link_font, width_ - x_);
      if (fit == 0) {
        if (x_ > 0) {
          new_line();
          continue;
        }
        // Not even one character fits an empty line; taking one anyway keeps the loop moving.
        fit = 1;
      }
      std::u16string_view head = word.substr(0, fit);
      place(head, link, measure_(head, link_font));
      new_line();
      word = word.substr(fit);
      w = measure_(word, link_font);
    }
    place(word, link, w);
  }

  size_t fitting_prefix(std::u16string_view word, bool link_font, int room) const {
    size_t lo = 0, hi = word.size();  // the longest prefix of width <= room, by bisection
    while (lo < hi) {
      // Rounded up, since with lo = 0 and hi = 1 a mid of 0 could leave lo unchanged forever.
      size_t mid = (lo + hi + 1) / 2;
      if (measure_(word.substr(0, mid), link_font) <= room) lo = mid;
      else hi = mid - 1;
    }
    return lo;
  }

  void place(std::u16string_view text, int link, int w) {
    if (text.empty()) return;
    if (!pieces_.empty()) {
      LinkPiece& last = pieces_.back();
      // Only text of the same link that touches the last piece joins it.
      if (last.line == line_ && last.link == link && last.x + last.width == x_) {
        last.text += text;
        last.width += w;
        x_ += w;
        return;
      }
    }
    pieces_.push_back({std::u16string(text), x_, w, line_, link});
    x_ += w;
  }

  void new_line() {
    ++line_;
    x_ = 0;
    pending_blanks_.clear();
  }

  int width_;
  const MeasureText& measure_;
  std::vector<LinkPiece> pieces_;
  int line_ = 0;
  int x_ = 0;
  bool line_used_ = false;
  std::u16string pending_blanks_;
  int pending_link_ = -1;
};

}  // namespace

LinkLayout layout_link_text(const LinkMarkup& markup, int width, const MeasureText& measure) {
  Wrapper w(width, measure);
  for (size_t i = 0; i < markup.runs.size(); ++i) {
    const LinkRun& run = markup.runs[i];
    w.add_run(run, run.kind == LinkRun::Kind::Link ? int(i) : -1);
  }
  return w.finish();
}

int link_at(const LinkLayout& layout, int line_height, int x, int y) {
  if (line_height <= 0 || y < 0 || x < 0) return -1;
  int line = y / line_height;
  for (const LinkPiece& p : layout.pieces)
    if (p.link >= 0 && p.line == line && x >= p.x && x < p.x + p.width) return p.link;
  return -1;
}

}  // namespace ce::commctrl
