// The progress bar (msctls_progress32): a sunken frame on the window colour and blue blocks
// that fill it from the left (from the bottom with PBS_VERTICAL, solid with PBS_SMOOTH) as far
// as the position is into the range.
#include <commctrl.h>

#include "commctrl/classes.h"
#include "commctrl/progress_model.h"
#include "commctrl/window_state.h"

namespace ce::commctrl {
namespace {

// What one progress bar window keeps between messages; `bar` stays CLR_DEFAULT until
// PBM_SETBARCOLOR sets a colour.
struct ProgressState {
  ProgressModel model;
  COLORREF bar = CLR_DEFAULT;
};

WindowStates<ProgressState>& store() {
  static WindowStates<ProgressState> s;
  return s;
}

constexpr int kGap = 2;  // pixels between blocks

void paint(HWND hwnd, const ProgressState& s) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  RECT rc{};
  GetClientRect(hwnd, &rc);
  FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
  RECT frame = rc;
  // BF_ADJUST shrinks `frame` to the inside of the edge, and the next line leaves one more pixel
  // clear around the blocks.
  DrawEdge(hdc, &frame, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  InflateRect(&frame, -1, -1);
  DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  // The system brush is shared and must not be deleted; the solid one is made for this painting,
  // so the DeleteObject below tests the same condition.
  HBRUSH brush = s.bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(s.bar);
  for (const RECT& block : progress_blocks(frame, s.model, (style & PBS_SMOOTH) != 0, (style & PBS_VERTICAL) != 0, kGap))
    FillRect(hdc, &block, brush);
  if (s.bar != CLR_DEFAULT) DeleteObject(brush);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK progress_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // State is created before the lookup, so WM_NCCREATE itself already finds it. Messages outside
  // the span from WM_NCCREATE to WM_NCDESTROY get default handling.
  if (msg == WM_NCCREATE) store().create(hwnd);
  auto s = store().find(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
  ProgressModel& m = s->model;
  // Callers read the old position before they change the model; the window is repainted only if
  // the clamped result differs, and the old position is the message's answer.
  auto changed = [&](int old) {
    if (m.pos() != old) InvalidateRect(hwnd, nullptr, FALSE);
    return LRESULT(old);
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
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // Taken before the change. Both messages answer with 16 bits for each end, so a wider old
      // range comes back cut; PBM_GETRANGE gives the full values.
      LRESULT old = pack_range(m.low(), m.high());
      if (msg == PBM_SETRANGE) m.set_range(LOWORD(lp), HIWORD(lp));
      else m.set_range(int(wp), int(lp));
      // Repainted even when the position holds, because the fill depends on the range: 50 fills
      // half of 0 to 100 but a quarter of 0 to 200.
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case PBM_GETRANGE:
      if (lp) {
        auto* range = reinterpret_cast<PBRANGE*>(lp);
        range->iLow = m.low();
        range->iHigh = m.high();
      }
      // A nonzero wParam asks for the low end, zero for the high one.
      return wp ? m.low() : m.high();
    case PBM_SETPOS: {
      int old = m.pos();
      m.set_pos(int(wp));
      return changed(old);
    }
    case PBM_GETPOS:
      return m.pos();
    case PBM_DELTAPOS: {
      int old = m.pos();
      m.delta_pos(int(wp));
      return changed(old);
    }
    case PBM_SETSTEP:
      // No repaint: the step does not show until PBM_STEPIT uses it.
      return m.set_step(int(wp));
    case PBM_STEPIT: {
      int old = m.pos();
      m.step_it();
      return changed(old);
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = s->bar;
      s->bar = COLORREF(lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      return LRESULT(old);
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC progress_window_proc() { return progress_proc; }

// Reports the model's numbers, not what is on the screen; a window without progress state gives an
// empty value.
StateValue describe_progress(HWND bar) {
  auto s = store().find(bar);
  if (!s) return {};
  const ProgressModel& m = s->model;
  return StateValue::object().set("range", StateValue::ints({m.low(), m.high()})).set("position", m.pos()).set("step", m.step());
}

}  // namespace ce::commctrl
