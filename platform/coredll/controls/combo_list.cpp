// The drop-down list window of a combo box: a bordered pop-up over everything else that never
// takes the activation. It holds the stylus capture while it is open, so a tap anywhere outside
// it reaches it and closes it without a choice.
#include <algorithm>

#include "coredll/controls/combo.h"
#include "coredll/controls/controls.h"
#include "coredll/controls/drawing.h"
#include "coredll/internal/window_manager.h"

namespace ce::controls {
namespace {

// Null until WM_NCCREATE has stored the combo's handle in the list's user data.
HWND combo_of(HWND list) { return reinterpret_cast<HWND>(GetWindowLongW(list, GWL_USERDATA)); }

void clamp_top(ComboState& s) {
  // The largest top still fills the last page: 10 entries in 4 rows allow 0 to 6. With fewer
  // entries than rows it stays 0.
  s.top = std::clamp(s.top, 0, std::max(0, s.items.count() - s.drop.rows));
}

// The list's scroll bar shows which rows are in view.
void show_top(HWND list, const ComboState& s) {
  if (s.drop.scrolls) SetScrollPos(list, SB_VERT, s.top, TRUE);
}

// The scroll bar's requests: a row for the arrows, a page of rows for the track, the thumb's
// position while it is dragged.
void scroll(HWND list, ComboState& s, WPARAM wp) {
  int before = s.top;
  switch (LOWORD(wp)) {
    case SB_LINEUP: --s.top; break;
    case SB_LINEDOWN: ++s.top; break;
    case SB_PAGEUP: s.top -= s.drop.rows; break;
    case SB_PAGEDOWN: s.top += s.drop.rows; break;
    case SB_TOP: s.top = 0; break;
    // One past the last entry on purpose; clamp_top pulls it back to the last full page.
    case SB_BOTTOM: s.top = s.items.count(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: s.top = HIWORD(wp); break;
    default: return;
  }
  clamp_top(s);
  if (s.top == before) return;
  show_top(list, s);
  InvalidateRect(list, nullptr, TRUE);
}

// Adds the row under y to the first visible entry: with top 3 and rows of 16, y = 35 is row 2 and
// so entry 5. The space below the last entry gives CB_ERR.
int row_at(const ComboState& s, HWND combo, int y) {
  int h = metrics_of(combo, s).item_height;
  int row = s.top + (h > 0 ? y / h : 0);
  return row < s.items.count() ? row : CB_ERR;
}

LRESULT CALLBACK list_proc(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
    SetWindowLongW(list, GWL_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    return DefWindowProcW(list, msg, wp, lp);
  }
  // Keeps the focus in the combo while the list is tapped; losing it would make the combo close
  // the list through WM_KILLFOCUS.
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  HWND combo = combo_of(list);
  // The shared pointer keeps the state alive for this whole call, even if a parent's handler
  // destroys the combo during a notification.
  auto sp = combo ? combo_state(combo) : nullptr;
  // open_list stores the handle only after creation, and close_list clears it before destruction,
  // so the messages of both phases take the default path.
  if (!sp || sp->list != list) return DefWindowProcW(list, msg, wp, lp);
  ComboState& s = *sp;
  RECT rc{};
  GetClientRect(list, &rc);
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  bool in_rows = PtInRect(&rc, pt);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(list, &ps);
      if (hdc) paint_list(list, hdc, s);
      EndPaint(list, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!in_rows) {
        close_list(combo, s);  // a tap outside the list
      } else {
        s.tracking = true;
        s.hot = row_at(s, combo, pt.y);
        InvalidateRect(list, nullptr, TRUE);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (s.tracking && in_rows) {
        int row = row_at(s, combo, pt.y);
        if (row != s.hot) {
          s.hot = row;
          InvalidateRect(list, nullptr, TRUE);
        }
      }
      return 0;
    case WM_VSCROLL:
      scroll(list, s, wp);
      return 0;
    case WM_LBUTTONUP: {
      bool was_tracking = s.tracking;
      s.tracking = false;
      int pick = in_rows ? row_at(s, combo, pt.y) : CB_ERR;
      // The release of the tap that opened the list arrives here as well, since the list has the
      // capture by then. It had no press in the rows, so it chooses nothing.
      if (was_tracking && pick != CB_ERR) {
        // Closing comes first, so the parent gets CBN_CLOSEUP before CBN_SELCHANGE. The pick is
        // held in a local because close_list resets the highlight.
        close_list(combo, s);
        choose(combo, s, pick, true);
        return 0;
      }
      // Still open: keep receiving the taps that land outside.
      if (GetCapture() != list) SetCapture(list);
      return 0;
    }
  }
  return DefWindowProcW(list, msg, wp, lp);
}

}  // namespace

WNDPROC combo_list_window_proc() { return list_proc; }

void scroll_into_view(ComboState& s, int index) {
  if (index == CB_ERR || s.drop.rows <= 0) return;
  if (index < s.top) s.top = index;
  // Puts the entry on the last visible row: index 9 with 4 rows gives top 6.
  if (index >= s.top + s.drop.rows) s.top = index - s.drop.rows + 1;
  clamp_top(s);
  if (s.list) show_top(s.list, s);
}

void open_list(HWND combo, ComboState& s) {
  if (s.list || !IsWindowEnabled(combo)) return;
  notify_parent(combo, CBN_DROPDOWN);
  // The parent's handler may have opened the list or destroyed the combo. It may also have added
  // entries, which is why everything is measured after the notification.
  if (s.list || !IsWindow(combo)) return;
  ComboMetrics m = metrics_of(combo, s);
  RECT box{};
  GetWindowRect(combo, &box);
  int list_height = std::max(s.full_height - int(box.bottom - box.top), m.item_height + 2);
  s.drop = place_drop_list(box, list_height, m.item_height, s.items.count(), ce::gwes::work_area());
  s.hot = s.items.selection();
  s.top = 0;
  // No list window exists yet, so this sets the top row alone; the bar gets its position from
  // SetScrollInfo below.
  scroll_into_view(s, s.hot);
  const RECT& r = s.drop.rect;
  DWORD style = WS_POPUP | WS_BORDER | (s.drop.scrolls ? WS_VSCROLL : 0);
  auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongW(combo, GWL_HINSTANCE));
  HWND list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, reinterpret_cast<LPCWSTR>(kComboListClass), nullptr,
                              style, r.left, r.top, r.right - r.left, r.bottom - r.top, combo, nullptr, instance,
                              combo);
  if (!list) return;
  s.list = list;
  if (s.drop.scrolls) {
    // With a page set, the bar stops at maximum - page + 1, the same limit as clamp_top: for 10
    // entries and 4 rows, 9 - 4 + 1 = 6.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, s.items.count() - 1, UINT(s.drop.rows), s.top, 0};
    SetScrollInfo(list, SB_VERT, &si, FALSE);
  }
  ShowWindow(list, SW_SHOWNOACTIVATE);
  SetCapture(list);
  InvalidateRect(combo, nullptr, TRUE);
}

void close_list(HWND combo, ComboState& s) {
  if (!s.list) return;
  HWND list = s.list;
  // Cleared before the calls below, which send messages: code that re-enters sees a closed list,
  // and a nested close_list returns at once.
  s.list = nullptr;
  s.tracking = false;
  s.hot = CB_ERR;
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  InvalidateRect(combo, nullptr, TRUE);
  notify_parent(combo, CBN_CLOSEUP);
}

}  // namespace ce::controls
