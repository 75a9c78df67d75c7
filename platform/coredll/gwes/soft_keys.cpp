// A window's menu bar: while it is shown, the soft keys pressed in that window (or any window
// inside it) go to the bar, which opens its menus or sends their commands; and the bar's menu is
// the window's, whose grayed items its accelerators leave alone.
#include "coredll/gwes/state.h"
#include "coredll/internal/window_manager.h"

namespace ce::gwes {

void set_soft_key_target(HWND owner, HWND target) {
  State& s = state();
  Lock lock(s.mutex);
  if (target)
    s.soft_key_targets[owner] = target;
  else
    s.soft_key_targets.erase(owner);
}

void set_window_menu(HWND owner, HMENU menu) {
  State& s = state();
  Lock lock(s.mutex);
  if (menu)
    s.window_menus[owner] = menu;
  else
    s.window_menus.erase(owner);
}

HMENU window_menu(HWND hwnd) {
  State& s = state();
  Lock lock(s.mutex);
  for (Window* w = find_locked(hwnd); w; w = w->parent) {
    auto it = s.window_menus.find(w->handle);
    if (it != s.window_menus.end()) return it->second;
  }
  return nullptr;
}

HWND soft_key_target_locked(Window* w) {
  State& s = state();
  if (s.soft_key_targets.empty()) return nullptr;
  for (; w; w = w->parent) {
    auto it = s.soft_key_targets.find(w->handle);
    if (it != s.soft_key_targets.end()) return find_locked(it->second) ? it->second : nullptr;
  }
  return nullptr;
}

}  // namespace ce::gwes
