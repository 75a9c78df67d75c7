/*
 * Picks the next foreground window from a topmost-first snapshot by handle lookups alone, so it
 * needs no station or lock. The leaving window's direct owner is tried first, then the list in
 * z-order.
 */
#include "device/station/succession.h"

#include <windows.h>

namespace ce::device {
namespace {

// Handle 0 matches nothing, so "no owner" comes back as null.
const TopLevelWindow* find(const std::vector<TopLevelWindow>& windows, uint64_t hwnd) {
  for (const auto& w : windows)
    if (hwnd && w.hwnd == hwnd) return &w;
  return nullptr;
}

// Compares each owner handle before looking it up, so it still works when the owner itself has
// already left the list.
bool owned_by(const std::vector<TopLevelWindow>& windows, const TopLevelWindow& w, uint64_t owner) {
  const TopLevelWindow* p = &w;
  for (int depth = 0; p && p->owner && depth < 64; ++depth) {
    if (p->owner == owner) return true;
    p = find(windows, p->owner);
  }
  return false;
}

}  // namespace

uint64_t foreground_successor(const std::vector<TopLevelWindow>& windows, uint64_t leaving) {
  auto can_take = [&](const TopLevelWindow* w) {
    return w && w->hwnd != leaving && w->visible && !(w->style & WS_DISABLED) && !(w->ex_style & WS_EX_NOACTIVATE) &&
           !owned_by(windows, *w, leaving);
  };
  // The nearest owner up the chain that can take activation.
  auto through_owner = [&](const TopLevelWindow* w) -> uint64_t {
    for (int depth = 0; w && w->owner && depth < 64; ++depth) {
      w = find(windows, w->owner);
      if (can_take(w)) return w->hwnd;
    }
    return 0;
  };
  if (const TopLevelWindow* gone = find(windows, leaving)) {
    const TopLevelWindow* owner = find(windows, gone->owner);
    if (can_take(owner)) return owner->hwnd;
  }
  for (const auto& w : windows) {
    if (w.hwnd == leaving || !w.visible || owned_by(windows, w, leaving)) continue;
    if (can_take(&w)) return w.hwnd;
    // A bar 2 owned by 3, itself owned by 4, yields 3, or 4 if 3 is disabled.
    if (w.ex_style & WS_EX_NOACTIVATE)
      if (uint64_t owner = through_owner(&w)) return owner;
  }
  return 0;
}

}  // namespace ce::device
