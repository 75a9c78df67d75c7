// The trackbar (msctls_trackbar32): a sunken channel, a thumb that points at its row of tics
// (a plain block with tics on both sides or none), tics below or right of the channel unless
// the style says otherwise. The thumb follows the stylus while dragged; a tap beside it pages
// towards the tap, again and again while the stylus stays down, until the thumb reaches it; the
// arrows, Page Up/Down, Home and End move it from the keyboard. Each move is told to the parent
// as WM_HSCROLL (WM_VSCROLL when vertical) with the scroll code, and TB_ENDTRACK when the
// stylus lifts or the key goes up.
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "commctrl/classes.h"
#include "commctrl/sheet.h"
#include "commctrl/trackbar_model.h"
#include "commctrl/window_state.h"

namespace ce::commctrl {
namespace {

enum class Tracking { None, Thumb, Paging };

struct TrackbarState {
  TrackbarModel model;
  Tracking tracking = Tracking::None;
  int page_code = TB_PAGEUP;  // while paging: the way it goes
  int grab = 0;               // while dragging: the stylus's distance from the thumb's centre
  POINT stylus{};             // while paging: where the stylus is
  bool pressed_key = false;   // a moving key is down: its release ends the track
};

WindowStates<TrackbarState>& store() {
  static WindowStates<TrackbarState> s;
  return s;
}

constexpr UINT_PTR kPageTimer = 1;
constexpr UINT kFirstRepeatMs = 300;
constexpr UINT kRepeatMs = 100;

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)); }

// The screen's DPI, as the sheet's scaling gives it.
int dpi() { return scaled(96); }

TrackbarGeometry geometry(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return trackbar_geometry(rc, style_of(hwnd), dpi());
}

void notify(HWND hwnd, int code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  bool with_pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  SendMessageW(parent, (style_of(hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, with_pos ? pos : 0),
               reinterpret_cast<LPARAM>(hwnd));
}

// Moves the thumb, repainting only when it moved.
void move_to(HWND hwnd, TrackbarModel& m, int pos) {
  int old = m.pos();
  m.set_pos(pos);
  if (m.pos() != old) InvalidateRect(hwnd, nullptr, FALSE);
}

// The background is the parent's, as for a static control.
HBRUSH background(HWND hwnd, HDC hdc) {
  HWND parent = GetParent(hwnd);
  WPARAM wp = reinterpret_cast<WPARAM>(hdc);
  LPARAM lp = reinterpret_cast<LPARAM>(hwnd);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, wp, lp)) : nullptr;
  if (!brush || GetObjectType(brush) != OBJ_BRUSH) brush = GetSysColorBrush(COLOR_WINDOW);
  return brush;
}

// Each tic is a short bar a pixel wide (two on a screen of 192 DPI).
void draw_tics(HDC hdc, const TrackbarModel& m, const TrackbarGeometry& g, DWORD style, HBRUSH brush) {
  const int pen_width = std::max(1, g.tic_length / 3);
  for (int tic : m.drawn_tics((style & TBS_AUTOTICKS) != 0)) {
    int at = trackbar_pixel(m, g, tic);
    for (int row : {g.tics_before, g.tics_after}) {
      if (row < 0) continue;
      if (g.vertical) {
        RECT tic{row, at, row + g.tic_length, at + pen_width};
        FillRect(hdc, &tic, brush);
      } else {
        RECT tic{at, row, at + pen_width, row + g.tic_length};
        FillRect(hdc, &tic, brush);
      }
    }
  }
}

