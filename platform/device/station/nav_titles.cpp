#include "device/station/nav_titles.h"

#include <map>
#include <mutex>

#include "device/station/station.h"

namespace ce::device {
namespace {

struct Titles {
  std::mutex mutex;
  std::map<uint64_t, std::u16string> by_window;
};

Titles& titles() {
  static Titles* t = new Titles;  // never destroyed, like the station
  return *t;
}

}  // namespace

void set_nav_bar_text(uint64_t hwnd, const std::u16string& text) {
  Station& s = station();
  if (s.serves_nav_titles()) return s.set_nav_title(hwnd, text);
  std::lock_guard lock(titles().mutex);
  auto& map = titles().by_window;
  for (auto it = map.begin(); it != map.end();) {
    if (!s.window(it->first)) it = map.erase(it);
    else ++it;
  }
  if (text.empty()) map.erase(hwnd);
  else map[hwnd] = text;
}

std::u16string nav_bar_text(uint64_t hwnd) {
  if (Station& s = station(); s.serves_nav_titles()) return s.nav_title(hwnd);
  std::lock_guard lock(titles().mutex);
  auto it = titles().by_window.find(hwnd);
  return it == titles().by_window.end() ? std::u16string() : it->second;
}

std::u16string nav_bar_title() {
  Station& s = station();
  std::optional<TopLevelWindow> fg = s.window(s.foreground());
  if (!fg) return {};
  std::optional<TopLevelWindow> w = fg;
  for (int depth = 0; w && depth < 64; ++depth) {
    std::u16string text = nav_bar_text(w->hwnd);
    if (!text.empty()) return text;
    w = w->owner ? s.window(w->owner) : std::nullopt;
  }
  return fg->title;
}

}  // namespace ce::device
