// IsDialogMessageW: the keys of a dialog. TAB and shift-TAB move through the tab order, the
// arrows through a group, ENTER presses the default button (or IDOK), ESC cancels, unless the
// control with the focus asks for the key through WM_GETDLGCODE. Every other message for the
// dialog or its controls is dispatched as usual.
//
// A child dialog that is a control parent inside control parents (a sheet's page) moves
// through the tab order and groups of the outermost of them, so the keys reach the sheet's own
// controls too, and take the navigation keys of those controls; ENTER and ESC stay with the
// dialog given.
#include <windows.h>

#include "coredll/dialogs/dialog.h"
#include "coredll/gwes/state.h"

namespace {

bool shift_down() {
  ce::gwes::Lock lock(ce::gwes::state().mutex);
  return ce::gwes::state().shift_down;
}

LRESULT dialog_code(HWND ctl, MSG* msg) {
  return ctl ? SendMessageW(ctl, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
}

void dispatch(MSG* msg) {
  TranslateMessage(msg);
  DispatchMessageW(msg);
}

void press(HWND dlg, WORD id, HWND ctl) {
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
}

// ENTER: the focused push button, else the default button, else IDOK.
void enter(HWND dlg, HWND focus, LRESULT focus_code) {
  if (focus && (focus_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    if (IsWindowEnabled(focus)) press(dlg, WORD(GetDlgCtrlID(focus)), focus);
    return;
  }
  LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
  WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : WORD(IDOK);
  HWND button = GetDlgItem(dlg, id);
  if (button && !IsWindowEnabled(button)) return;
  press(dlg, id, button);
}

// An arrow: the next control of the group that is not a static text.
void arrow(HWND dlg, HWND focus, bool previous) {
  HWND start = focus;
  HWND c = focus;
  do {
    c = GetNextDlgGroupItem(dlg, c, previous);
    if (!c || c == start) return;
  } while (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
  SetFocus(c);
  // Reaching an automatic radio button chooses it.
  if ((SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
      (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
    SendMessageW(c, BM_CLICK, 0, 0);
}

// The window whose controls the keys move through: the dialog, or the outermost control parent
// that it is nested in through control parents.
HWND navigation_root(HWND dlg) {
  HWND root = dlg;
  while ((GetWindowLongW(root, GWL_STYLE) & WS_CHILD) && (GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
    HWND parent = GetParent(root);
    if (!parent || !(GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) break;
    root = parent;
  }
  return root;
}

bool within(HWND outer, HWND w) { return w && (w == outer || IsChild(outer, w)); }

bool navigation_key(UINT message, WPARAM key) {
  return message == WM_KEYDOWN &&
         (key == VK_TAB || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN);
}

}  // namespace

extern "C" BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !IsWindow(hDlg)) return FALSE;
  HWND target = lpMsg->hwnd;
  UINT m = lpMsg->message;
  WPARAM key = lpMsg->wParam;
  // Outside the dialog, only the navigation keys of the windows around it are taken.
  if (!within(hDlg, target) && !(navigation_key(m, key) && within(navigation_root(hDlg), target))) return FALSE;

  if (m != WM_KEYDOWN && m != WM_CHAR) {
    dispatch(lpMsg);
    return TRUE;
  }
  // Only keys need the control parent around the dialog: timers and paints go straight on.
  HWND root = navigation_root(hDlg);
  HWND focus = GetFocus();
  if (!within(root, focus)) focus = nullptr;
  LRESULT code = dialog_code(focus ? focus : target, lpMsg);
  if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) {
    dispatch(lpMsg);
    return TRUE;
  }
  if (m == WM_CHAR) {
    // The characters of the dialog keys are eaten unless the control wants characters.
    bool dialog_char = key == '\t' || key == '\r' || key == 0x1B;
    if (!dialog_char || (code & DLGC_WANTCHARS)) DispatchMessageW(lpMsg);
    return TRUE;
  }
  switch (key) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) break;
      if (HWND next = GetNextDlgTabItem(root, focus == root ? nullptr : focus, shift_down())) ce::dialogs::focus_control(next);
      return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) break;
      if (focus) arrow(root, focus, key == VK_LEFT || key == VK_UP);
      return TRUE;
    case VK_RETURN:
      enter(hDlg, within(hDlg, focus) ? focus : nullptr, code);
      return TRUE;
    case VK_ESCAPE:
      press(hDlg, IDCANCEL, GetDlgItem(hDlg, IDCANCEL));
      return TRUE;
  }
  dispatch(lpMsg);
  return TRUE;
}
