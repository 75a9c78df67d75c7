/*
 * Turns a text height, a DPI and rectangles into the pixel sizes and rectangles of a combo box.
 * The metrics come first, because the parts of the box and the placement of the list are worked
 * out from them. Nothing is kept between calls, so painting and hit testing agree as long as they
 * pass the same numbers.
 */
#include "coredll/controls/combo_layout.h"

#include "coredll/controls/list_rows.h"

#include <algorithm>

namespace ce::controls {

namespace {
constexpr int kBorder = 1;  // the list's frame, on each side
}

ComboMetrics combo_metrics(int text_height, int dpi) {
  int pad = std::max(1, dpi / 96);
  ComboMetrics m;
  m.item_height = list_row_height(text_height, dpi);
  m.box_height = m.item_height + 2 * pad + 2 * kBorder;
  m.button_width = 13 * dpi / 96;
  return m;
}

BoxParts box_parts(const RECT& client, const ComboMetrics& m, int dpi) {
  int pad = std::max(1, dpi / 96);
  BoxParts p;
  p.button = RECT{client.right - kBorder - m.button_width, client.top + kBorder, client.right - kBorder,
                  client.bottom - kBorder};
  p.divider = RECT{p.button.left - 1, p.button.top, p.button.left, p.button.bottom};
  p.field = RECT{client.left + kBorder + pad, client.top + kBorder + pad, p.divider.left - pad,
                 client.bottom - kBorder - pad};
  return p;
}

DropPlacement place_drop_list(const RECT& box, int list_height, int item_height, int count, const RECT& bounds) {
  DropPlacement p;
  item_height = std::max(1, item_height);
  // A list_height of 82 with rows of 16 gives (82 - 2) / 16 = 5 rows; three entries lower that to
  // 3, and an empty list still gets one.
  int wanted_rows = std::clamp((list_height - 2 * kBorder) / item_height, 1, std::max(1, count));
  int below = int(bounds.bottom - box.bottom);
  int above = int(box.top - bounds.top);
  auto fits = [&](int room) { return std::max(0, (room - 2 * kBorder) / item_height); };
  int rows = wanted_rows;
  if (fits(below) >= wanted_rows) {
    p.above = false;
  } else if (fits(above) >= wanted_rows || fits(above) > fits(below)) {
    // Also taken when neither side holds every wanted row: with 5 wanted, 2 fitting below and 3
    // above, the list opens above with 3.
    p.above = true;
    rows = std::max(1, std::min(wanted_rows, fits(above)));
  } else {
    rows = std::max(1, std::min(wanted_rows, fits(below)));
  }
  int height = rows * item_height + 2 * kBorder;
  p.rect.left = box.left;
  p.rect.right = box.right;
  if (p.above) {
    p.rect.bottom = box.top;
    p.rect.top = box.top - height;
  } else {
    p.rect.top = box.bottom;
    p.rect.bottom = box.bottom + height;
  }
  p.rows = rows;
  p.scrolls = count > rows;
  return p;
}

}  // namespace ce::controls
