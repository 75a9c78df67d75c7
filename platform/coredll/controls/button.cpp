// The BUTTON control: push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), check boxes (BS_CHECKBOX,
// BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE), radio buttons (BS_RADIOBUTTON,
// BS_AUTORADIOBUTTON) and group boxes (BS_GROUPBOX). A tap (down and up inside), BM_CLICK, or
// space / the action key on the focused button clicks it: an automatic check box toggles (a
// three-state one goes on to indeterminate), an automatic radio button checks itself and
// unchecks the other radio buttons of its group (it and its siblings from the WS_GROUP one
// before it to the next WS_GROUP), and the parent gets WM_COMMAND with BN_CLICKED. A group box
// only shows its frame and text: it takes neither taps nor the focus.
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
bool is_radio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool is_check(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// The other radio buttons of hwnd's group lose their check.
void uncheck_group(HWND hwnd) {
  HWND first = hwnd;
  while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != first && (GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
    if (c != hwnd && is_radio(kind_of(c))) SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void click(HWND hwnd, ButtonState& s) {
  DWORD kind = kind_of(hwnd);
  if (kind == BS_AUTOCHECKBOX) SendMessageW(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  if (kind == BS_AUTO3STATE) SendMessageW(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0);
  if (kind == BS_AUTORADIOBUTTON) {
    SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    uncheck_group(hwnd);
  }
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
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  LRESULT code = is_radio(kind) ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
  // A check box takes the action key itself rather than letting it reach the default button.
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  if (m && (m->message == WM_KEYDOWN || m->message == WM_KEYUP) && m->wParam == VK_RETURN)
    return code | DLGC_WANTMESSAGE;
  return code;
}

LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    store().create(hwnd);
    // A group box lies over the controls it frames: they show through it and take the taps.
    if (kind_of(hwnd) == BS_GROUPBOX)
      SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  }
  auto sp = store().find(hwnd);
  if (!sp) return DefWindowProcW(hwnd, msg, wp, lp);
  ButtonState& s = *sp;
  if (kind_of(hwnd) == BS_GROUPBOX) {
    // A frame around other controls: the stylus and the keys pass it by.
    switch (msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case BM_CLICK:
        return 0;
    }
  }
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
      if (!is_check(kind) && !is_radio(kind)) return 0;
      UINT check = wp == BST_CHECKED || (wp == BST_INDETERMINATE && is_check(kind)) ? UINT(wp) : BST_UNCHECKED;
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
