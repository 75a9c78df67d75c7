/*
 * Gives the controls their font, DPI, background brush and text measurements, and carries their
 * questions and notifications to the parent. Contexts obtained here are released again, and a font
 * selected for measuring is swapped back afterwards. Parent messages are sent, not posted, so the
 * handler has run by the time the call returns and may have changed or destroyed the control.
 */
#include "coredll/controls/drawing.h"

#include <vector>

namespace ce::controls {

int screen_dpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// Adding 48, half of 96, rounds to the nearest pixel: 1 at 144 DPI gives 192 / 96 = 2.
int scaled(int pixels96) { return (pixels96 * screen_dpi() + 48) / 96; }

HFONT font_or_system(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HBRUSH parent_colors(HWND hwnd, HDC hdc, UINT message) {
  HWND parent = GetParent(hwnd);
  WPARAM wp = reinterpret_cast<WPARAM>(hdc);
  LPARAM lp = reinterpret_cast<LPARAM>(hwnd);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, message, wp, lp)) : nullptr;
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcW(parent ? parent : hwnd, message, wp, lp));
  if (brush && GetObjectType(brush) != OBJ_BRUSH) return nullptr;
  return brush;
}

void notify_parent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  WORD id = WORD(GetDlgCtrlID(hwnd));
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
}

std::u16string window_text(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  if (n <= 0) return {};
  std::vector<WCHAR> buf(size_t(n) + 1);
  // The size passed counts the terminator, while the returned length does not.
  int got = GetWindowTextW(hwnd, buf.data(), n + 1);
  return std::u16string(reinterpret_cast<const char16_t*>(buf.data()), size_t(got > 0 ? got : 0));
}

int draw_text(HDC hdc, const std::u16string& text, RECT rect, UINT format) {
  return DrawTextW(hdc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &rect, format);
}

int text_height(HDC hdc, HFONT font) {
  HGDIOBJ old = SelectObject(hdc, font_or_system(font));
  TEXTMETRICW tm{};
  GetTextMetricsW(hdc, &tm);
  SelectObject(hdc, old);
  return tm.tmHeight;
}

}  // namespace ce::controls
