// IsDialogMessageW: the keys of a dialog. TAB and shift-TAB move through the tab order, the
// arrows through a group, ENTER presses the default button (or IDOK), ESC cancels, unless the
// control with the focus asks for the key through WM_GETDLGCODE. Every other message for the
// dialog or its controls is dispatched as usual.
#include <windows.h>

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
}

}  // namespace

extern "C" BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !IsWindow(hDlg)) return FALSE;
  HWND target = lpMsg->hwnd;
  if (target != hDlg && !IsChild(hDlg, target)) return FALSE;

  UINT m = lpMsg->message;
  if (m != WM_KEYDOWN && m != WM_CHAR) {
    dispatch(lpMsg);
    return TRUE;
  }
  HWND focus = GetFocus();
  if (focus != hDlg && !IsChild(hDlg, focus)) focus = nullptr;
  LRESULT code = dialog_code(focus ? focus : target, lpMsg);
  if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) {
    dispatch(lpMsg);
    return TRUE;
  }
  WPARAM key = lpMsg->wParam;
  if (m == WM_CHAR) {
    // The characters of the dialog keys are eaten unless the control wants characters.
    bool dialog_char = key == '\t' || key == '\r' || key == 0x1B;
    if (!dialog_char || (code & DLGC_WANTCHARS)) DispatchMessageW(lpMsg);
    return TRUE;
  }
  switch (key) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) break;
      if (HWND next = GetNextDlgTabItem(hDlg, focus, shift_down())) SetFocus(next);
      return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) break;
      if (focus) arrow(hDlg, focus, key == VK_LEFT || key == VK_UP);
      return TRUE;
    case VK_RETURN:
      enter(hDlg, focus, code);
      return TRUE;
    case VK_ESCAPE:
      press(hDlg, IDCANCEL, GetDlgItem(hDlg, IDCANCEL));
      return TRUE;
  }
  dispatch(lpMsg);
  return TRUE;
}
