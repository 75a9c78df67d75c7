// The standard controls STATIC, BUTTON, COMBOBOX, EDIT, LISTBOX and SCROLLBAR, registered as global system classes.
#pragma once

#include <windows.h>

namespace ce::controls {

// Registers the control classes once per process (later calls do nothing), and their state
// describers for the window-tree dump. Dialog creation calls it; anything that creates a
// control by class name before any dialog exists calls it too.
void register_control_classes();

// Window procedures of the classes (one per file).
WNDPROC static_window_proc();
WNDPROC button_window_proc();
WNDPROC combobox_window_proc();
WNDPROC combo_list_window_proc();
WNDPROC scrollbar_window_proc();
WNDPROC edit_window_proc();
WNDPROC listbox_window_proc();

// Class name of the drop-down list window of a combo box.
inline constexpr char16_t kComboListClass[] = u"ComboLBox";

}  // namespace ce::controls
