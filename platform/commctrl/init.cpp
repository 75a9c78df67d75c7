// Registration of the library's window classes: when the library loads (so programs that never
// call InitCommonControlsEx still find them) and on InitCommonControls(Ex).
#include <commctrl.h>

#include <mutex>

#include "commctrl/classes.h"
#include "commctrl/sheet_protocol.h"
#include "coredll/internal/window_manager.h"

namespace ce::commctrl {
namespace {

// Fields not set here stay zero from the braces, so no class gets style bits, an icon or a cursor
// from this code.
void add(const char16_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background;
  wc.lpszClassName = reinterpret_cast<LPCWSTR>(name);
  ce::gwes::register_system_class(wc, 0);
}

// Runs when the library is loaded.
[[maybe_unused]] const bool registered_at_load = (register_classes(), true);

}  // namespace

// The load-time initializer, both InitCommonControls calls and PropertySheetW come through here;
// the once flag lets the first one register everything and makes the later ones do nothing.
void register_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    add(u"msctls_progress32", progress_window_proc(), nullptr);
    add(u"msctls_trackbar32", trackbar_window_proc(), nullptr);
    add(u"SysTabControl32", tab_window_proc(), nullptr);
    // The sheet alone gets a background brush. The progress bar, for one, needs none because its
    // painting covers the whole window.
    add(kSheetClass, sheet_window_proc(), GetSysColorBrush(COLOR_WINDOW));
    add(u"SysTreeView32", tree_window_proc(), nullptr);
    add(u"ToolbarWindow32", bar_window_proc(), nullptr);
    // Each describer goes under the class name its window procedure was registered with above.
    ce::gwes::set_state_describer(WC_TABCONTROLW, describe_tabs);
    ce::gwes::set_state_describer(TRACKBAR_CLASSW, describe_trackbar);
    ce::gwes::set_state_describer(WC_TREEVIEWW, describe_tree);
    ce::gwes::set_state_describer(TOOLBARCLASSNAMEW, describe_bar);
    ce::gwes::set_state_describer(reinterpret_cast<LPCWSTR>(kSheetClass), describe_sheet);
    ce::gwes::set_state_describer(PROGRESS_CLASSW, describe_progress);
  });
}

}  // namespace ce::commctrl

extern "C" void WINAPI InitCommonControls(void) { ce::commctrl::register_classes(); }

extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  // The size must match exactly. The dwICC bits are not consulted: an accepted call registers all
  // the classes, whichever it asked for.
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ce::commctrl::register_classes();
  return TRUE;
}
