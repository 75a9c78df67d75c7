// How buttons look: flat, white and black. A push button is a framed box (a heavier frame for
// the default one) that turns black while pressed; a check box is a square of 13 px at 96 DPI
// with a check mark, a radio button a circle of the same size with a dot, their text to the
// right; a group box is a one-pixel frame with its text set into the top line. Disabled buttons
// are drawn grey.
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

void circle(HDC hdc, const RECT& r, COLORREF fill_color, COLORREF line) {
  HBRUSH brush = CreateSolidBrush(fill_color);
  HPEN pen = CreatePen(PS_SOLID, 1, line);
  HGDIOBJ ob = SelectObject(hdc, brush);
  HGDIOBJ op = SelectObject(hdc, pen);
  Ellipse(hdc, r.left, r.top, r.right, r.bottom);
  SelectObject(hdc, ob);
  SelectObject(hdc, op);
  DeleteObject(brush);
  DeleteObject(pen);
}

void paint_group(HWND hwnd, HDC hdc, const RECT& rc, bool enabled) {
  HBRUSH brush = parent_colors(hwnd, hdc, WM_CTLCOLORSTATIC);
  std::u16string caption = window_text(hwnd);
  RECT need{0, 0, 0, 0};
  DrawTextW(hdc, reinterpret_cast<LPCWSTR>(caption.c_str()), int(caption.size()), &need, DT_SINGLELINE | DT_CALCRECT);
  int text_h = caption.empty() ? 0 : need.bottom - need.top;
  // The frame's top line runs through the middle of the text.
  RECT box = rc;
  box.top += text_h / 2;
  COLORREF line = enabled ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT);
  frame(hdc, box, std::max(1, screen_dpi() / 96), line);
  if (caption.empty()) return;
  int pad = scaled(2);
  RECT text{rc.left + scaled(6), rc.top, rc.left + scaled(6) + (need.right - need.left) + 2 * pad, rc.top + text_h};
  text.right = std::min(text.right, rc.right);
  if (brush) FillRect(hdc, &text, brush);
  else fill(hdc, text, GetSysColor(COLOR_STATIC));
  text.left += pad;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
  draw_text(hdc, caption, text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

void paint_check(HWND hwnd, HDC hdc, const ButtonState& s, const RECT& rc, bool enabled) {
  HBRUSH brush = parent_colors(hwnd, hdc, WM_CTLCOLORSTATIC);
  if (brush) FillRect(hdc, &rc, brush);
  int size = scaled(13);
  int t = std::max(1, screen_dpi() / 96);
  RECT box{rc.left, rc.top + (rc.bottom - rc.top - size) / 2, rc.left + size, 0};
  box.bottom = box.top + size;
  COLORREF ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  DWORD kind = DWORD(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
    circle(hdc, box, s.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW), ink);
    if (s.check == BST_CHECKED) {
      RECT dot = box;
      InflateRect(&dot, -(size * 3 + 6) / 13, -(size * 3 + 6) / 13);
      circle(hdc, dot, ink, ink);
    }
  } else {
    fill(hdc, box, s.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    frame(hdc, box, t, ink);
  }
  if (s.check == BST_CHECKED && kind != BS_RADIOBUTTON && kind != BS_AUTORADIOBUTTON) check_mark(hdc, box, ink);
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
  RECT need = text;  // measured in place: draw_text takes its rectangle by value
  DrawTextW(hdc, reinterpret_cast<LPCWSTR>(caption.c_str()), int(caption.size()), &need, format | DT_CALCRECT);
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
  if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
      kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON)
    paint_check(hwnd, hdc, s, rc, enabled);
  else if (kind == BS_GROUPBOX)
    paint_group(hwnd, hdc, rc, enabled);
  else
    paint_push(hwnd, hdc, s, rc, enabled);
  SelectObject(hdc, old);
}

}  // namespace ce::controls
