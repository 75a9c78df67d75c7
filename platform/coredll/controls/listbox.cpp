// The LISTBOX control: a column of entries, one to a row, scrolled by its vertical bar when it
// was made with WS_VSCROLL. Selection is single, multiple (LBS_MULTIPLESEL: each tap toggles),
// extended (LBS_EXTENDEDSEL: a tap selects one, with shift a range) or none (LBS_NOSEL);
// LBS_SORT keeps the texts in order, owner-drawn lists ask their owner to measure and draw.
#include "coredll/controls/listbox.h"

#include <algorithm>
#include <new>

#include "base/utf.h"
#include "coredll/controls/controls.h"
#include "coredll/controls/drawing.h"
#include "coredll/internal/control_state.h"

namespace ce::controls {
namespace {

StateStore<ListBoxState>& store() {
  static StateStore<ListBoxState> s;
  return s;
}

DWORD style_of(HWND list) { return DWORD(GetWindowLongW(list, GWL_STYLE)); }

// Shrinks the list to whole rows unless LBS_NOINTEGRALHEIGHT asks it not to.
void fit_height(HWND list, const ListBoxState& s) {
  if ((style_of(list) & LBS_NOINTEGRALHEIGHT) || s.item_height <= 0) return;
  RECT wr{}, cr{};
  GetWindowRect(list, &wr);
  GetClientRect(list, &cr);
  // A client height of 100 with rows of 16 leaves 4 over, so the window loses 4 and shows 6 whole
  // rows. Taking this from the window's height keeps its borders as they are. A list lower than
  // one row is left alone.
  int extra = int(cr.bottom) % s.item_height;
  if (extra == 0 || cr.bottom < s.item_height) return;
  SetWindowPos(list, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs after the entries or the row height change: it brings the caret back into the list (0 when
// empty), forgets an anchor past the end, then refreshes the bar and the window.
void changed(HWND list, ListBoxState& s) {
  s.caret = std::clamp(s.caret, 0, std::max(0, s.items.count() - 1));
  if (s.anchor >= s.items.count()) s.anchor = kNoEntry;
  update_scroll_bar(list, s);
  InvalidateRect(list, nullptr, TRUE);
}

// An added or inserted entry: its text, or for an owner-drawn list without texts its data.
struct NewEntry {
  std::u16string text;
  LPARAM data = 0;
  bool ok = true;
};

NewEntry new_entry(HWND list, LPARAM lp) {
  NewEntry e;
  if (!has_strings(list)) {
    // Here lParam is the entry's value and not a pointer, so 0 is as good as any other.
    e.data = lp;
  } else if (lp) {
    e.text = std::u16string(ce::view16(reinterpret_cast<const void*>(lp)));
  } else {
    e.ok = false;  // no text to add
  }
  return e;
}

// Adds or inserts, answering LB_ERRSPACE when memory runs out and LB_ERR for a bad index or a
// missing text; an entry inserted before the caret moves it along.
LRESULT add_entry(HWND list, ListBoxState& s, int index, LPARAM lp, bool at_sorted_place) {
  NewEntry e = new_entry(list, lp);
  if (!e.ok) return LB_ERR;
  int at;
  try {
    // Sorting needs texts to compare, so an owner-drawn list without them just appends.
    // LB_INSERTSTRING goes to the given index even with LBS_SORT.
    bool sorted = at_sorted_place && (style_of(list) & LBS_SORT) && has_strings(list);
    at = at_sorted_place ? s.items.add(std::move(e.text), sorted, e.data) : s.items.insert(index, std::move(e.text), e.data);
  } catch (const std::bad_alloc&) {
    notify_list(list, WORD(LBN_ERRSPACE));
    return LB_ERRSPACE;
  }
  if (at == kNoEntry) return LB_ERR;
  // The count already includes the new entry. With the caret on 2, an insertion at 2 moves it to
  // 3, still on the same entry, while the first entry of an empty list leaves it at 0.
  if (at <= s.caret && s.items.count() > 1) ++s.caret;
  if (s.anchor != kNoEntry && at <= s.anchor) ++s.anchor;
  changed(list, s);
  return at;
}

// The owner hears of an entry of an owner-drawn list going away.
void deleted(HWND list, const ListBoxState& s, int index) {
  if (!owner_drawn(list)) return;
  const auto* e = s.items.at(index);
  HWND parent = GetParent(list);
  if (!e || !parent) return;
  DELETEITEMSTRUCT d{};
  d.CtlType = ODT_LISTBOX;
  d.CtlID = UINT(GetDlgCtrlID(list));
  d.itemID = UINT(index);
  d.hwndItem = list;
  d.itemData = ULONG_PTR(e->data);
  SendMessageW(parent, WM_DELETEITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

// The buffer must have room for the text and its terminating zero, or for one LPARAM when the list
// has no texts. The length returned leaves out the zero, as LB_GETTEXTLEN does.
LRESULT copy_text(HWND list, const ListItems::Entry& e, LPARAM buffer) {
  if (!buffer) return LB_ERR;
  if (!has_strings(list)) {
    *reinterpret_cast<LPARAM*>(buffer) = e.data;
    return LRESULT(sizeof(LPARAM));
  }
  auto* out = reinterpret_cast<char16_t*>(buffer);
  std::copy(e.text.begin(), e.text.end(), out);
  out[e.text.size()] = 0;
  return LRESULT(e.text.size());
}

// A null pointer counts as an empty text, which for a prefix search matches the next entry.
std::u16string text_arg(LPARAM lp) {
  return lp ? std::u16string(ce::view16(reinterpret_cast<const void*>(lp))) : std::u16string();
}

void set_font(HWND list, ListBoxState& s, HFONT font) {
  s.font = font;
  // The row height comes first because fit_height divides by it, and the bar is refreshed last
  // because fitting can change how many rows show. A height set by LB_SETITEMHEIGHT survives a new
  // font.
  if (!s.height_fixed) s.item_height = measure_rows(list, s);
  fit_height(list, s);
  changed(list, s);
}

bool multi(HWND list) {
  SelectionMode m = selection_mode(list);
  return m == SelectionMode::Multiple || m == SelectionMode::Extended;
}

LRESULT list_message(HWND list, ListBoxState& s, UINT msg, WPARAM wp, LPARAM lp) {
  // Taken before the message is carried out, so it is the old count in the cases that add or
  // remove entries.
  const int count = s.items.count();
  const int index = int(wp);
  switch (msg) {
    case LB_ADDSTRING:
      return add_entry(list, s, -1, lp, true);
    case LB_INSERTSTRING:
      return add_entry(list, s, index, lp, false);
    case LB_DELETESTRING: {
      if (!s.items.at(index)) return LB_ERR;
      deleted(list, s, index);
      int left = s.items.remove(index);
      // A caret after the removed entry stays with its own entry. A caret on the removed entry
      // keeps its number and so lands on the next one, or is pulled back by changed() at the end
      // of the list.
      if (index < s.caret) --s.caret;
      if (s.anchor != kNoEntry && index < s.anchor) --s.anchor;
      // Setting the top to itself applies the limit again: with 10 entries, 4 rows and a top of 6,
      // removing one makes the top 5.
      set_top(list, s, s.top);
      changed(list, s);
      return left;
    }
    case LB_RESETCONTENT:
      // The owner hears of each entry before any is dropped, since deleted() reads them from the
      // list.
      for (int i = 0; i < count; ++i) deleted(list, s, i);
      s.items.reset();
      s.top = s.caret = 0;
      s.anchor = kNoEntry;
      changed(list, s);
      return LB_OKAY;
    case LB_INITSTORAGE:
      if (!s.items.reserve(size_t(wp))) return LB_ERRSPACE;
      return LRESULT(count + int(wp));
    case LB_GETCOUNT:
      return count;
    case LB_GETTEXT: {
      const auto* e = s.items.at(index);
      return e ? copy_text(list, *e, lp) : LB_ERR;
    }
    case LB_GETTEXTLEN: {
      const auto* e = s.items.at(index);
      if (!e) return LB_ERR;
      return has_strings(list) ? LRESULT(e->text.size()) : LRESULT(sizeof(LPARAM));
    }
    case LB_SETITEMDATA:
      return s.items.set_data(index, lp) ? LB_OKAY : LB_ERR;
    case LB_GETITEMDATA: {
      const auto* e = s.items.at(index);
      return e ? e->data : LB_ERR;
    }

    case LB_SETCURSEL: {
      if (multi(list)) return LB_ERR;
      // An index of -1 clears the selection and still answers LB_ERR, so that reply does not mean
      // nothing changed.
      bool ok = s.items.select(index);
      if (ok) {
        s.caret = index;
        show_entry(list, s, index);
      }
      InvalidateRect(list, nullptr, TRUE);
      return ok ? LRESULT(index) : LB_ERR;
    }
    case LB_GETCURSEL:
      // With multiple selection there is no single selected entry, so the caret's index is the
      // answer.
      if (multi(list)) return count ? s.caret : LB_ERR;
      return s.items.selection();
    case LB_SETSEL: {
      if (!multi(list)) return LB_ERR;
      // The roles are swapped here: lParam names the entry, with -1 for all of them, and wParam
      // says whether to select.
      int which = int(lp);
      if (which == -1) {
        s.items.select_all(wp != 0);
      } else if (!s.items.set_selected(which, wp != 0)) {
        return LB_ERR;
      }
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_GETSEL: {
      const auto* e = s.items.at(index);
      return e ? (e->selected ? 1 : 0) : LB_ERR;
    }
    case LB_GETSELCOUNT:
      return multi(list) ? s.items.selected_count() : LB_ERR;
    case LB_GETSELITEMS: {
      if (!multi(list) || !lp) return LB_ERR;
      std::vector<int> sel = s.items.selected();
      // wParam is the number of ints the caller's buffer holds, so no more than that are copied.
      size_t n = std::min(sel.size(), size_t(wp));
      std::copy_n(sel.begin(), n, reinterpret_cast<int*>(lp));
      return LRESULT(n);
    }
    case LB_SELITEMRANGE:
      if (!multi(list)) return LB_ERR;
      // Both indexes are packed into 16 bits each; LB_SELITEMRANGEEX takes full ones.
      s.items.select_range(LOWORD(lp), HIWORD(lp), wp != 0);
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    case LB_SELITEMRANGEEX: {
      // From wParam to lParam selects; a range given backwards deselects.
      if (!multi(list)) return LB_ERR;
      int first = int(wp), last = int(lp);
      // From 2 to 5 selects those four entries, from 5 to 2 deselects them, and equal ends select
      // one.
      s.items.select_range(first, last, first <= last);
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_FINDSTRING:
      // The result can be returned as it is, because kNoEntry and LB_ERR are both -1.
      return has_strings(list) ? s.items.find_prefix(index, text_arg(lp)) : LB_ERR;
    case LB_FINDSTRINGEXACT:
      return has_strings(list) ? s.items.find_exact(index, text_arg(lp)) : LB_ERR;
    case LB_SELECTSTRING: {
      if (multi(list) || !has_strings(list)) return LB_ERR;
      int found = s.items.find_prefix(index, text_arg(lp));
      if (found == kNoEntry) return LB_ERR;
      s.items.select(found);
      s.caret = found;
      show_entry(list, s, found);
      InvalidateRect(list, nullptr, TRUE);
      return found;
    }
    case LB_SETTOPINDEX:
      // An empty list accepts any index that is not negative, and set_top then keeps the top at 0.
      if (index < 0 || (index >= count && count > 0)) return LB_ERR;
      set_top(list, s, index);
      return LB_OKAY;
    case LB_GETTOPINDEX:
      return s.top;
    case LB_SETCARETINDEX:
      if (!s.items.at(index)) return LB_ERR;
      s.caret = index;
      // A low word other than zero moves the caret without scrolling to it.
      if (!LOWORD(lp)) show_entry(list, s, index);
      InvalidateRect(list, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return count ? s.caret : LB_ERR;
    case LB_SETANCHORINDEX:
      if (!s.items.at(index)) return LB_ERR;
      s.anchor = index;
      return LB_OKAY;
    case LB_GETANCHORINDEX:
      return s.anchor;
    case LB_GETITEMRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      if (!out || !s.items.at(index)) return LB_ERR;
      *out = entry_rect(list, s, index);
      return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
      // The nearest entry, with the high word set when the point is outside the client area
      // or below the last entry.
      if (count == 0) return MAKELONG(0xFFFF, 1);
      RECT rc{};
      GetClientRect(list, &rc);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      bool outside = !PtInRect(&rc, p);
      // Points above the list need their own case, since dividing -5 by 16 would give row 0. With
      // a top of 3 and rows of 16, a y of 40 is row 2 and so entry 5.
      int row = s.item_height > 0 ? (p.y < 0 ? -1 : p.y / s.item_height) : 0;
      int at = s.top + row;
      if (at < 0 || at >= count) outside = true;
      at = std::clamp(at, 0, count - 1);
      return MAKELONG(WORD(at), outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT: {
      int h = int(LOWORD(lp));
      if (h <= 0 || h > 255) return LB_ERR;
      s.item_height = h;
      // Keeps a later WM_SETFONT from measuring the rows again and losing this height.
      s.height_fixed = true;
      changed(list, s);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return s.item_height;
  }
  return DefWindowProcW(list, msg, wp, lp);
}

LRESULT CALLBACK listbox_proc(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) store().create(list);
  // Holding the shared pointer keeps the state alive to the end of this call, even if a parent
  // destroys the list while handling one of its notifications.
  auto sp = store().find(list);
  if (!sp) return DefWindowProcW(list, msg, wp, lp);
  ListBoxState& s = *sp;
  // Messages in this range that list_message has no case for still reach DefWindowProcW at its
  // end.
  if (msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT) return list_message(list, s, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      // Remembered once, because hiding a scroll bar can clear WS_VSCROLL from the style. It must
      // be set before changed(), which updates the bar only when this is true.
      s.wants_bar = (style_of(list) & WS_VSCROLL) != 0;
      s.item_height = measure_rows(list, s);
      // Rows of an owner-drawn list keep the height measured at creation, whatever font is set
      // later.
      s.height_fixed = owner_drawn(list);
      fit_height(list, s);
      changed(list, s);
      return 0;
    case WM_NCDESTROY:
      // The state goes with the window's last message, as WM_DESTROY comes earlier and still needs
      // the entries to tell the owner about them.
      store().drop(list);
      break;
    case WM_DESTROY: {
      for (int i = 0; i < s.items.count(); ++i) deleted(list, s, i);
      break;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(list, &ps);
      if (hdc) paint_listbox(list, hdc, s);
      EndPaint(list, &ps);
      return 0;
    }
    case WM_SIZE:
      // A taller list shows more rows, so the old top may now be too far down.
      set_top(list, s, s.top);
      update_scroll_bar(list, s);
      return 0;
    case WM_SETFONT:
      set_font(list, s, reinterpret_cast<HFONT>(wp));
      // set_font has already invalidated the list, so a caller that asked for no redraw gets that
      // taken back here.
      if (!LOWORD(lp)) ValidateRect(list, nullptr);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_ENABLE:
      InvalidateRect(list, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      s.focus = true;
      InvalidateRect(list, nullptr, TRUE);
      notify_list(list, WORD(LBN_SETFOCUS));
      return 0;
    case WM_KILLFOCUS:
      s.focus = false;
      InvalidateRect(list, nullptr, TRUE);
      notify_list(list, WORD(LBN_KILLFOCUS));
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys and characters for its own navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL: {
      int rows = visible_rows(list, s);
      switch (LOWORD(wp)) {
        case SB_LINEUP: set_top(list, s, s.top - 1); break;
        case SB_LINEDOWN: set_top(list, s, s.top + 1); break;
        case SB_PAGEUP: set_top(list, s, s.top - rows); break;
        case SB_PAGEDOWN: set_top(list, s, s.top + rows); break;
        case SB_TOP: set_top(list, s, 0); break;
        // The count is past the last possible top, and set_top brings it back to the last full
        // page.
        case SB_BOTTOM: set_top(list, s, s.items.count()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: set_top(list, s, HIWORD(wp)); break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      stylus_down(list, s, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_MOUSEMOVE:
      if (s.tracking) stylus_move(list, s, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_LBUTTONUP:
      if (s.tracking) stylus_up(list, s);
      return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      if (s.tracking) stylus_cancelled(list, s);
      // WM_CANCELMODE goes on to DefWindowProcW, which releases the mouse capture.
      if (msg == WM_CANCELMODE) break;
      return 0;
    case WM_KEYDOWN:
      key_down(list, s, UINT(wp));
      return 0;
    case WM_CHAR:
      character(list, s, WCHAR(wp));
      return 0;
  }
  return DefWindowProcW(list, msg, wp, lp);
}

}  // namespace

WNDPROC listbox_window_proc() { return listbox_proc; }

std::shared_ptr<ListBoxState> listbox_state(HWND list) { return store().find(list); }

SelectionMode selection_mode(HWND list) {
  DWORD style = style_of(list);
  // The order decides when several bits are set: LBS_NOSEL beats the others, and LBS_EXTENDEDSEL
  // beats LBS_MULTIPLESEL.
  if (style & LBS_NOSEL) return SelectionMode::None;
  if (style & LBS_EXTENDEDSEL) return SelectionMode::Extended;
  if (style & LBS_MULTIPLESEL) return SelectionMode::Multiple;
  return SelectionMode::Single;
}

bool owner_drawn(HWND list) { return (style_of(list) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

bool has_strings(HWND list) { return !owner_drawn(list) || (style_of(list) & LBS_HASSTRINGS); }

int visible_rows(HWND list, const ListBoxState& s) {
  RECT rc{};
  GetClientRect(list, &rc);
  // Only whole rows count, but at least one, so that paging still moves in a very low list.
  return s.item_height > 0 ? std::max(1, int(rc.bottom) / s.item_height) : 1;
}

void set_top(HWND list, ListBoxState& s, int top) {
  // The last page stays full: 10 entries with 4 rows stop at a top of 6, and a list that fits
  // stays at 0.
  int last = std::max(0, s.items.count() - visible_rows(list, s));
  top = std::clamp(top, 0, last);
  // An unchanged top causes no redraw, so callers that altered something else must invalidate the
  // list themselves.
  if (top == s.top) return;
  s.top = top;
  if (s.wants_bar) SetScrollPos(list, SB_VERT, s.top, TRUE);
  InvalidateRect(list, nullptr, TRUE);
}

void show_entry(HWND list, ListBoxState& s, int index) {
  if (index < 0 || index >= s.items.count()) return;
  int rows = visible_rows(list, s);
  // Scrolls no further than needed: with 4 rows from 0, entry 6 becomes the bottom row with a top
  // of 3.
  if (index < s.top) set_top(list, s, index);
  else if (index >= s.top + rows) set_top(list, s, index - rows + 1);
}

void update_scroll_bar(HWND list, ListBoxState& s) {
  if (!s.wants_bar) return;
  UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // With this style a bar that is not needed stays visible but disabled instead of disappearing.
  if (style_of(list) & LBS_DISABLENOSCROLL) mask |= SIF_DISABLENOSCROLL;
  SCROLLINFO si{sizeof si, mask, 0, std::max(0, s.items.count() - 1), UINT(visible_rows(list, s)), s.top, 0};
  SetScrollInfo(list, SB_VERT, &si, TRUE);
}

RECT entry_rect(HWND list, const ListBoxState& s, int index) {
  RECT rc{};
  GetClientRect(list, &rc);
  // Entries above the top get a negative y; nothing is cut to the client area.
  int y = (index - s.top) * s.item_height;
  return RECT{0, y, rc.right, y + s.item_height};
}

int entry_at(const ListBoxState& s, POINT p) {
  if (p.y < 0 || s.item_height <= 0) return kNoEntry;
  int at = s.top + p.y / s.item_height;
  // Below the last entry there is no hit, unlike LB_ITEMFROMPOINT, which answers with the nearest
  // entry.
  return at < s.items.count() ? at : kNoEntry;
}

void notify_list(HWND list, WORD code) {
  // These codes go out even without LBS_NOTIFY. LBN_ERRSPACE is negative, so it has to be cut to a
  // WORD before it can equal the code.
  bool always = code == LBN_SETFOCUS || code == LBN_KILLFOCUS || code == WORD(LBN_ERRSPACE);
  if (always || (style_of(list) & LBS_NOTIFY)) notify_parent(list, code);
}

StateValue describe_listbox(HWND list) {
  auto s = store().find(list);
  if (!s) return {};
  StateValue out = StateValue::object();
  if (selection_mode(list) == SelectionMode::Single) out.set("selection", s->items.selection());
  int rows = visible_rows(list, *s);
  out.set("caret", s->caret).set("top", s->top).set("rows", rows);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  bool strings = has_strings(list);
  StateValue items = StateValue::list();
  for (int i = 0; i < s->items.count(); ++i) {
    const auto* e = s->items.at(i);
    StateValue item = StateValue::object();
    if (strings) item.set("text", ce::to_utf8(e->text));
    else item.set("data", static_cast<long long>(e->data));
    // Only entries in the whole rows on show get a rectangle, which is moved from client to screen
    // coordinates by the window's origin.
    if (i >= s->top && i < s->top + rows) {
      RECT r = entry_rect(list, *s, i);
      item.set("rect", StateValue::ints({r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y}));
    }
    items.push(std::move(item.set("selected", e->selected)));
  }
  return out.set("items", std::move(items));
}

}  // namespace ce::controls