// The thumb points at the tics when they are on one side only.
void draw_thumb(HDC hdc, const TrackbarGeometry& g, RECT t, bool enabled, bool dragging) {
  const int r = t.right - 1, b = t.bottom - 1;
  POINT pts[5];
  int n = 4;
  if (g.tics_after >= 0 && g.tics_before < 0) {
    n = 5;
    if (g.vertical) {
      int d = (b - t.top) / 2, mid = t.top + d;
      POINT p[5] = {{t.left, t.top}, {r - d, t.top}, {r, mid}, {r - d, b}, {t.left, b}};
      std::copy(p, p + 5, pts);
    } else {
      int d = (r - t.left) / 2, mid = t.left + d;
      POINT p[5] = {{t.left, t.top}, {r, t.top}, {r, b - d}, {mid, b}, {t.left, b - d}};
      std::copy(p, p + 5, pts);
    }
  } else if (g.tics_before >= 0 && g.tics_after < 0) {
    n = 5;
    if (g.vertical) {
      int d = (b - t.top) / 2, mid = t.top + d;
      POINT p[5] = {{t.left + d, t.top}, {r, t.top}, {r, b}, {t.left + d, b}, {t.left, mid}};
      std::copy(p, p + 5, pts);
    } else {
      int d = (r - t.left) / 2, mid = t.left + d;
      POINT p[5] = {{mid, t.top}, {r, t.top + d}, {r, b}, {t.left, b}, {t.left, t.top + d}};
      std::copy(p, p + 5, pts);
    }
  } else {
    POINT p[4] = {{t.left, t.top}, {r, t.top}, {r, b}, {t.left, b}};
    std::copy(p, p + 4, pts);
  }
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT));
  HBRUSH fill = GetSysColorBrush(dragging ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  HGDIOBJ old_pen = SelectObject(hdc, pen);
  HGDIOBJ old_brush = SelectObject(hdc, fill);
  Polygon(hdc, pts, n);
  SelectObject(hdc, old_brush);
  SelectObject(hdc, old_pen);
  DeleteObject(pen);
}

