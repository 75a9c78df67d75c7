// How the process's top-level windows follow a change of the screen or of its work area. The
// windows are placed first and told afterwards, so that a window procedure hearing of the change
// already sees where it stands.
#include <vector>

#include "coredll/gdi/surface.h"
#include "coredll/internal/window_manager.h"
#include "coredll/gwes/paint.h"
#include "device/core/device.h"

namespace ce::gwes {
namespace {

struct Placed {
  HWND hwnd;
  RECT rect;
  bool maximised;
};

std::vector<Placed> top_levels() {
  std::vector<Placed> out;
  Lock lock(state().mutex);
  for (Window* t : state().top_levels)
    if (!t->destroying) out.push_back({t->handle, t->rect, (t->style & WS_MAXIMIZE) != 0});
  return out;
}

void place(HWND hwnd, const RECT& r) {
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void tell(const std::vector<Placed>& windows, WPARAM what) {
  for (const Placed& w : windows) SendMessageW(w.hwnd, WM_SETTINGCHANGE, what, 0);
}

}  // namespace

void follow_rotation() {
  const gdi::Surface& surface = gdi::screen_surface();
  SIZE before{surface.width, surface.height};
  device::Screen screen = device::current().screen();
  gdi::resize_screen_surface(screen.width, screen.height);
  RECT now = work_area();
  // The navigation bar and the menu bar keep their heights: the old work area is the new one's
  // margins on the old screen.
  RECT old_screen{0, 0, before.cx, before.cy};
  RECT old_area{now.left, now.top, before.cx - (screen.width - now.right), before.cy - (screen.height - now.bottom)};
  RECT new_screen{0, 0, screen.width, screen.height};
  std::vector<Placed> windows = top_levels();
  for (const Placed& w : windows) {
    if (w.maximised || EqualRect(&w.rect, &old_area)) place(w.hwnd, now);
    else if (EqualRect(&w.rect, &old_screen)) place(w.hwnd, new_screen);
  }
  tell(windows, SETTINGCHANGE_RESET);
  Lock lock(state().mutex);
  for (Window* t : state().top_levels) invalidate_window_locked(t);
}

void follow_work_area() {
  RECT now = work_area();
  std::vector<Placed> windows = top_levels();
  for (const Placed& w : windows)
    if (w.maximised && !EqualRect(&w.rect, &now)) place(w.hwnd, now);
  tell(windows, SPI_SETWORKAREA);
}

}  // namespace ce::gwes
