/*
 * Stores a navigation bar title with the station under the handle of the window's root, and reads
 * back the title the station currently gives.
 */
#include "coredll/internal/nav_bar.h"

#include "coredll/gwes/state.h"
#include "device/station/nav_titles.h"
#include "device/station/station.h"

namespace ce::gwes {

bool set_nav_bar_text(HWND hwnd, const std::u16string& text) {
  HWND top = nullptr;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hwnd);
    if (!w) return false;  // find_locked set the error
    top = root_locked(w)->handle;
  }
  // Only the handle leaves the locked block, so the station is called without holding the window
  // state's mutex.
  device::station().set_nav_title(reinterpret_cast<uint64_t>(top), text);
  return true;
}

std::u16string nav_bar_title() { return device::nav_bar_title(device::station()); }

}  // namespace ce::gwes
