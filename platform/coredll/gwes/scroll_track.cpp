// A scroll bar held by the stylus. A tap on an arrow scrolls a line, on the track beside the
// thumb a page, and both repeat on the device clock while the stylus stays there (after a
// pause, then steadily), a page only until the thumb reaches the stylus. The thumb follows the
// stylus along the bar (SB_THUMBTRACK with each new position), and lifting it ends the drag
// (SB_THUMBPOSITION). Every hold ends with SB_ENDSCROLL.
#include <algorithm>

#include "coredll/gwes/scroll_bars.h"
#include "coredll/gwes/queue.h"

namespace ce::gwes {
namespace {

constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatPeriodMs = 100;

// The bar in screen coordinates: a window's bar beside its client area, a control's whole
// client area.
RECT bar_rect_screen_locked(const Window* w, int bar) {
  if (bar == SB_CTL) return client_rect_screen_locked(w);
  RECT wr = window_rect_screen_locked(w);
  return rect_offset(scroll_bar_rect_locked(w, bar), wr.left, wr.top);
}

bool vertical_locked(const Window* w, int bar) { return bar == SB_CTL ? (w->style & SBS_VERT) != 0 : bar == SB_VERT; }

ScrollGeometry geometry_locked(const Window* w, int bar) {
  return scroll_geometry(w->scroll[bar], bar_rect_screen_locked(w, bar), vertical_locked(w, bar));
}

int along(const ScrollGeometry& g, POINT p) { return g.vertical ? p.y : p.x; }
int track_start(const ScrollGeometry& g) { return g.vertical ? g.track.top : g.track.left; }
int thumb_start(const ScrollGeometry& g) { return g.vertical ? g.thumb.top : g.thumb.left; }

UINT code_of(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

bool arrow_disabled(const ScrollModel& m, ScrollPart part) {
  if (part == ScrollPart::LineUp || part == ScrollPart::PageUp) return (m.arrows & ESB_DISABLE_UP) != 0;
  if (part == ScrollPart::LineDown || part == ScrollPart::PageDown) return (m.arrows & ESB_DISABLE_DOWN) != 0;
  return false;
}

// Where a bar's requests go: the window itself, or a control's parent with the control's
// handle.
struct Notice {
  HWND target = nullptr;
  UINT message = WM_VSCROLL;
  LPARAM control = 0;
};

Notice notice_locked(const Window* w, int bar) {
  Notice n;
  n.message = vertical_locked(w, bar) ? WM_VSCROLL : WM_HSCROLL;
  if (bar == SB_CTL) {
    n.target = w->parent ? w->parent->handle : nullptr;
    n.control = reinterpret_cast<LPARAM>(w->handle);
  } else {
    n.target = w->handle;
  }
  return n;
}

void notify(const Notice& n, UINT code, int pos = 0) {
  if (n.target) send(n.target, n.message, MAKEWPARAM(code, WORD(pos)), n.control);
}

void redraw_locked(Window* w, int bar, bool& invalidate_control) {
  if (bar == SB_CTL) {
    invalidate_control = true;
  } else {
    w->frame_pending = true;
    update_paint_state_locked(*w);
  }
}

void CALLBACK repeat(HWND, UINT, UINT_PTR id, DWORD);

// Sets the repeat timer of the hold (a thread timer) to `period`.
void arm_timer_locked(ScrollTrack& t, UINT period) { t.timer = set_timer_locked(nullptr, t.timer, period, repeat); }

// Ends the hold: the timer goes, a dragged thumb drops where it is, and the bar repaints.
// Returns the requests still to send (the thumb's final position, then the end).
struct Ending {
  Notice notice;
  bool thumb = false;
  int pos = 0;
  bool invalidate_control = false;
  HWND hwnd = nullptr;
};

Ending end_locked() {
  ScrollTrack t = state().scroll_track;
  state().scroll_track = ScrollTrack{};
  Ending e;
  if (t.timer) kill_timer_locked(nullptr, t.timer);
  Window* w = find_locked(t.hwnd);
  if (!w) return e;
  e.hwnd = t.hwnd;
  e.notice = notice_locked(w, t.bar);
  ScrollModel& m = w->scroll[t.bar];
  if (t.part == ScrollPart::Thumb) {
    e.thumb = true;
    e.pos = m.track_pos;
    m.tracking = false;
    redraw_locked(w, t.bar, e.invalidate_control);
  }
  return e;
}

void finish(const Ending& e) {
  if (!e.hwnd) return;
  if (e.thumb) notify(e.notice, SB_THUMBPOSITION, e.pos);
  notify(e.notice, SB_ENDSCROLL);
  if (e.invalidate_control) InvalidateRect(e.hwnd, nullptr, TRUE);
}

// One step of a held arrow or page area, when the stylus is still on the part it went down on.
void CALLBACK repeat(HWND, UINT, UINT_PTR id, DWORD) {
  Notice n;
  UINT code;
  {
    Lock lock(state().mutex);
    ScrollTrack& t = state().scroll_track;
    if (!t.hwnd || t.timer != id) {
      kill_timer_locked(nullptr, id);
      return;
    }
    Window* w = find_locked(t.hwnd);
    if (!w) {
      Ending gone = end_locked();
      (void)gone;
      return;
    }
    arm_timer_locked(t, kRepeatPeriodMs);
    if (scroll_part_at(geometry_locked(w, t.bar), t.at) != t.part || !w->scroll[t.bar].usable()) return;
    n = notice_locked(w, t.bar);
    code = code_of(t.part);
  }
  notify(n, code);
}

void drag_to(POINT p) {
  Notice n;
  int pos;
  bool invalidate_control = false;
  HWND hwnd;
  {
    Lock lock(state().mutex);
    ScrollTrack& t = state().scroll_track;
    t.at = p;
    if (t.part != ScrollPart::Thumb) return;
    Window* w = find_locked(t.hwnd);
    if (!w) return;
    ScrollModel& m = w->scroll[t.bar];
    ScrollGeometry g = geometry_locked(w, t.bar);
    pos = scroll_pos_for_offset(m, g, along(g, p) - t.grab - track_start(g));
    if (pos == m.track_pos) return;
    m.track_pos = pos;
    redraw_locked(w, t.bar, invalidate_control);
    n = notice_locked(w, t.bar);
    hwnd = t.hwnd;
  }
  notify(n, SB_THUMBTRACK, pos);
  if (invalidate_control) InvalidateRect(hwnd, nullptr, TRUE);
}

// The bar of hwnd's non-client area under `screen`, by the window's own hit test.
int non_client_bar_at(HWND hwnd, POINT screen) {
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hwnd);
    if (!w || !(w->style & (WS_VSCROLL | WS_HSCROLL))) return -1;
    RECT cr = client_rect_screen_locked(w);
    if (PtInRect(&cr, screen)) return -1;
  }
  LRESULT hit = send(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  return hit == HTVSCROLL ? SB_VERT : hit == HTHSCROLL ? SB_HORZ : -1;
}

}  // namespace

bool begin_scroll_track(HWND hwnd, int bar, POINT screen) {
  Ending previous;
  Notice n;
  ScrollPart part;
  bool invalidate_control = false;
  {
    Lock lock(state().mutex);
    if (state().scroll_track.hwnd) previous = end_locked();
    Window* w = find_locked(hwnd);
    if (!w || bar < SB_HORZ || bar > SB_CTL) return false;
    RECT r = bar_rect_screen_locked(w, bar);
    if (!PtInRect(&r, screen)) return false;
    ScrollModel& m = w->scroll[bar];
    ScrollGeometry g = geometry_locked(w, bar);
    part = scroll_part_at(g, screen);
    // A tap on a bar that cannot scroll, or on a disabled arrow, is the bar's and does nothing.
    if (part == ScrollPart::None || !m.usable() || (w->style & WS_DISABLED) || arrow_disabled(m, part)) {
      lock.unlock();
      finish(previous);
      return true;
    }
    ScrollTrack& t = state().scroll_track;
    t.hwnd = hwnd;
    t.bar = bar;
    t.part = part;
    t.at = screen;
    n = notice_locked(w, bar);
    if (part == ScrollPart::Thumb) {
      t.grab = along(g, screen) - thumb_start(g);
      m.tracking = true;
      m.track_pos = m.pos;
      redraw_locked(w, bar, invalidate_control);
    } else {
      arm_timer_locked(t, kRepeatDelayMs);
    }
  }
  finish(previous);
  if (part != ScrollPart::Thumb) notify(n, code_of(part));
  if (invalidate_control) InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool scroll_track_input(const MSG& m) {
  if (m.message != WM_LBUTTONDOWN && m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) return false;
  HWND held;
  {
    Lock lock(state().mutex);
    held = state().scroll_track.hwnd;
  }
  if (m.message == WM_LBUTTONDOWN) {
    int bar = m.hwnd ? non_client_bar_at(m.hwnd, m.pt) : -1;
    if (bar < 0) {
      if (held) {
        Ending e;
        {
          Lock lock(state().mutex);
          e = end_locked();
        }
        finish(e);
      }
      return false;
    }
    return begin_scroll_track(m.hwnd, bar, m.pt);
  }
  if (!held || m.hwnd != held) return false;
  if (m.message == WM_MOUSEMOVE) {
    drag_to(m.pt);
    return true;
  }
  drag_to(m.pt);
  Ending e;
  {
    Lock lock(state().mutex);
    e = end_locked();
  }
  finish(e);
  return true;
}

}  // namespace ce::gwes
