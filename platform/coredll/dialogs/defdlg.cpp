// The dialog class and DefDlgProcW: every message goes to the dialog procedure first; a FALSE
// answer gets the default dialog handling, a TRUE one returns DWL_MSGRESULT, or the procedure's
// own result for the messages whose result is a value (WM_CTLCOLOR* brushes, WM_INITDIALOG).
#include <mutex>

#include "coredll/internal/control_state.h"
#include "coredll/dialogs/dialog.h"
#include "coredll/internal/window_manager.h"

namespace ce::dialogs {

// Carries messages through a dialog: DefDlgProcW asks the dialog procedure first, then
// default_handling, which leaves what it does not know to DefWindowProcW. The steps share a
// DialogState kept per window, which holds the font, the default button's identifier and the
// control that had the focus. It has to exist before messages that use it arrive, so it is made at
// WM_NCCREATE and dropped at WM_NCDESTROY. Focus moved by the dialog keys goes through
// focus_control, where the range 0 to -1 selects all the text.
void focus_control(HWND control) {
  SetFocus(control);
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

namespace {

ce::controls::StateStore<DialogState>& store() {
  static ce::controls::StateStore<DialogState> s;
  return s;
}

bool returns_own_result(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
      return true;
  }
  return false;
}

// IsChild is false for the dialog itself, so a focus on the dialog window is not remembered as a
// control's.
bool is_descendant(HWND dlg, HWND w) { return w && IsChild(dlg, w); }

// The default push button: the one DM_SETDEFID named, else the first that says it is one.
LRESULT default_id(HWND dlg, const DialogState* s) {
  // The identifier goes in the low word and DC_HASDEFID in the high word. A stored identifier wins
  // even if no control carries it.
  if (s && s->default_id) return MAKELRESULT(s->default_id, DC_HASDEFID);
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
      return MAKELRESULT(WORD(GetDlgCtrlID(c)), DC_HASDEFID);
  }
  // Zero lacks DC_HASDEFID, which tells the caller that there is no default button.
  return 0;
}

// Moves the default look in one pass. If button 1 is the default and id is 2, button 1 gets
// BS_PUSHBUTTON and button 2 gets BS_DEFPUSHBUTTON. Controls that answer with neither button code
// keep their style.
void set_default_id(HWND dlg, DialogState& s, WORD id) {
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
    WORD cid = WORD(GetDlgCtrlID(c));
    if ((code & DLGC_DEFPUSHBUTTON) && cid != id) SendMessageW(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if ((code & DLGC_UNDEFPUSHBUTTON) && cid == id) SendMessageW(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  s.default_id = id;
}

void restore_focus(HWND dlg, DialogState* s) {
  // The remembered control may have been destroyed or moved to another parent since, so both are
  // checked before it is used. Otherwise the first tab stop gets the focus.
  HWND target = s && s->saved_focus && IsWindow(s->saved_focus) && is_descendant(dlg, s->saved_focus)
                    ? s->saved_focus
                    : GetNextDlgTabItem(dlg, nullptr, FALSE);
  if (target) SetFocus(target);
}

LRESULT default_handling(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, DialogState* s) {
  switch (msg) {
    case WM_SETFONT:
      // Only the font in use changes. own_font keeps the template's font, so a font set by the
      // program is not deleted with the dialog.
      if (s) s->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(dlg, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_CLOSE: {
      // Closing a dialog is its cancel button.
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      // A disabled cancel button blocks closing, while a dialog without one still gets the
      // command, with a null control handle. It is posted, so it runs after WM_CLOSE has returned.
      if (!cancel || IsWindowEnabled(cancel))
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID:
      return default_id(dlg, s);
    case DM_SETDEFID:
      if (s) set_default_id(dlg, *s, WORD(wp));
      return TRUE;
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lParam means that wParam is the control's handle. Otherwise wParam
      // gives the direction from the current focus: zero for the next control, nonzero for the
      // previous one.
      HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(dlg, GetFocus(), wp != 0);
      if (target) focus_control(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (s && is_descendant(dlg, f)) s->saved_focus = f;
      } else {
        restore_focus(dlg, s);
      }
      return 0;
    case WM_SETFOCUS:
      restore_focus(dlg, s);
      return 0;
    case WM_SHOWWINDOW:
      // Hiding the dialog saves the focus as deactivation does, so that restore_focus can bring it
      // back.
      if (!wp && s) {
        HWND f = GetFocus();
        if (is_descendant(dlg, f)) s->saved_focus = f;
      }
      return DefWindowProcW(dlg, msg, wp, lp);
  }
  return DefWindowProcW(dlg, msg, wp, lp);
}

LRESULT CALLBACK dialog_class_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) { return DefDlgProcW(dlg, msg, wp, lp); }

}  // namespace

std::shared_ptr<DialogState> dialog_state(HWND dialog) { return store().find(dialog); }

void drop_dialog_state(HWND dialog) { store().drop(dialog); }

std::shared_ptr<DialogState> ensure_dialog_state(HWND dialog) {
  auto s = store().find(dialog);
  return s ? s : store().create(dialog);
}

void register_dialog_class() {
  static std::once_flag once;
  // The class must be registered only once, however many dialogs or threads ask for it.
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = dialog_class_proc;
    // These extra bytes hold the DWL_ values, among them the dialog procedure and the message
    // result that DefDlgProcW reads.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = WC_DIALOG;
    ce::gwes::register_system_class(wc, ce::gwes::kDialogClass);
  });
}

}  // namespace ce::dialogs

using namespace ce::dialogs;

extern "C" LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hDlg)) return 0;
  if (Msg == WM_NCCREATE) ensure_dialog_state(hDlg);
  // This shared pointer keeps the state alive for the whole call, even if the procedure destroys
  // the dialog and the store drops its entry.
  auto s = dialog_state(hDlg);
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongW(hDlg, DWL_DLGPROC));
  BOOL handled = FALSE;
  if (proc) {
    // Cleared before each call, so a procedure that answers TRUE without setting a result returns
    // 0 and not a value left from an earlier message.
    SetWindowLongW(hDlg, DWL_MSGRESULT, 0);
    handled = proc(hDlg, Msg, wParam, lParam);
  }
  LRESULT result = 0;
  // The procedure may have destroyed the window. DWL_MSGRESULT can no longer be read then, so its
  // plain answer is returned and no default handling runs.
  if (!IsWindow(hDlg)) {
    result = handled;
  } else if (handled) {
    result = returns_own_result(Msg) ? LRESULT(INT_PTR(handled)) : GetWindowLongW(hDlg, DWL_MSGRESULT);
  } else {
    result = default_handling(hDlg, Msg, wParam, lParam, s.get());
  }
  // The cleanup comes after the procedure and the default handling, which may still use the font
  // or the state during this last message.
  if (Msg == WM_NCDESTROY && s) {
    if (s->own_font) DeleteObject(s->own_font);
    s->own_font = nullptr;
    s->font = nullptr;
    ce::dialogs::drop_dialog_state(hDlg);
  }
  return result;
}
