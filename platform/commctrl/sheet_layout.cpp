#include "commctrl/sheet_layout.h"

#include <algorithm>

namespace ce::commctrl {

int link_area_height(const SheetMetrics& m) {
  if (m.link_lines <= 0) return 0;
  return m.link_lines * std::max(0, m.line_height) + 2 * std::max(0, m.link_margin);
}

SheetLayout layout_sheet(RECT client, const SheetMetrics& m) {
  SheetLayout out;
  int top = client.top;
  int bottom = std::max(client.top, client.bottom);
  int left = client.left;
  int right = std::max(client.left, client.right);
  // The tab strip keeps its height as long as the client has it; the link area comes next,
  // and the page area takes what is left.
  int tabs_top = std::max(top, bottom - std::max(0, m.tab_height));
  out.tabs = RECT{left, tabs_top, right, bottom};
  int link_top = std::max(top, tabs_top - link_area_height(m));
  int margin = std::max(0, m.link_margin);
  if (tabs_top > link_top) {
    out.link = RECT{std::min(right, left + margin), std::min(tabs_top, link_top + margin),
                    std::max(left, right - margin), std::max(link_top, tabs_top - margin)};
    if (out.link.right < out.link.left) out.link.right = out.link.left;
    if (out.link.bottom < out.link.top) out.link.bottom = out.link.top;
  } else {
    out.link = RECT{left, link_top, left, link_top};
  }
  out.page = RECT{left, top, right, link_top};
  return out;
}

}  // namespace ce::commctrl
