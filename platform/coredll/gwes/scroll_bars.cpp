// The scroll bar API: SetScrollInfo and its older forms, ShowScrollBar, EnableScrollBar. A
// window's bars (SB_HORZ, SB_VERT) show and hide with its WS_HSCROLL / WS_VSCROLL style, which
// changes its frame; a SCROLLBAR control's bar (SB_CTL) is its client area.
#include "coredll/gwes/scroll_bars.h"

#include "coredll/gwes/metrics.h"
#include "coredll/gwes/state.h"

namespace ce::gwes {
namespace {

constexpr char16_t kScrollBarClass[] = u"SCROLLBAR";

bool is_control_locked(const Window* w) { return same_name(w->cls->name, kScrollBarClass); }

DWORD style_bit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The window and its bar for a call on `bar`, or null with the last error set: a bad handle,
// a bar index that is none of the three, SB_CTL on a window that is not a scroll bar control.
Window* bar_owner_locked(HWND hwnd, int bar) {
  Window* w = find_locked(hwnd);
  if (!w) return nullptr;
  if (bar < SB_HORZ || bar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (bar == SB_CTL && !is_control_locked(w)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return nullptr;
  }
  return w;
}

// Whether the bar can be read: a control's always, a window's once it was set or while its
// style shows it.
bool readable_locked(const Window* w, int bar) {
  return bar == SB_CTL || (w->scroll_set & (1u << bar)) || (w->style & style_bit(bar));
}

// Repaints a bar after a change: the control's client area, or the window's frame.
void redraw_locked(Window* w, int bar, bool& invalidate_control) {
  if (bar == SB_CTL) {
    invalidate_control = true;
  } else if (visible_locked(w)) {
    w->frame_pending = true;
    update_paint_state_locked(*w);
  }
}

// Shows or hides window bars by their style bits, then recomputes the frame.
void set_bars_shown(HWND hwnd, DWORD bits, bool show) {
  bool changed = false;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hwnd);
    if (!w) return;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    changed = style != w->style;
    w->style = style;
  }
  if (changed)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Applies `info` to a bar and settles whether a window's bar shows: a change of range or page
// that leaves nothing to scroll hides it (or, with SIF_DISABLENOSCROLL, keeps it disabled), one
// that makes it scrollable shows it. Returns false (error set) for a refused range.
bool set_info(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw, int& pos_out) {
  int show = -1;  // -1 unchanged, 0 hide, 1 show
  bool invalidate_control = false;
  {
    Lock lock(state().mutex);
    Window* w = bar_owner_locked(hwnd, bar);
    if (!w) return false;
    ScrollModel& m = w->scroll[bar];
    if (!apply_scroll_info(m, info)) {
      SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
      return false;
    }
    w->scroll_set |= 1u << bar;
    if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
      bool keep_disabled = !m.scrollable() && (info.fMask & SIF_DISABLENOSCROLL);
      m.disabled_no_scroll = keep_disabled;
      if (bar != SB_CTL) show = (m.scrollable() || keep_disabled) ? 1 : 0;
    }
    pos_out = m.pos;
    if (show != -1 && bool(w->style & style_bit(bar)) == bool(show)) show = -1;
    if (redraw && show == -1) redraw_locked(w, bar, invalidate_control);
  }
  if (show != -1) set_bars_shown(hwnd, style_bit(bar), show == 1);
  if (invalidate_control) InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

}  // namespace

RECT scroll_bar_rect_locked(const Window* w, int bar) {
  if (!(w->style & style_bit(bar))) return RECT{};
  RECT c = rect_offset(w->client, -w->rect.left, -w->rect.top);
  if (bar == SB_VERT) return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

RECT scroll_corner_rect_locked(const Window* w) {
  if ((w->style & (WS_VSCROLL | WS_HSCROLL)) != (WS_VSCROLL | WS_HSCROLL)) return RECT{};
  RECT c = rect_offset(w->client, -w->rect.left, -w->rect.top);
  return RECT{c.right, c.bottom, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

ScrollModel scroll_model(HWND hwnd, int bar) {
  Lock lock(state().mutex);
  Window* w = find_locked(hwnd);
  if (!w || bar < SB_HORZ || bar > SB_CTL) return ScrollModel{};
  return w->scroll[bar];
}

bool scroll_bar_vertical(HWND hwnd, int bar) {
  if (bar != SB_CTL) return bar == SB_VERT;
  return (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

int WINAPI SetScrollInfo(HWND hwnd, int fnBar, LPCSCROLLINFO lpsi, BOOL fRedraw) {
  if (!lpsi || !valid_scroll_info_size(lpsi->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int pos = 0;
  return set_info(hwnd, fnBar, *lpsi, fRedraw != FALSE, pos) ? pos : 0;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int fnBar, LPSCROLLINFO lpsi) {
  if (!lpsi || !valid_scroll_info_size(lpsi->cbSize) || !(lpsi->fMask & SIF_ALL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Lock lock(state().mutex);
  Window* w = bar_owner_locked(hwnd, fnBar);
  if (!w) return FALSE;
  if (!readable_locked(w, fnBar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  read_scroll_info(w->scroll[fnBar], *lpsi);
  return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  int before;
  {
    Lock lock(state().mutex);
    Window* w = bar_owner_locked(hWnd, nBar);
    if (!w) return 0;
    before = w->scroll[nBar].pos;
  }
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, nPos, 0};
  int pos = 0;
  return set_info(hWnd, nBar, si, bRedraw != FALSE, pos) ? before : 0;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
  Lock lock(state().mutex);
  Window* w = bar_owner_locked(hWnd, nBar);
  if (!w) return 0;
  if (!readable_locked(w, nBar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return 0;
  }
  return w->scroll[nBar].pos;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  int pos = 0;
  return set_info(hWnd, nBar, si, bRedraw != FALSE, pos) ? TRUE : FALSE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  if (!lpMinPos || !lpMaxPos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpMinPos = *lpMaxPos = 0;
  Lock lock(state().mutex);
  Window* w = bar_owner_locked(hWnd, nBar);
  if (!w) return FALSE;
  // A window without the bar reads as an empty range.
  if (readable_locked(w, nBar)) {
    *lpMinPos = w->scroll[nBar].min;
    *lpMaxPos = w->scroll[nBar].max;
  }
  return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (wBar == SB_CTL) {
    {
      Lock lock(state().mutex);
      if (!bar_owner_locked(hWnd, SB_CTL)) return FALSE;
    }
    ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  DWORD bits = wBar == SB_HORZ ? WS_HSCROLL : wBar == SB_VERT ? WS_VSCROLL : wBar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : 0;
  if (!bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  set_bars_shown(hWnd, bits, bShow != FALSE);
  return TRUE;
}

// Returns FALSE when the arrows already were in the state asked for.
BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  if (wArrows > ESB_DISABLE_BOTH || wSBflags > SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool changed = false, invalidate_control = false;
  {
    Lock lock(state().mutex);
    int first = wSBflags == SB_BOTH ? SB_HORZ : int(wSBflags);
    int last = wSBflags == SB_BOTH ? SB_VERT : int(wSBflags);
    for (int bar = first; bar <= last; ++bar) {
      Window* w = bar_owner_locked(hWnd, bar);
      if (!w) return FALSE;
      if (w->scroll[bar].arrows == wArrows) continue;
      w->scroll[bar].arrows = wArrows;
      changed = true;
      redraw_locked(w, bar, invalidate_control);
    }
  }
  if (invalidate_control) InvalidateRect(hWnd, nullptr, TRUE);
  return changed ? TRUE : FALSE;
}

}  // extern "C"
