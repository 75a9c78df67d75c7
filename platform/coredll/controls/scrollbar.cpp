// The SCROLLBAR control: one bar filling the control (SBS_VERT top to bottom, else left to
// right). Its values are the window manager's SB_CTL bar, so SetScrollInfo and the SBM_*
// messages reach the same thing; the stylus and the arrow keys send WM_VSCROLL / WM_HSCROLL to
// the parent with the control's handle.
#include "coredll/controls/controls.h"
#include "coredll/gwes/scroll_bars.h"

namespace ce::controls {
namespace {

void key(HWND hwnd, WPARAM vk) {
  UINT code;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
  }
  HWND parent = GetParent(hwnd);
  if (!parent || !ce::gwes::scroll_model(hwnd, SB_CTL).usable()) return;
  UINT message = ce::gwes::scroll_bar_vertical(hwnd, SB_CTL) ? WM_VSCROLL : WM_HSCROLL;
  SendMessageW(parent, message, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(hwnd));
  SendMessageW(parent, message, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK scrollbar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // A new control's range is empty.
      SetScrollRange(hwnd, SB_CTL, 0, 0, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        ce::gwes::paint_scroll_bar(hdc, rc, ce::gwes::scroll_model(hwnd, SB_CTL),
                                   ce::gwes::scroll_bar_vertical(hwnd, SB_CTL), IsWindowEnabled(hwnd) != FALSE);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the bar covers the whole control
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ClientToScreen(hwnd, &pt);
      ce::gwes::begin_scroll_track(hwnd, SB_CTL, pt);
      return 0;
    }
    case WM_KEYDOWN:
      key(hwnd, wp);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case SBM_SETPOS:
      return SetScrollPos(hwnd, SB_CTL, int(wp), BOOL(lp));
    case SBM_GETPOS:
      return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int before = GetScrollPos(hwnd, SB_CTL);
      if (!SetScrollRange(hwnd, SB_CTL, int(wp), int(lp), msg == SBM_SETRANGEREDRAW)) return 0;
      return before;
    }
    case SBM_GETRANGE: {
      int lo = 0, hi = 0;
      GetScrollRange(hwnd, SB_CTL, &lo, &hi);
      if (auto* p = reinterpret_cast<int*>(wp)) *p = lo;
      if (auto* p = reinterpret_cast<int*>(lp)) *p = hi;
      return 0;
    }
    case SBM_ENABLE_ARROWS:
      return EnableScrollBar(hwnd, SB_CTL, UINT(wp));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lp), BOOL(wp));
    case SBM_GETSCROLLINFO:
      return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lp));
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC scrollbar_window_proc() { return scrollbar_proc; }

}  // namespace ce::controls
