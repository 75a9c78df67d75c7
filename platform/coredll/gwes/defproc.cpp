// DefWindowProcW: the default handling of every message.
#include <algorithm>

#include "coredll/gwes/activation.h"
#include "coredll/gwes/nonclient.h"
#include "coredll/gwes/state.h"
#include "base/utf.h"

namespace ce::gwes {
namespace {

// Reached from WM_NCCREATE and WM_SETTEXT. Text that is null or only a resource number leaves the
// window with an empty title, so the pointer is never read in those cases.
void set_text(HWND h, LPCWSTR text) {
  Lock lock(state().mutex);
  Window* w = find_locked(h);
  if (!w) return;
  w->text = text && !IS_INTRESOURCE(text) ? text_of(text) : std::u16string();
  // WS_CAPTION is made of two style bits, hence the comparison with the whole mask: a window with
  // only a border has one of them and no title to redraw. A hidden window is not marked either.
  if ((w->style & WS_CAPTION) == WS_CAPTION && visible_locked(w)) {
    w->frame_pending = true;
    update_paint_state_locked(*w);
  }
  publish_locked(w);
}

// The result counts characters without the terminator. With a ten-character title and size 5, n is
// min(10, 4) = 4: four characters are copied, buffer[4] gets the zero and 4 is returned. Size 0 is
// turned away first, because size - 1 would wrap round to a huge count.
LRESULT get_text(HWND h, WPARAM size, LPWSTR buffer) {
  if (!buffer || size == 0) return 0;
  Lock lock(state().mutex);
  Window* w = find_locked(h);
  if (!w) {
    buffer[0] = 0;
    return 0;
  }
  size_t n = std::min<size_t>(w->text.size(), size - 1);
  std::copy_n(w->text.data(), n, reinterpret_cast<char16_t*>(buffer));
  buffer[n] = 0;
  return LRESULT(n);
}

// A class background is a brush, or a system colour index + 1.
HBRUSH background_brush(HBRUSH b) {
  uintptr_t v = reinterpret_cast<uintptr_t>(b);
  uintptr_t index = v & ~uintptr_t(SYS_COLOR_INDEX_FLAG);
  // The index counts from 1, so that 0 can still mean no brush. COLOR_WINDOW + 1 is 6 with or
  // without the flag, and becomes system colour 5; a value above C_SYS_COLOR_TYPES is taken as a
  // real brush handle.
  bool colour = (v == index || (v & SYS_COLOR_INDEX_FLAG)) && index >= 1 && index <= C_SYS_COLOR_TYPES;
  if (colour) return GetSysColorBrush(int(index - 1) | SYS_COLOR_INDEX_FLAG);
  return b;
}

// Returns 1 only when it has filled the client area; 0 tells the sender that the background is
// still to be erased. The brush and the size are copied under the lock, and the drawing happens
// after it is released.
LRESULT erase_background(HWND h, HDC dc) {
  HBRUSH brush;
  RECT rc;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(h);
    if (!w) return 0;
    brush = w->cls->background;
    rc = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  }
  if (!brush || !dc) return 0;
  FillRect(dc, &rc, background_brush(brush));
  return 1;
}

// This is where WM_MOVE and WM_SIZE come from, so a window procedure that keeps
// WM_WINDOWPOSCHANGED to itself gets neither from here. The values are copied first because the
// handler of WM_MOVE may change or destroy the window before WM_SIZE is sent.
void position_changed(HWND h, const WINDOWPOS* wp) {
  if (!wp) return;
  RECT client;
  bool maximized;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(h);
    if (!w) return;
    client = w->client;
    maximized = (w->style & WS_MAXIMIZE) != 0;
  }
  if (!(wp->flags & SWP_NOMOVE)) send(h, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  if (!(wp->flags & SWP_NOSIZE))
    send(h, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
         MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

}  // namespace
}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  DefaultProcedureScope scope;
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (cs && cs->lpszName) set_text(hWnd, cs->lpszName);
      // TRUE lets the creation go on; a refusal here ends in discard_failed_window.
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      if (!lParam) return 0;
      DWORD style, ex;
      {
        Lock lock(state().mutex);
        Window* w = find_locked(hWnd);
        if (!w) return 0;
        style = w->style;
        ex = w->ex_style;
      }
      // The rectangle is rewritten in place, from window to client area. The cast holds for both
      // forms of the message, since NCCALCSIZE_PARAMS begins with that same rectangle.
      calc_client(style, ex, *reinterpret_cast<RECT*>(lParam));
      return 0;
    }
    case WM_SETTEXT: set_text(hWnd, reinterpret_cast<LPCWSTR>(lParam)); return TRUE;
    case WM_GETTEXT: return get_text(hWnd, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH: {
      Lock lock(state().mutex);
      Window* w = find_locked(hWnd);
      return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty paint pair validates the update region; without it the window would go on being
      // asked to paint.
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return erase_background(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT: paint_frame(hWnd); return 0;
    case WM_NCHITTEST: return hit_test(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR: return FALSE;
    case WM_MOUSEACTIVATE: {
      HWND parent = nullptr;
      {
        Lock lock(state().mutex);
        Window* w = find_locked(hWnd);
        if (w && w->parent) parent = w->parent->handle;
      }
      // A child lets its parent decide first.
      if (parent) {
        // A parent that also relies on this default asks its own parent in turn, so the question
        // climbs to the top-level window. The first nonzero answer wins, and MA_ACTIVATE stands
        // when nobody gives one.
        if (LRESULT r = send(parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      // The focus goes into a window that has just become active; a WM_ACTIVATE sent by hand
      // to another window changes nothing.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && GetActiveWindow() == hWnd) set_focus(hWnd);
      return 0;
    case WM_WINDOWPOSCHANGED: position_changed(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_SETFONT:
    case WM_GETFONT:
    default: return 0;
  }
}
