// GetSystemMetrics and the work area.
#include <windows.h>

#include "coredll/internal/window_manager.h"
#include "coredll/gwes/metrics.h"
#include "device/core/device.h"
#include "device/station/station.h"

namespace ce::gwes {

// Adding 48, half of 96, before the integer division rounds a positive length to the nearest
// pixel: at 144 DPI, 13 gives (1872 + 48) / 96 = 20, where plain division would give 19.
int scale_to_dpi(int pixels96) {
  int dpi = device::current().screen().dpi;
  return (pixels96 * dpi + 48) / 96;
}

// The full-screen metrics below and a maximising ShowWindow both measure by this rectangle.
RECT work_area() {
  device::StationRect r = device::station().work_area();
  return RECT{r.left, r.top, r.right, r.bottom};
}

void set_menu_bar_height(HWND bar, int height) {
  device::station().set_menu_bar(reinterpret_cast<uintptr_t>(bar), height);
}

}  // namespace ce::gwes

extern "C" int WINAPI GetSystemMetrics(int nIndex) {
  using ce::gwes::scale_to_dpi;
  switch (nIndex) {
    case SM_CXSCREEN: return ce::device::current().screen().width;
    case SM_CYSCREEN: return ce::device::current().screen().height;
    case SM_CXFULLSCREEN: {
      // The work area need not start at the screen's corner, so the width is a difference: a span
      // from 20 to 320 gives 300.
      RECT r = ce::gwes::work_area();
      return r.right - r.left;
    }
    case SM_CYFULLSCREEN: {
      RECT r = ce::gwes::work_area();
      return r.bottom - r.top;
    }
    // Scroll bars, captions, menus and icons grow with the DPI; frame lines stay one pixel.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return scale_to_dpi(13);
    case SM_CYCAPTION:
    case SM_CYMENU: return scale_to_dpi(26);
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    // paint_frame draws this many rings for a dialog frame and frame_insets reserves the same
    // number, so the two stay in step.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    // frame_insets writes its own 2 for WS_EX_CLIENTEDGE, so a change here has to be made there
    // too.
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return scale_to_dpi(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return scale_to_dpi(16);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return scale_to_dpi(4);
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return scale_to_dpi(75);
    case SM_DEBUG: return 0;
    // An index without a case gives 0 and leaves the last error alone.
    default: return 0;
  }
}
