// Word wrapping of parsed link text into lines of a given width.
//
// Text and link labels break at blanks; a word wider than the whole line is cut where it
// stops fitting (at least one character a line, so the layout always ends). A break run
// starts a new line; blanks at the start of a wrapped line are dropped. Pieces are runs of
// one kind on one line, with the blanks between their words, so a link label that spans two
// words is one piece (and is underlined across its blank).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commctrl/link_markup.h"

namespace ce::commctrl {

struct LinkPiece {
  std::u16string text;
  int x = 0;      // pixels from the left of the area
  int width = 0;  // as measured
  int line = 0;
  int link = -1;  // index of the link run in LinkMarkup::runs, or -1 for plain text
};

struct LinkLayout {
  std::vector<LinkPiece> pieces;
  int lines = 0;  // 0 for an empty text
};

// Width in pixels of `text` as drawn in the text font (link false) or the link font.
using MeasureText = std::function<int(std::u16string_view text, bool link)>;

LinkLayout layout_link_text(const LinkMarkup& markup, int width, const MeasureText& measure);

// The link under a point of the area (pixels from its top left), or -1.
int link_at(const LinkLayout& layout, int line_height, int x, int y);

}  // namespace ce::commctrl
