// The BUTTON control: push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON) and check boxes
// (BS_CHECKBOX, BS_AUTOCHECKBOX). A tap (down and up inside), BM_CLICK, or space / the action
// key on the focused button clicks it: an automatic check box toggles, and the parent gets
// WM_COMMAND with BN_CLICKED.
#include "coredll/controls/button.h"

#include "coredll/internal/control_state.h"
#include "coredll/controls/controls.h"
#include "coredll/controls/drawing.h"

namespace ce::controls {
namespace {

StateStore<ButtonState>& store() {
  static StateStore<ButtonState> s;
  return s;
}

DWORD kind_of(HWND hwnd) { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

void set_pushed(HWND hwnd, ButtonState& s, bool pushed) {
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The click itself: the check toggles first (through BM_SETCHECK, as the control's own
// message), then the parent hears of it.
void click(HWND hwnd, ButtonState& s) {
  DWORD kind = kind_of(hwnd);
  if (kind == BS_AUTOCHECKBOX) SendMessageW(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  notify_parent(hwnd, BN_CLICKED);
}

bool inside(HWND hwnd, LPARAM lp) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  return PtInRect(&rc, pt);
}

bool is_action_key(WPARAM key) { return key == VK_SPACE || key == VK_RETURN; }

LRESULT dialog_code(HWND hwnd, LPARAM lp) {
  DWORD kind = kind_of(hwnd);
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  // A check box takes the action key itself rather than letting it reach the default button.
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  if (m && (m->message == WM_KEYDOWN || m->message == WM_KEYUP) && m->wParam == VK_RETURN)
    return DLGC_BUTTON | DLGC_WANTMESSAGE;
  return DLGC_BUTTON;
}

LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) store().create(hwnd);
  auto sp = store().find(hwnd);
  if (!sp) return DefWindowProcW(hwnd, msg, wp, lp);
  ButtonState& s = *sp;
  switch (msg) {
    case WM_NCDESTROY:
      store().drop(hwnd);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) paint_button(hwnd, hdc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return dialog_code(hwnd, lp);
    case WM_SETFOCUS:
      s.focus = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      s.focus = false;
      if (s.key_down) s.key_down = false;
      set_pushed(hwnd, s, false);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetCapture(hwnd);
      s.tracking = true;
      set_pushed(hwnd, s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s.tracking) set_pushed(hwnd, s, inside(hwnd, lp));
      return 0;
    case WM_LBUTTONUP: {
      if (!s.tracking) return 0;
      bool was_pushed = s.pushed && inside(hwnd, lp);
      s.tracking = false;
      set_pushed(hwnd, s, false);
      ReleaseCapture();
      if (was_pushed) click(hwnd, s);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (s.tracking) {
        s.tracking = false;
        set_pushed(hwnd, s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (is_action_key(wp) && !s.key_down) {
        s.key_down = true;
        set_pushed(hwnd, s, true);
      }
      return 0;
    case WM_KEYUP:
      if (is_action_key(wp) && s.key_down) {
        s.key_down = false;
        set_pushed(hwnd, s, false);
        click(hwnd, s);
      }
      return 0;
    case BM_GETCHECK:
      return s.check;
    case BM_SETCHECK: {
      DWORD kind = kind_of(hwnd);
      if (kind != BS_CHECKBOX && kind != BS_AUTOCHECKBOX) return 0;
      UINT check = wp == BST_CHECKED || wp == BST_INDETERMINATE ? UINT(wp) : BST_UNCHECKED;
      if (check != s.check) {
        s.check = check;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case BM_GETSTATE:
      return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      set_pushed(hwnd, s, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
      SetWindowLongW(hwnd, GWL_STYLE, LONG_PTR((style & ~DWORD(BS_TYPEMASK)) | (DWORD(wp) & BS_TYPEMASK)));
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) click(hwnd, s);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC button_window_proc() { return button_proc; }

StateValue describe_button(HWND hwnd) {
  auto s = store().find(hwnd);
  if (!s) return {};
  StateValue out = StateValue::object();
  switch (kind_of(hwnd)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      out.set("kind", "check box").set("checked", s->check == BST_CHECKED);
      if (s->check == BST_INDETERMINATE) out.set("indeterminate", true);
      break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      out.set("kind", "radio button").set("checked", s->check == BST_CHECKED);
      break;
    case BS_GROUPBOX: out.set("kind", "group box"); break;
    case BS_DEFPUSHBUTTON: out.set("kind", "default"); break;
    default: out.set("kind", "push"); break;
  }
  return out.set("pushed", s->pushed).set("focus", s->focus);
}

}  // namespace ce::controls
