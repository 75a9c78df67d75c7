/*
 * Derives the frame's thickness from a window's style bits and uses it to lay out and paint the
 * non-client area. frame_insets is the common base: calc_client cuts the client area out by it,
 * and paint_frame draws rings that add up to the same thickness, so a change to one needs the
 * other. Hit testing works from the window's current window and client rectangles instead, and
 * tells the parts between them apart.
 */
#include "coredll/gwes/nonclient.h"

#include <vector>

#include "coredll/gwes/metrics.h"
#include "coredll/gwes/scroll_bars.h"
#include "coredll/gwes/state.h"

namespace ce::gwes {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain bit test
// would give a caption to a window that only has a border.
int caption_height(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0; }

namespace {
bool has_caption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
bool has_dialog_frame(DWORD style, DWORD ex) {
  return !has_caption(style) && ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (ex & WS_EX_DLGMODALFRAME));
}
}  // namespace

// A captioned window with WS_EX_CLIENTEDGE at 96 DPI gets edge 1 + 2 = 3 and top 3 + 26 = 29, so
// the insets are {3, 29, 3, 3}.
RECT frame_insets(DWORD style, DWORD ex) {
  int edge = 0;
  if (has_caption(style)) edge = 1;
  else if (has_dialog_frame(style, ex)) edge = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER) edge = 1;
  if (ex & WS_EX_CLIENTEDGE) edge += 2;
  if (ex & WS_EX_STATICEDGE) edge += 1;
  return RECT{edge, edge + caption_height(style), edge, edge};
}

void calc_client(DWORD style, DWORD ex, RECT& r) {
  RECT in = frame_insets(style, ex);
  r.left += in.left;
  r.top += in.top;
  r.right -= in.right;
  r.bottom -= in.bottom;
  // The scroll bars take their strips inside the frame: the vertical one along the right, the
  // horizontal one along the bottom.
  if (style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame ends with an empty client area, not a negative one: width 4
  // with insets of 3 gives left 3 and right 1, and right is pulled back to 3.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

namespace {

void fill(HDC dc, int l, int t, int r, int b, int color) {
  if (r <= l || b <= t) return;
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, GetSysColorBrush(color));
}

// A one-pixel ring: `tl` on the top and left sides, `br` on the bottom and right ones.
void ring(HDC dc, RECT& r, int tl, int br) {
  fill(dc, r.left, r.top, r.right, r.top + 1, tl);
  fill(dc, r.left, r.top, r.left + 1, r.bottom, tl);
  // Drawn after the top and left sides, so `br` also colours the top-right and bottom-left
  // corners.
  fill(dc, r.left, r.bottom - 1, r.right, r.bottom, br);
  fill(dc, r.right - 1, r.top, r.right, r.bottom, br);
  // Shrinking the caller's rectangle makes the next ring nest inside this one.
  InflateRect(&r, -1, -1);
}

}  // namespace

// What the painting needs is copied under the lock; the drawing runs after it is released, because
// GetWindowDC takes the lock itself.
void paint_frame(HWND hwnd) {
  DWORD style, ex;
  RECT wr;
  std::u16string text;
  bool active;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hwnd);
    if (!w) return;
    style = w->style;
    ex = w->ex_style;
    wr = w->rect;
    text = w->text;
    active = state().active == root_locked(w);
  }
  RECT in = frame_insets(style, ex);
  bool bars = (style & (WS_VSCROLL | WS_HSCROLL)) != 0;
  if (in.left == 0 && in.top == 0 && !bars) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  // A window DC has its origin at the window's top left corner, so the rectangle starts at 0,0.
  RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  if (has_caption(style)) {
    ring(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    int cy = caption_height(style);
    RECT bar{r.left, r.top, r.right, r.top + cy};
    FillRect(dc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    if (!text.empty()) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      RECT tr = bar;
      tr.left += 4;
      DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &tr,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The edge rings that follow enclose only the part below the caption.
    r.top += cy;
  } else if (has_dialog_frame(style, ex)) {
    ring(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    // Starts at 1 because the outer ring is already drawn: a frame of 3 gets two more.
    for (int i = 1; i < GetSystemMetrics(SM_CXDLGFRAME); ++i) ring(dc, r, COLOR_BTNFACE, COLOR_BTNFACE);
  } else if (style & WS_BORDER) {
    ring(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
  }
  if (ex & WS_EX_CLIENTEDGE) {
    ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    ring(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if (ex & WS_EX_STATICEDGE) ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  if (bars) paint_window_scroll_bars(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

LRESULT hit_test(HWND hwnd, POINT p) {
  Lock lock(state().mutex);
  Window* w = find_locked(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr = window_rect_screen_locked(w);
  // Right and bottom are exclusive, so a point on the shared edge of two adjoining windows belongs
  // to just one.
  if (p.x < wr.left || p.x >= wr.right || p.y < wr.top || p.y >= wr.bottom) return HTNOWHERE;
  RECT cr = client_rect_screen_locked(w);
  if (p.x >= cr.left && p.x < cr.right && p.y >= cr.top && p.y < cr.bottom) return HTCLIENT;
  POINT at{p.x - wr.left, p.y - wr.top};  // window coordinates, as the bars' rectangles
  RECT vbar = scroll_bar_rect_locked(w, SB_VERT), hbar = scroll_bar_rect_locked(w, SB_HORZ);
  if (PtInRect(&vbar, at)) return HTVSCROLL;
  if (PtInRect(&hbar, at)) return HTHSCROLL;
  // The window's top pixel row counts as border; the rows from there down to the client area are
  // caption, side pixels included.
  if (has_caption(w->style) && p.y < cr.top && p.y >= wr.top + 1) return HTCAPTION;
  return HTBORDER;
}

}  // namespace ce::gwes
