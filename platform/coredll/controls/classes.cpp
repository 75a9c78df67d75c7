// Registration of the standard control classes and of their state for the window-tree dump.
#include <mutex>

#include "coredll/controls/button.h"
#include "coredll/controls/combo.h"
#include "coredll/controls/controls.h"
#include "coredll/controls/edit.h"
#include "coredll/controls/listbox.h"
#include "coredll/internal/window_manager.h"

namespace ce::controls {
namespace {

void add(const char16_t* name, WNDPROC proc, UINT style, HBRUSH background) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background;
  wc.lpszClassName = reinterpret_cast<LPCWSTR>(name);
  ce::gwes::register_system_class(wc, 0);
}

}  // namespace

void register_control_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Statics and buttons erase to the static colour (white): a subclassed static that leaves its
    // erasing to the default procedure gets a clean background.
    add(u"STATIC", static_window_proc(), 0, GetSysColorBrush(COLOR_STATIC));
    add(u"BUTTON", button_window_proc(), CS_DBLCLKS, GetSysColorBrush(COLOR_STATIC));
    add(u"COMBOBOX", combobox_window_proc(), CS_DBLCLKS, GetSysColorBrush(COLOR_WINDOW));
    add(kComboListClass, combo_list_window_proc(), 0, GetSysColorBrush(COLOR_WINDOW));
    add(u"SCROLLBAR", scrollbar_window_proc(), 0, GetSysColorBrush(COLOR_SCROLLBAR));
    add(u"EDIT", edit_window_proc(), 0, GetSysColorBrush(COLOR_WINDOW));
    add(u"LISTBOX", listbox_window_proc(), CS_DBLCLKS, GetSysColorBrush(COLOR_WINDOW));
    ce::gwes::set_state_describer(L"BUTTON", describe_button);
    ce::gwes::set_state_describer(L"COMBOBOX", describe_combo);
    ce::gwes::set_state_describer(L"EDIT", describe_edit);
    ce::gwes::set_state_describer(L"LISTBOX", describe_listbox);
  });
}

}  // namespace ce::controls
