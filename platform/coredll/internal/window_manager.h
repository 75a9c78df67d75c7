// The window manager's internal interface for the other parts of the runtime (dialogs,
// controls, common controls, the shell library) and for tests.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/state_value.h"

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

// While `target` (a menu bar) is set for `owner`, the soft keys (WM_KEYDOWN and WM_KEYUP of
// VK_F1 and VK_F2) dispatched to the owner or any window inside it go to the target instead; a
// null target gives them back.
void set_soft_key_target(HWND owner, HWND target);
// The menu of `owner`'s menu bar (null: none): TranslateAcceleratorW sends no command that is
// grayed or disabled in it.
void set_window_menu(HWND owner, HMENU menu);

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

// Describes the inner state of a control for the window-tree dump as fields: an object
// (StateValue::object()) whose members are named in lower case with underscores ("checked",
// "selection", "items"), registered by the code that implements the class. Tools write each
// member as a JSON member of the window beside its common ones (pid, hwnd, parent, owner,
// class, id, text, style, visible, enabled, rect, focused, foreground, state, answering), so a
// describer uses none of those names; the text dump shows them as name=value words. Called,
// with no lock held, on the thread that owns the window.
using StateDescriber = std::function<StateValue(HWND)>;
void set_state_describer(LPCWSTR class_name, StateDescriber describer);

}  // namespace ce::gwes
