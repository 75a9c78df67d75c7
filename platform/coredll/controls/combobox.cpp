// The COMBOBOX control as a drop-down list: a box showing the selected entry, and a list that
// opens below it (above when there is no room) on a tap and closes on a choice or a tap
// outside. The left and right keys step the selection while the list is closed.
#include <algorithm>

#include "coredll/controls/combo.h"
#include "coredll/internal/control_state.h"
#include "coredll/controls/controls.h"
#include "coredll/controls/drawing.h"
#include "base/utf.h"

namespace ce::controls {
namespace {

// One store serves every combo box, keyed by window handle. An entry lives from WM_NCCREATE to
// WM_NCDESTROY.
StateStore<ComboState>& store() {
  static StateStore<ComboState> s;
  return s;
}

std::u16string text_arg(LPARAM lp) { return std::u16string(ce::view16(reinterpret_cast<const void*>(lp))); }

// Forces the window to the height of the closed box and keeps its width. It runs again when the
// font changes, since the height follows the text.
void fit_box(HWND hwnd, const ComboState& s) {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  int height = metrics_of(hwnd, s).box_height;
  if (rc.bottom - rc.top != height)
    SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void changed(HWND hwnd, ComboState& s) {
  InvalidateRect(hwnd, nullptr, TRUE);
  if (s.list) InvalidateRect(s.list, nullptr, TRUE);
}

LRESULT copy_text(const std::u16string& text, WPARAM cap, LPARAM buffer) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (!out || cap == 0) return 0;
  // One place is kept for the terminator: a capacity of 5 copies "Janu" from "January" and returns
  // 4.
  size_t n = std::min<size_t>(text.size(), size_t(cap) - 1);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
  return LRESULT(n);
}

// Keys while the list is closed step the selection (left and right; up and down move between
// the dialog's controls), and the action key opens it; while it is open they move the
// highlight, and the action key takes it, escape drops it.
void key(HWND hwnd, ComboState& s, WPARAM vk) {
  if (s.list) {
    switch (vk) {
      case VK_UP:
      case VK_LEFT:
      case VK_DOWN:
      case VK_RIGHT: {
        int delta = (vk == VK_UP || vk == VK_LEFT) ? -1 : 1;
        // Movement starts at the highlight or, without one, at the selection. With neither, the
        // first entry is highlighted; at either end the highlight stays where it is.
        int from = s.hot == CB_ERR ? s.items.selection() : s.hot;
        int count = s.items.count();
        if (count == 0) return;
        s.hot = from == CB_ERR ? 0 : std::clamp(from + delta, 0, count - 1);
        scroll_into_view(s, s.hot);
        InvalidateRect(s.list, nullptr, TRUE);
        return;
      }
      case VK_RETURN: {
        // Read before close_list, which resets the highlight to CB_ERR.
        int pick = s.hot;
        close_list(hwnd, s);
        if (pick != CB_ERR) choose(hwnd, s, pick, true);
        return;
      }
      case VK_ESCAPE:
        close_list(hwnd, s);
        return;
    }
    // The remaining keys do nothing while the list is open.
    return;
  }
  if (vk == VK_LEFT || vk == VK_RIGHT) {
    int target = s.items.stepped(vk == VK_LEFT ? -1 : 1);
    if (target != CB_ERR) choose(hwnd, s, target, true);
  } else if (vk == VK_RETURN && IsWindowEnabled(hwnd)) {
    open_list(hwnd, s);
  }
}

LRESULT dialog_code(const ComboState& s, LPARAM lp) {
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  // An open list claims every key, so that Enter and Escape reach key() instead of the dialog's
  // default and cancel buttons.
  if (s.list) return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
  // Up and down are not claimed here, which leaves them to the dialog for moving between controls.
  if (m && m->message == WM_KEYDOWN && (m->wParam == VK_LEFT || m->wParam == VK_RIGHT)) return DLGC_WANTARROWS;
  if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
  return 0;
}

LRESULT CALLBACK combo_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // The state has to exist before the lookup below; messages that arrive earlier get the default
    // procedure.
    store().create(hwnd);
    // WS_VSCROLL on a combo box is meant for its list, which gets a bar when it is long; the box
    // itself has none.
    LONG_PTR style = GetWindowLongW(hwnd, GWL_STYLE);
    // Done this early because the client area is first calculated after WM_NCCREATE, and it would
    // otherwise leave room for the bars.
    if (style & (WS_VSCROLL | WS_HSCROLL)) SetWindowLongW(hwnd, GWL_STYLE, style & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
  }
  // Holding the shared pointer keeps `s` valid to the end of the call, also after WM_NCDESTROY
  // drops the store's entry or a parent's handler destroys the window.
  auto sp = store().find(hwnd);
  if (!sp) return DefWindowProcW(hwnd, msg, wp, lp);
  ComboState& s = *sp;
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      // The creation height covers the box and its open list. It is saved before fit_box shrinks
      // the window, because open_list takes the list's room from it.
      s.full_height = cs->cy;
      fit_box(hwnd, s);
      return 0;
    }
    case WM_NCDESTROY:
      store().drop(hwnd);
      break;
    case WM_DESTROY:
      if (s.list) {
        HWND list = s.list;
        // Bypasses close_list, so a combo that is being destroyed sends its parent no CBN_CLOSEUP.
        s.list = nullptr;
        DestroyWindow(list);
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) paint_box(hwnd, hdc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wp);
      // The new font can change the height of the box, so the window is refitted before any
      // repaint.
      fit_box(hwnd, s);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETTEXT: {
      const auto* e = s.items.at(s.items.selection());
      return copy_text(e ? e->text : std::u16string(), wp, lp);
    }
    case WM_GETTEXTLENGTH: {
      const auto* e = s.items.at(s.items.selection());
      return e ? LRESULT(e->text.size()) : 0;
    }
    case WM_ENABLE:
      // A disabled combo cannot keep its list open; the list closes without a choice.
      if (!wp && s.list) close_list(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      s.focus = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      s.focus = false;
      // Focus going elsewhere counts as a cancel: the highlight is dropped and the selection
      // stays.
      if (s.list) close_list(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return dialog_code(s, lp);
    case WM_LBUTTONDOWN:
      // Focus comes first, because open_list shows a window that is never activated and the keys
      // for the list arrive through the combo.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (s.list)
        close_list(hwnd, s);
      else
        open_list(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      key(hwnd, s, wp);
      return 0;

    case CB_ADDSTRING: {
      int i = s.items.add(text_arg(lp), GetWindowLongW(hwnd, GWL_STYLE) & CBS_SORT);
      changed(hwnd, s);
      return i;
    }
    case CB_INSERTSTRING: {
      int i = s.items.insert(int(wp), text_arg(lp));
      // A refused insertion leaves the entries as they were, so nothing needs repainting.
      if (i != CB_ERR) changed(hwnd, s);
      return i;
    }
    case CB_DELETESTRING: {
      int n = s.items.remove(int(wp));
      if (n != CB_ERR) changed(hwnd, s);
      return n;
    }
    case CB_RESETCONTENT:
      s.items.reset();
      // The highlight and the top row are indexes into the entries just removed, so both start
      // over.
      s.hot = CB_ERR;
      s.top = 0;
      changed(hwnd, s);
      return CB_OKAY;
    case CB_GETCOUNT:
      return s.items.count();
    case CB_SETCURSEL: {
      // Selecting by message sends no CBN_SELCHANGE; that notification comes from choose(), which
      // handles the picks made by tap or key.
      bool ok = s.items.select(int(wp));
      changed(hwnd, s);
      return ok ? LRESULT(wp) : CB_ERR;
    }
    case CB_GETCURSEL:
      return s.items.selection();
    case CB_GETLBTEXT: {
      const auto* e = s.items.at(int(wp));
      if (!e) return CB_ERR;
      auto* out = reinterpret_cast<char16_t*>(lp);
      if (!out) return CB_ERR;
      // The message carries no buffer size, so the caller must provide room for the text and its
      // terminator. CB_GETLBTEXTLEN gives the length without the terminator.
      std::copy(e->text.begin(), e->text.end(), out);
      out[e->text.size()] = 0;
      return LRESULT(e->text.size());
    }
    case CB_GETLBTEXTLEN: {
      const auto* e = s.items.at(int(wp));
      return e ? LRESULT(e->text.size()) : CB_ERR;
    }
    case CB_FINDSTRINGEXACT:
      return s.items.find_exact(int(wp), text_arg(lp));
    case CB_SETITEMDATA:
      return s.items.set_data(int(wp), lp) ? CB_OKAY : CB_ERR;
    case CB_GETITEMDATA: {
      const auto* e = s.items.at(int(wp));
      return e ? e->data : CB_ERR;
    }
    case CB_SHOWDROPDOWN:
      if (wp && !s.list)
        open_list(hwnd, s);
      else if (!wp && s.list)
        close_list(hwnd, s);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s.list ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
      return metrics_of(hwnd, s).item_height;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lp);
      // The caller must fill in cbSize beforehand; any other size is refused and the structure
      // stays untouched.
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      RECT rc{};
      GetClientRect(hwnd, &rc);
      // The same calculation as in paint_box, so the reported rectangles match what is drawn.
      BoxParts parts = box_parts(rc, metrics_of(hwnd, s), screen_dpi());
      info->rcItem = parts.field;
      info->rcButton = parts.button;
      info->stateButton = s.list ? STATE_SYSTEM_PRESSED : 0;
      info->hwndCombo = hwnd;
      info->hwndItem = nullptr;  // a drop-down list has no edit window
      info->hwndList = s.list;
      return TRUE;
    }
    case CB_GETDROPPEDCONTROLRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      if (!out) return CB_ERR;
      GetWindowRect(hwnd, out);
      // Reports the box together with its list, and never less than the box: a top of 20 and a
      // full height of 100 give a bottom of 120.
      out->bottom = out->top + std::max<LONG>(s.full_height, out->bottom - out->top);
      return CB_OKAY;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC combobox_window_proc() { return combo_proc; }

std::shared_ptr<ComboState> combo_state(HWND combo) { return store().find(combo); }

// Measures the font anew on each call, so a changed font or DPI needs no cached value refreshed.
// Without a device context a text height of 13 is used.
ComboMetrics metrics_of(HWND combo, const ComboState& s) {
  HDC hdc = GetDC(combo);
  int height = hdc ? text_height(hdc, s.font) : 13;
  if (hdc) ReleaseDC(combo, hdc);
  return combo_metrics(height, screen_dpi());
}

// Callers close the list before they choose. The selection is compared before and after, so
// picking the entry that is already selected notifies nobody; the notification goes last, when the
// state is settled.
void choose(HWND combo, ComboState& s, int index, bool notify) {
  int before = s.items.selection();
  s.items.select(index);
  changed(combo, s);
  if (notify && s.items.selection() != before) notify_parent(combo, CBN_SELCHANGE);
}

StateValue describe_combo(HWND combo) {
  // A window without combo state gives an empty value.
  auto s = store().find(combo);
  if (!s) return {};
  const int selection = s->items.selection();
  StateValue out = StateValue::object();
  out.set("selection", selection).set("dropped", s->list != nullptr);
  // Rows of the open list, in screen pixels (its client area, left of its scroll bar).
  RECT rows{};
  int item_height = 0;
  if (s->list) {
    GetClientRect(s->list, &rows);
    // The rectangle is mapped as two corner points, which turns client coordinates into screen
    // coordinates.
    MapWindowPoints(s->list, nullptr, reinterpret_cast<POINT*>(&rows), 2);
    item_height = metrics_of(combo, *s).item_height;
    const RECT& r = s->drop.rect;
    out.set("list", StateValue::object()
                        .set("rect", StateValue::ints({r.left, r.top, r.right, r.bottom}))
                        .set("top", s->top)
                        .set("rows", s->drop.rows));
  }
  StateValue items = StateValue::list();
  for (int i = 0; i < s->items.count(); ++i) {
    StateValue item = StateValue::object().set("text", ce::to_utf8(s->items.at(i)->text));
    // Only entries in view get a rectangle. With the rows starting at y 100, top 3 and a height of
    // 16, entry 5 begins at 132.
    if (s->list && i >= s->top && i < s->top + s->drop.rows) {
      int y = rows.top + (i - s->top) * item_height;
      item.set("rect", StateValue::ints({rows.left, y, rows.right, y + item_height}));
    }
    items.push(std::move(item.set("selected", i == selection)));
  }
  return out.set("items", std::move(items));
}

}  // namespace ce::controls
