// How buttons look: flat, white and black. A push button is a framed box (a heavier frame for
// the default one) that turns black while pressed; a check box is a square of 13 px at 96 DPI
// with a check mark, its text to the right. Disabled buttons are drawn grey.
#include <algorithm>

#include "coredll/controls/button.h"
#include "coredll/controls/drawing.h"

namespace ce::controls {
namespace {

void frame(HDC hdc, RECT r, int thickness, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  for (int i = 0; i < thickness && r.right - r.left > 0 && r.bottom - r.top > 0; ++i) {
    FrameRect(hdc, &r, b);
    InflateRect(&r, -1, -1);
  }
  DeleteObject(b);
}

void fill(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

void check_mark(HDC hdc, const RECT& box, COLORREF color) {
  int size = box.right - box.left;
  auto at = [&](int x, int y) { return POINT{box.left + (x * size + 6) / 13, box.top + (y * size + 6) / 13}; };
  HPEN pen = CreatePen(PS_SOLID, std::max(2, size / 6), color);
  HGDIOBJ old = SelectObject(hdc, pen);
  POINT pts[3] = {at(3, 6), at(5, 9), at(10, 3)};
  Polyline(hdc, pts, 3);
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void paint_push(HWND hwnd, HDC hdc, const ButtonState& s, const RECT& rc, bool enabled) {
  HBRUSH brush = parent_colors(hwnd, hdc, WM_CTLCOLORBTN);
  int t = std::max(1, screen_dpi() / 96);
  bool is_default = (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if (brush) FillRect(hdc, &rc, brush);
  RECT inner = rc;
  COLORREF ink = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  if (s.pushed) {
    fill(hdc, rc, GetSysColor(COLOR_WINDOWTEXT));
    ink = GetSysColor(COLOR_WINDOW);
  }
  frame(hdc, rc, is_default ? 2 * t : t, enabled ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT));
  InflateRect(&inner, -2 * t, -2 * t);
  SetTextColor(hdc, ink);
  SetBkMode(hdc, TRANSPARENT);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (GetWindowLongW(hwnd, GWL_STYLE) & BS_MULTILINE) format = DT_CENTER | DT_WORDBREAK;
  draw_text(hdc, window_text(hwnd), inner, format);
  if (s.focus) {
    RECT f = rc;
    InflateRect(&f, -3 * t, -3 * t);
    DrawFocusRect(hdc, &f);
  }
}

void paint_check(HWND hwnd, HDC hdc, const ButtonState& s, const RECT& rc, bool enabled) {
  HBRUSH brush = parent_colors(hwnd, hdc, WM_CTLCOLORSTATIC);
  if (brush) FillRect(hdc, &rc, brush);
  int size = scaled(13);
  int t = std::max(1, screen_dpi() / 96);
  RECT box{rc.left, rc.top + (rc.bottom - rc.top - size) / 2, rc.left + size, 0};
  box.bottom = box.top + size;
  COLORREF ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  fill(hdc, box, s.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
  frame(hdc, box, t, ink);
  if (s.check == BST_CHECKED) check_mark(hdc, box, ink);
  if (s.check == BST_INDETERMINATE) {
    RECT mid = box;
    InflateRect(&mid, -3 * t, -3 * t);
    fill(hdc, mid, GetSysColor(COLOR_GRAYTEXT));
  }

  RECT text = rc;
  text.left = box.right + scaled(4);
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  std::u16string caption = window_text(hwnd);
  bool multiline = GetWindowLongW(hwnd, GWL_STYLE) & BS_MULTILINE;
  UINT format = DT_LEFT | (multiline ? DT_WORDBREAK : DT_SINGLELINE);
  RECT need = text;
  draw_text(hdc, caption, need, format | DT_CALCRECT);
  int h = need.bottom - need.top;
  // The text is centred vertically beside the box.
  text.top = std::max(rc.top, rc.top + (rc.bottom - rc.top - h) / 2);
  text.bottom = std::min(rc.bottom, text.top + h);
  draw_text(hdc, caption, text, format);
  if (s.focus && !caption.empty()) {
    // A pixel clear of the text on every side, as far as the control reaches.
    RECT f{text.left - 1, std::max(rc.top, text.top - 1), std::min(rc.right, text.left + (need.right - need.left) + 1),
           std::min(rc.bottom, text.bottom + 1)};
    DrawFocusRect(hdc, &f);
  }
}

}  // namespace

void paint_button(HWND hwnd, HDC hdc, const ButtonState& s) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  bool enabled = IsWindowEnabled(hwnd);
  HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
  DWORD kind = DWORD(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE)
    paint_check(hwnd, hdc, s, rc, enabled);
  else
    paint_push(hwnd, hdc, s, rc, enabled);
  SelectObject(hdc, old);
}

}  // namespace ce::controls
