// Registration of the HTML control's class, by InitHTMLControl.
#include <htmlctrl.h>

#include <mutex>

#include "coredll/internal/window_manager.h"
#include "htmlview/html_window.h"

extern "C" BOOL WINAPI InitHTMLControl(HINSTANCE) {
  static std::once_flag once;
  static bool registered = false;
  // Later calls return the result stored by the first, so a registration that returned 0 is not
  // tried again. Concurrent callers wait until the first one has finished.
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ce::htmlview::html_window_proc();
    wc.lpszClassName = DISPLAYCLASS;
    registered = ce::gwes::register_system_class(wc, 0) != 0;
    if (registered) ce::gwes::set_state_describer(DISPLAYCLASS, ce::htmlview::describe_html);
  });
  return registered;
}
