// The window manager's internal interface for the other parts of the runtime (dialogs,
// controls, common controls, the shell library) and for tests.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ce::gwes {

enum SystemClassFlags : unsigned {
  // Windows of the class have the dialog's three pointer-sized named slots DWL_MSGRESULT (0),
  // DWL_DLGPROC (4) and DWL_USER (8) for Get/SetWindowLongW; cbWndExtra grows to hold them.
  kDialogClass = 1,
};

// Registers a system class: global (found whatever instance a window is created with), not
// owned by any module. Returns the class atom, or 0 with the last error set.
ATOM register_system_class(const WNDCLASSW& wc, unsigned flags);

// Whether hwnd is a window of a class registered with kDialogClass.
bool is_dialog_window(HWND hwnd);

// How the window procedure running now on this thread was reached: through SendMessageW (or a
// message the window manager itself sends), through DispatchMessageW of a posted or generated
// message, and whether the sender was DefWindowProcW (a message sent from inside the default
// procedure). Message-sequence tests use this.
enum class CallOrigin { None, Sent, Posted };
struct CallInfo {
  CallOrigin origin = CallOrigin::None;
  bool from_default_procedure = false;
};
CallInfo current_call();

// The work area: the screen below the navigation bar and above the menu bar, in pixels.
RECT work_area();
// Keeps (or, for a height of 0, gives back) the strip along the bottom of the screen that the
// menu bar `bar` takes from the work area; the device forgets it when the bar's window or
// process goes.
void set_menu_bar_height(HWND bar, int height);

// The display turned (the device's screen already has its new size): the screen surface takes
// that size; maximised top-level windows take the new work area, and windows that filled the
// old screen or the old work area the new one; then every top-level window of the process is
// told (WM_SETTINGCHANGE, SETTINGCHANGE_RESET) and all of them are painted again, since the
// resized surface starts blank.
void follow_rotation();
// The work area changed (a menu bar shown or gone, here or in another process): maximised
// top-level windows take it, and every top-level window is told (WM_SETTINGCHANGE,
// SPI_SETWORKAREA).
void follow_work_area();

// Describes the inner state of a control (a check box's state, a combo box's entries and
// selection) for the window-tree dump; registered by the code that implements the class.
// Called, with no lock held, on the thread that asks for the dump.
using StateDescriber = std::function<std::string(HWND)>;  // UTF-8
void set_state_describer(LPCWSTR class_name, StateDescriber describer);

}  // namespace ce::gwes
