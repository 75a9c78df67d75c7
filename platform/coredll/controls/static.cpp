// The STATIC control: a line or block of text in the parent's colours, left, centred or right
// aligned, wrapped at words unless SS_LEFTNOWORDWRAP; SS_NOTIFY reports taps as STN_CLICKED.
#include "coredll/controls/controls.h"

#include "coredll/internal/control_state.h"
#include "coredll/controls/drawing.h"

namespace ce::controls {
namespace {

// A window procedure that keeps one small record per window, made on WM_NCCREATE and dropped on
// WM_NCDESTROY; messages in between look it up first and fall to the default procedure when there
// is none. The text stays with the window and is read afresh at each paint, so the record holds
// just the font.
struct StaticState {
  HFONT font = nullptr;
};

StateStore<StaticState>& store() {
  static StateStore<StaticState> s;
  return s;
}

UINT text_format(DWORD style) {
  UINT format = DT_EXPANDTABS;
  // The low five bits hold one type value, not separate flags, so they are compared as a whole.
  // SS_NOPREFIX lies outside them and is tested by itself below.
  switch (style & 0x1F) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

void paint(HWND hwnd, const StaticState& s) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  RECT rc{};
  GetClientRect(hwnd, &rc);
  HBRUSH brush = parent_colors(hwnd, hdc, WM_CTLCOLORSTATIC);
  if (brush) FillRect(hdc, &rc, brush);
  std::u16string text = window_text(hwnd);
  if (!text.empty()) {
    // Set after parent_colors has had the DC, so the grey wins over a text colour chosen there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
    draw_text(hdc, text, rc, text_format(DWORD(GetWindowLongW(hwnd, GWL_STYLE))));
    SelectObject(hdc, old);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK static_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) store().create(hwnd);
  auto s = store().find(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCDESTROY:
      store().drop(hwnd);
      // Leaves the switch rather than returning, so the default procedure still gets the message.
      break;
    case WM_PAINT:
      paint(hwnd, *s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      // The default procedure stores the new text first, and the repaint then reads it.
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) notify_parent(hwnd, STN_CLICKED);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC static_window_proc() { return static_proc; }

}  // namespace ce::controls
