// SHRecognizeGesture: tap and hold. While the stylus stays down where it went down, a ring of
// dots grows around it, one dot a step; when the ring is whole the gesture is recognised. The
// stylus moving away or lifting first cancels, and that message then goes to the program as it
// would have without the wait.
#include <windows.h>
#include <aygshell.h>

#include <cmath>
#include <cstdlib>

#include "aygshell/shell_common.h"

namespace {

constexpr int kDots = 8;
constexpr UINT kHoldMs = 480;
constexpr UINT kLongHoldMs = 960;

int dpi_scaled(int pixels96) {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return (pixels96 * (dpi > 0 ? dpi : 96) + 48) / 96;
}

// The circle of dots around the stylus point in the window's client area.
struct Ring {
  HWND window;
  POINT centre;
  int radius = dpi_scaled(12);
  int dot = std::max(2, dpi_scaled(4));

  RECT bounds() const {
    int r = radius + dot;
    return RECT{centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1};
  }
  // Dot `n` of the ring, clockwise from the top.
  void draw(int n) const {
    HDC dc = GetDC(window);
    if (!dc) return;
    double angle = 2 * 3.14159265358979 * n / kDots;
    int x = centre.x + int(std::lround(radius * std::sin(angle)));
    int y = centre.y - int(std::lround(radius * std::cos(angle)));
    COLORREF color = n % 2 ? GetSysColor(COLOR_HIGHLIGHT) : RGB(0xE0, 0x30, 0x30);
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old_brush = SelectObject(dc, brush), old_pen = SelectObject(dc, pen);
    Ellipse(dc, x - dot / 2, y - dot / 2, x - dot / 2 + dot, y - dot / 2 + dot);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
    ReleaseDC(window, dc);
  }
  void erase() const {
    RECT r = bounds();
    InvalidateRect(window, &r, TRUE);
    UpdateWindow(window);
  }
};

bool is_stylus(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_LBUTTONDOWN;
}

// Whether the stylus message leaves the hold: a lift, a new press, or a move further than a
// few pixels from where it went down.
bool breaks_hold(const MSG& msg, HWND window, POINT down, int slack) {
  if (msg.message != WM_MOUSEMOVE) return true;
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  MapWindowPoints(msg.hwnd, window, &p, 1);
  return std::abs(p.x - down.x) > slack || std::abs(p.y - down.y) > slack;
}

}  // namespace

extern "C" DWORD WINAPI SHRecognizeGesture(SHRGINFO* shrg) {
  if (!shrg || shrg->cbSize < sizeof(SHRGINFO)) {
    ce::aygshell::refuse(ERROR_INVALID_PARAMETER, "SHRecognizeGesture: no SHRGINFO, or its cbSize is too small");
    return 0;
  }
  if (!IsWindow(shrg->hwndClient)) {
    ce::aygshell::refuse(ERROR_INVALID_WINDOW_HANDLE, "SHRecognizeGesture: hwndClient is not a window");
    return 0;
  }
  const HWND window = shrg->hwndClient;
  const UINT hold = (shrg->dwFlags & SHRG_LONGDELAY) ? kLongHoldMs : kHoldMs;
  Ring ring{window, shrg->ptDown};
  const bool animate = !(shrg->dwFlags & SHRG_NOANIMATION);
  UINT_PTR timer = SetTimer(nullptr, 0, hold / kDots, nullptr);
  int shown = 0;
  bool recognised = false, quit = false;
  MSG msg{};
  MSG pending{};  // the stylus message that ended the hold, delivered after the ring is gone
  bool has_pending = false;
  while (!recognised) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) {
      if (animate) ring.draw(shown);
      recognised = ++shown == kDots;
      continue;
    }
    if (is_stylus(msg.message) && breaks_hold(msg, window, shrg->ptDown, dpi_scaled(5))) {
      pending = msg;
      has_pending = true;
      break;
    }
    if (is_stylus(msg.message)) continue;  // a small move: still holding
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  if (animate && shown) ring.erase();
  if (quit) PostQuitMessage(int(msg.wParam));
  if (has_pending) DispatchMessageW(&pending);
  if (!recognised) return 0;
  if (shrg->dwFlags & SHRG_NOTIFYPARENT) {
    HWND parent = GetParent(window);
    NMRGINFO info{};
    info.hdr.hwndFrom = window;
    info.hdr.idFrom = UINT_PTR(GetDlgCtrlID(window));
    info.hdr.code = GN_CONTEXTMENU;
    info.ptAction = shrg->ptDown;
    ClientToScreen(window, &info.ptAction);
    SendMessageW(parent ? parent : window, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  }
  return GN_CONTEXTMENU;
}
