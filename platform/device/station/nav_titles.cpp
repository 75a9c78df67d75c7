/*
 * Asks the station for the foreground window, then for each owner in turn, until one has a
 * non-empty title.
 */
#include "device/station/nav_titles.h"

#include "device/station/station.h"

namespace ce::device {

std::u16string nav_bar_title(const Station& s) {
  std::optional<TopLevelWindow> fg = s.window(s.foreground());
  if (!fg) return {};
  std::optional<TopLevelWindow> w = fg;
  // The limit ends the walk even if owners form a cycle.
  for (int depth = 0; w && depth < 64; ++depth) {
    std::u16string text = s.nav_title(w->hwnd);
    if (!text.empty()) return text;
    w = w->owner ? s.window(w->owner) : std::nullopt;
  }
  return fg->title;
}

}  // namespace ce::device