void paint(HWND hwnd, const TrackbarState& s) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  RECT rc{};
  GetClientRect(hwnd, &rc);
  FillRect(hdc, &rc, background(hwnd, hdc));
  const DWORD style = style_of(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  TrackbarGeometry g = trackbar_geometry(rc, style, dpi());
  RECT channel = g.channel;
  FillRect(hdc, &channel, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
  draw_tics(hdc, s.model, g, style, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  if (!(style & TBS_NOTHUMB)) draw_thumb(hdc, g, trackbar_thumb(s.model, g), enabled, s.tracking == Tracking::Thumb);
  if (GetFocus() == hwnd) DrawFocusRect(hdc, &rc);
  EndPaint(hwnd, &ps);
}

// One page towards the stylus, unless the thumb has reached it.
void page_towards_stylus(HWND hwnd, TrackbarState& s) {
  TrackbarGeometry g = geometry(hwnd);
  TrackbarHit hit = trackbar_hit(s.model, g, s.stylus);
  int code = hit == TrackbarHit::PageUp ? TB_PAGEUP : hit == TrackbarHit::PageDown ? TB_PAGEDOWN : -1;
  if (code != s.page_code) {
    KillTimer(hwnd, kPageTimer);
    return;
  }
  move_to(hwnd, s.model, s.model.target(code));
  notify(hwnd, code, s.model.pos());
}

void end_track(HWND hwnd, TrackbarState& s) {
  Tracking was = s.tracking;
  if (was == Tracking::None) return;
  s.tracking = Tracking::None;
  KillTimer(hwnd, kPageTimer);
  if (was == Tracking::Thumb) {
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, TB_THUMBPOSITION, s.model.pos());
  }
  notify(hwnd, TB_ENDTRACK, s.model.pos());
}

void stylus_down(HWND hwnd, TrackbarState& s, POINT pt) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  TrackbarGeometry g = geometry(hwnd);
  TrackbarHit hit = trackbar_hit(s.model, g, pt);
  if (hit == TrackbarHit::None) return;
  SetCapture(hwnd);
  if (hit == TrackbarHit::Thumb) {
    s.tracking = Tracking::Thumb;
    s.grab = (g.vertical ? pt.y : pt.x) - trackbar_pixel(s.model, g, s.model.pos());
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  s.tracking = Tracking::Paging;
  s.page_code = hit == TrackbarHit::PageUp ? TB_PAGEUP : TB_PAGEDOWN;
  s.stylus = pt;
  move_to(hwnd, s.model, s.model.target(s.page_code));
  notify(hwnd, s.page_code, s.model.pos());
  SetTimer(hwnd, kPageTimer, kFirstRepeatMs, nullptr);
}

void stylus_move(HWND hwnd, TrackbarState& s, POINT pt) {
  if (s.tracking == Tracking::Paging) {
    s.stylus = pt;
    return;
  }
  if (s.tracking != Tracking::Thumb) return;
  TrackbarGeometry g = geometry(hwnd);
  int pos = trackbar_pos_at(s.model, g, (g.vertical ? pt.y : pt.x) - s.grab);
  if (pos == s.model.pos()) return;
  move_to(hwnd, s.model, pos);
  notify(hwnd, TB_THUMBTRACK, s.model.pos());
}

POINT point_of(LPARAM lp) { return POINT{short(LOWORD(lp)), short(HIWORD(lp))}; }

LRESULT CALLBACK trackbar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) store().create(hwnd);
  auto s = store().find(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
  TrackbarModel& m = s->model;
  auto redraw_if = [&](WPARAM flag) {
    if (flag) InvalidateRect(hwnd, nullptr, FALSE);
  };
  switch (msg) {
    case WM_NCDESTROY:
      store().drop(hwnd);
      break;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole window
    case WM_PAINT:
      paint(hwnd, *s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      stylus_down(hwnd, *s, point_of(lp));
      return 0;
    case WM_MOUSEMOVE:
      stylus_move(hwnd, *s, point_of(lp));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      end_track(hwnd, *s);
      return 0;
    case WM_CAPTURECHANGED:
      end_track(hwnd, *s);
      return 0;
    case WM_TIMER:
      if (wp != kPageTimer) break;
      if (s->tracking != Tracking::Paging) {
        KillTimer(hwnd, kPageTimer);
        return 0;
      }
      SetTimer(hwnd, kPageTimer, kRepeatMs, nullptr);
      page_towards_stylus(hwnd, *s);
      return 0;
    case WM_KEYDOWN: {
      std::optional<int> code = trackbar_key_code(UINT(wp));
      if (!code) break;
      s->pressed_key = true;
      move_to(hwnd, m, m.target(*code));
      notify(hwnd, *code, m.pos());
      return 0;
    }
    case WM_KEYUP:
      if (!trackbar_key_code(UINT(wp)) || !s->pressed_key) break;
      s->pressed_key = false;
      notify(hwnd, TB_ENDTRACK, m.pos());
      return 0;
    case TBM_GETPOS:
      return m.pos();
    case TBM_GETRANGEMIN:
      return m.min();
    case TBM_GETRANGEMAX:
      return m.max();
    case TBM_SETPOS:
      m.set_pos(int(lp));
      redraw_if(wp);
      return 0;
    case TBM_SETRANGE:
      m.set_range(LOWORD(lp), HIWORD(lp));
      redraw_if(wp);
      return 0;
    case TBM_SETRANGEMIN:
      m.set_min(int(lp));
      redraw_if(wp);
      return 0;
    case TBM_SETRANGEMAX:
      m.set_max(int(lp));
      redraw_if(wp);
      return 0;
    case TBM_SETTICFREQ:
      m.set_tic_freq(int(wp));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case TBM_SETTIC:
      if (!m.add_tic(int(lp))) return FALSE;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case TBM_GETTIC:
      return wp < m.tics().size() ? m.tics()[wp] : -1;
    case TBM_CLEARTICS:
      m.clear_tics();
      redraw_if(wp);
      return 0;
    case TBM_GETNUMTICS:
      return (style_of(hwnd) & TBS_NOTICKS) ? 0 : LRESULT(m.drawn_tics((style_of(hwnd) & TBS_AUTOTICKS) != 0).size());
    case TBM_SETPAGESIZE:
      return m.set_page_size(int(lp));
    case TBM_GETPAGESIZE:
      return m.page_size();
    case TBM_SETLINESIZE:
      return m.set_line_size(int(lp));
    case TBM_GETLINESIZE:
      return m.line_size();
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
      if (lp) {
        TrackbarGeometry g = geometry(hwnd);
        *reinterpret_cast<RECT*>(lp) = msg == TBM_GETCHANNELRECT ? g.channel : trackbar_thumb(m, g);
      }
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC trackbar_window_proc() { return trackbar_proc; }

StateValue describe_trackbar(HWND trackbar) {
  auto s = store().find(trackbar);
  if (!s) return {};
  const TrackbarModel& m = s->model;
  return StateValue::object()
      .set("position", m.pos())
      .set("range", StateValue::ints({m.min(), m.max()}))
      .set("line", m.line_size())
      .set("page", m.page_size())
      .set("dragging", s->tracking == Tracking::Thumb);
}

}  // namespace ce::commctrl
