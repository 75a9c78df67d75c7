// The tree view (SysTreeView32): items in a tree, shown one row each with their children
// indented below them while they are expanded. A tap selects an item and a tap on its box
// expands or collapses it; the arrow keys move the selection, left collapses or goes to the
// parent and right expands or goes to the first child. The parent hears of selection,
// expansion and deletion through WM_NOTIFY, and may refuse a change of selection or expansion.
// With WS_VSCROLL its scroll bar shows and moves the rows.
#include <algorithm>
#include <cstring>

#include "base/utf.h"
#include "commctrl/classes.h"
#include "commctrl/tree_view.h"
#include "commctrl/window_state.h"

namespace ce::commctrl {
namespace {

constexpr DWORD kDoubleTapMs = 500;

// One store serves every tree window, built on first use. State is added at WM_NCCREATE and
// dropped at WM_NCDESTROY; the functions outside the window procedure find it by handle.
WindowStates<TreeState>& store() {
  static WindowStates<TreeState> s;
  return s;
}

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongW(hwnd, GWL_STYLE)); }

// Expansion, selection and the drop highlight are not kept in the item's own state bits. They are
// added here from the model and the window state, so each has one source. An unknown id gives 0.
UINT state_bits(const TreeState& s, ItemId id) {
  const TreeItem* item = s.model.find(id);
  if (!item) return 0;
  UINT bits = item->state;
  if (item->expanded) bits |= TVIS_EXPANDED;
  if (item->expanded_once) bits |= TVIS_EXPANDEDONCE;
  if (id == s.caret) bits |= TVIS_SELECTED;
  if (id == s.drop) bits |= TVIS_DROPHILITED;
  return bits;
}

// For id 0 the handle is null and state and param are zero, which is how notifications say that
// there is no old or new item.
void fill_item(const TreeState& s, ItemId id, TVITEMW& out) {
  out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  out.hItem = id ? to_handle(id) : nullptr;
  out.stateMask = UINT(-1);
  const TreeItem* item = s.model.find(id);
  out.state = state_bits(s, id);
  out.lParam = item ? item->param : 0;
}

// The send is synchronous, so the parent can change or empty the tree before this returns. Item
// pointers taken earlier may be dangling afterwards; callers look the id up again. `hdr` must be
// the first member of a larger structure, as the parent casts its address back to that structure.
LRESULT notify(HWND hwnd, UINT code, NMHDR& hdr) {
  hdr.hwndFrom = hwnd;
  hdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
  hdr.code = code;
  return SendMessageW(GetParent(hwnd), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

LRESULT notify_plain(HWND hwnd, UINT code) {
  NMHDR hdr{};
  return notify(hwnd, code, hdr);
}

LRESULT notify_items(HWND hwnd, const TreeState& s, UINT code, UINT action, ItemId old_id, ItemId new_id) {
  NMTREEVIEWW nm{};
  nm.action = action;
  fill_item(s, old_id, nm.itemOld);
  fill_item(s, new_id, nm.itemNew);
  return notify(hwnd, code, nm.hdr);
}

void clamp_top(HWND hwnd, TreeState& s) {
  int count = int(s.model.visible().size());
  // With 10 visible rows and 4 shown, the top row is at most 6. When everything fits the
  // difference is zero or negative and the outer max gives 0.
  s.top = std::max(0, std::min(s.top, count - rows_shown(hwnd, s)));
}

// With WS_VSCROLL the bar shows the rows: all of them its range, those shown its page.
void sync_scroll_bar(HWND hwnd, TreeState& s) {
  if (!s.wants_bar || s.syncing_bar) return;
  s.syncing_bar = true;  // the bar coming or going resizes the window, which comes back here
  // The range ends at the last row's index. With 10 rows and a page of 4 the bar's furthest
  // position is 9 - 4 + 1 = 6, the same limit as in clamp_top().
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, int(s.model.visible().size()) - 1),
                UINT(rows_shown(hwnd, s)), s.top, 0};
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  s.syncing_bar = false;
}

// The common last step after a change to rows or sizes. The top row is clamped before the bar is
// set, so the bar gets a position that exists.
void redraw(HWND hwnd, TreeState& s) {
  clamp_top(hwnd, s);
  sync_scroll_bar(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The cases may move the top row out of range, as SB_BOTTOM does on purpose; redraw() brings it
// back. The thumb position comes from the message's high word, so it is limited to 16 bits.
void scroll(HWND hwnd, TreeState& s, WPARAM wp) {
  int rows = rows_shown(hwnd, s);
  switch (LOWORD(wp)) {
    case SB_LINEUP: s.top -= 1; break;
    case SB_LINEDOWN: s.top += 1; break;
    case SB_PAGEUP: s.top -= rows; break;
    case SB_PAGEDOWN: s.top += rows; break;
    case SB_TOP: s.top = 0; break;
    case SB_BOTTOM: s.top = int(s.model.visible().size()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: s.top = int(HIWORD(wp)); break;
    default: return;
  }
  redraw(hwnd, s);
}

// Scrolls so that a visible item's row is whole in the window.
void scroll_to(HWND hwnd, TreeState& s, ItemId id) {
  int index = s.model.visible_index(id);
  // A row under a collapsed ancestor has no index, so callers open the ancestors first.
  if (index < 0) return;
  int rows = rows_shown(hwnd, s);
  if (index < s.top) s.top = index;
  else if (index >= s.top + rows) s.top = index - rows + 1;
  redraw(hwnd, s);
}

// Declared ahead because the two call each other: collapsing may move the selection, and selecting
// may open ancestors.
bool select(HWND hwnd, TreeState& s, ItemId id, UINT action);

// TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE, with TVE_COLLAPSERESET; false when it is no item,
// has nothing to show, or the parent refused.
bool expand(HWND hwnd, TreeState& s, ItemId id, UINT code) {
  const TreeItem* item = s.model.find(id);
  // TVE_TOGGLE is the collapse and expand bits together, so this mask picks out the action and
  // drops TVE_COLLAPSERESET.
  UINT op = code & TVE_TOGGLE;
  if (!item || op == 0 || !s.model.has_children(id)) return false;
  bool want = op == TVE_EXPAND ? true : op == TVE_COLLAPSE ? false : !item->expanded;
  // An item already in the wanted state counts as success without a notification. With
  // TVE_COLLAPSERESET the code goes on even so, because a collapsed item may still have children
  // to delete.
  if (want == item->expanded && !(code & TVE_COLLAPSERESET)) return true;
  UINT action = want ? TVE_EXPAND : TVE_COLLAPSE;
  // A nonzero answer refuses the change. `item` is not used after this send, since the parent may
  // have deleted it.
  if (want != item->expanded && notify_items(hwnd, s, TVN_ITEMEXPANDINGW, action, 0, id)) return false;
  if (!s.model.find(id)) return false;  // the parent deleted it meanwhile
  bool changed = s.model.set_expanded(id, want);
  // The selection would otherwise sit on a hidden row, so the collapsed item is selected instead.
  // This comes before the reset below deletes the children, while the caret's ancestors can still
  // be followed.
  if (!want && s.model.is_ancestor(id, s.caret)) select(hwnd, s, id, TVC_UNKNOWN);
  if (!want && (code & TVE_COLLAPSERESET)) {
    // The first child is asked for anew each time, because the last one has been removed and the
    // parent may have changed the tree while being told. subtree() returns a copy, so the inner
    // loop does not depend on the tree staying as it was.
    for (ItemId child = s.model.first_child(id); child != 0; child = s.model.first_child(id)) {
      for (ItemId gone : s.model.subtree(child)) notify_items(hwnd, s, TVN_DELETEITEMW, 0, gone, 0);
      s.model.remove(child);
    }
    // Looked up again because the deletion notices ran the parent's code, which may have removed
    // this item too.
    if (TreeItem* it = s.model.edit(id)) it->expanded_once = false;
  }
  redraw(hwnd, s);
  // Sent when the flag really changed, so a reset of an item that was already collapsed does not
  // report a collapse.
  if (changed) notify_items(hwnd, s, TVN_ITEMEXPANDEDW, action, 0, id);
  return true;
}

// Makes an item the selection (0: none); false when the parent refused.
bool select(HWND hwnd, TreeState& s, ItemId id, UINT action) {
  // Selecting the current item again sends no notifications, but still brings its row back into
  // the window.
  if (id == s.caret) {
    if (id) scroll_to(hwnd, s, id);
    return true;
  }
  ItemId old = s.caret;
  if (notify_items(hwnd, s, TVN_SELCHANGINGW, action, old, id)) return false;
  // The parent may have deleted the item while deciding. The caret has not been changed yet, so
  // leaving here keeps the old selection.
  if (id && !s.model.find(id)) return false;
  // Stored before the ancestors open, so the notifications that expansion sends already carry the
  // new item as selected.
  s.caret = id;
  // The selection is always shown: its collapsed ancestors open.
  for (ItemId a = s.model.parent(id); a != 0; a = s.model.parent(a))
    if (!s.model.find(a)->expanded) expand(hwnd, s, a, TVE_EXPAND);
  // Follows the expansion because the row has no index while an ancestor is closed.
  if (id) scroll_to(hwnd, s, id);
  redraw(hwnd, s);
  notify_items(hwnd, s, TVN_SELCHANGEDW, action, old, id);
  return true;
}

bool ensure_visible(HWND hwnd, TreeState& s, ItemId id) {
  if (!s.model.find(id)) return false;
  // The walk up collects the nearest ancestor first, and the loop below goes through the list
  // backwards, so the outermost opens first. The list is complete before any expansion runs the
  // parent's code.
  std::vector<ItemId> closed;
  for (ItemId a = s.model.parent(id); a != 0; a = s.model.parent(a))
    if (!s.model.find(a)->expanded) closed.push_back(a);
  for (auto it = closed.rbegin(); it != closed.rend(); ++it) expand(hwnd, s, *it, TVE_EXPAND);
  scroll_to(hwnd, s, id);
  // The parent can refuse an expansion, so the result is read from the model instead of assumed.
  return s.model.visible_index(id) >= 0;
}

bool delete_item(HWND hwnd, TreeState& s, ItemId id) {
  std::vector<ItemId> doomed = s.model.subtree(id);
  if (doomed.empty()) return id == 0;  // deleting everything of an empty tree succeeds
  // The notices go out before anything is removed, children first, so the parent can still read
  // each item and free what its param refers to.
  for (ItemId gone : doomed) notify_items(hwnd, s, TVN_DELETEITEMW, 0, gone, 0);
  if (id != 0 && !s.model.find(id)) return true;  // the parent deleted it meanwhile
  ItemId next = 0;
  // Worked out after the notices, which may have moved the selection, and before the removal,
  // since is_ancestor() follows links that are about to go.
  bool caret_goes = s.caret && (s.caret == id || id == 0 || s.model.is_ancestor(id, s.caret));
  if (caret_goes && id != 0) {
    // The selection passes to the next sibling, else the previous one, else the parent. None of
    // these is in the subtree being deleted. When everything goes, `next` stays 0.
    next = s.model.next_sibling(id);
    if (!next) next = s.model.prev_sibling(id);
    if (!next) next = s.model.parent(id);
  }
  if (s.drop && (s.drop == id || id == 0 || s.model.is_ancestor(id, s.drop))) s.drop = 0;
  s.model.remove(id);
  if (caret_goes) {
    // Set directly and not through select(): the old item is gone, so the parent is told of the
    // change without being able to refuse it. The old item is reported as none for the same
    // reason.
    s.caret = next;
    notify_items(hwnd, s, TVN_SELCHANGEDW, TVC_UNKNOWN, 0, next);
  }
  redraw(hwnd, s);
  return true;
}

bool less_by_text(const TreeItem& a, const TreeItem& b) {
  return lstrcmpiW(reinterpret_cast<LPCWSTR>(a.text.c_str()), reinterpret_cast<LPCWSTR>(b.text.c_str())) < 0;
}

std::u16string text_of(LPCWSTR text) {
  // LPSTR_TEXTCALLBACKW is a marker value and not an address of text, so it must be caught before
  // the string is read.
  if (!text || text == LPSTR_TEXTCALLBACKW) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

void set_text(TreeItem& item, LPCWSTR text) {
  item.text_callback = text == LPSTR_TEXTCALLBACKW;
  item.text = text_of(text);
}

void apply_state(TreeState& s, ItemId id, UINT state, UINT mask) {
  TreeItem& item = *s.model.edit(id);
  UINT kept = TVIS_CUT | TVIS_BOLD | TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;
  // Bits outside `kept` are ignored, so selection and drop highlight cannot be set this way. Of
  // the kept bits, those in `mask` are replaced: bold in `state` with bold and cut in `mask` sets
  // bold and clears cut.
  item.state = (item.state & ~(mask & kept)) | (state & mask & kept);
  // Goes straight to the model, so this expansion sends no notification and cannot be refused.
  if (mask & TVIS_EXPANDED) s.model.set_expanded(id, (state & TVIS_EXPANDED) != 0);
}

void set_fields(TreeState& s, ItemId id, const TVITEMW& in) {
  // The id must exist, as the result of edit() is used without a check; both callers make sure of
  // it.
  TreeItem& item = *s.model.edit(id);
  if (in.mask & TVIF_TEXT) set_text(item, in.pszText);
  if (in.mask & TVIF_IMAGE) item.image = in.iImage;
  if (in.mask & TVIF_SELECTEDIMAGE) item.selected_image = in.iSelectedImage;
  if (in.mask & TVIF_CHILDREN) item.children = in.cChildren;
  if (in.mask & TVIF_PARAM) item.param = in.lParam;
  if (in.mask & TVIF_STATE) apply_state(s, id, in.state, in.stateMask);
}

HTREEITEM insert_item(HWND hwnd, TreeState& s, const TVINSERTSTRUCTW* in) {
  if (!in) return nullptr;
  ItemId parent = 0;
  // A null parent or TVI_ROOT means the top. Any other handle has to lead to an item, or the
  // insert fails instead of landing at the top.
  if (in->hParent && in->hParent != TVI_ROOT && !(parent = to_id(s, in->hParent))) return nullptr;
  TreeModel::Where where = TreeModel::Where::Last;
  ItemId after = 0;
  if (in->hInsertAfter == TVI_FIRST) where = TreeModel::Where::First;
  else if (in->hInsertAfter == TVI_SORT) where = TreeModel::Where::Sorted;
  else if (in->hInsertAfter && in->hInsertAfter != TVI_LAST && in->hInsertAfter != TVI_ROOT) {
    where = TreeModel::Where::After;
    after = to_id(s, in->hInsertAfter);
    if (!after) return nullptr;
  }
  TreeItem fields;
  // The text is needed before the insert because TVI_SORT places the item by it. The other fields
  // follow once there is an id, as insert() resets the expansion flags and would undo a
  // TVIS_EXPANDED applied earlier.
  if (in->item.mask & TVIF_TEXT) set_text(fields, in->item.pszText);
  ItemId id = s.model.insert(parent, where, after, fields, less_by_text);
  if (!id) return nullptr;
  TVITEMW rest = in->item;
  rest.mask &= ~UINT(TVIF_TEXT);
  set_fields(s, id, rest);
  // State image 1 is the unchecked box. It is given to items inserted without a state image, so
  // one the program chose is left alone.
  if ((style_of(hwnd) & TVS_CHECKBOXES) && !(s.model.find(id)->state & TVIS_STATEIMAGEMASK))
    s.model.edit(id)->state |= INDEXTOSTATEIMAGEMASK(1);
  redraw(hwnd, s);
  return to_handle(id);
}

BOOL get_item(const TreeState& s, TVITEMW* out) {
  if (!out) return FALSE;
  ItemId id = to_id(s, out->hItem);
  const TreeItem* item = s.model.find(id);
  if (!item) return FALSE;
  if ((out->mask & TVIF_TEXT) && item->text_callback) {
    out->pszText = LPSTR_TEXTCALLBACKW;  // as it was given
  } else if (out->mask & TVIF_TEXT) {
    if (out->pszText && out->cchTextMax > 0) {
      // One place is kept for the terminator: with room for 5 characters, "Folder" comes back as
      // "Fold".
      size_t n = std::min(item->text.size(), size_t(out->cchTextMax - 1));
      std::copy_n(item->text.begin(), n, reinterpret_cast<char16_t*>(out->pszText));
      out->pszText[n] = 0;
    }
  }
  if (out->mask & TVIF_IMAGE) out->iImage = item->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = item->selected_image;
  // Real children outweigh what the program said: the answer is 1 once there are any, and the
  // stored value otherwise.
  if (out->mask & TVIF_CHILDREN) out->cChildren = item->kids.empty() ? item->children : 1;
  if (out->mask & TVIF_PARAM) out->lParam = item->param;
  if (out->mask & TVIF_STATE) out->state = state_bits(s, id) & out->stateMask;
  return TRUE;
}

HTREEITEM next_item(HWND hwnd, const TreeState& s, UINT code, HTREEITEM from) {
  ItemId id = to_id(s, from);
  const auto& order = s.model.visible();
  ItemId out = 0;
  switch (code) {
    case TVGN_ROOT: out = s.model.first_child(0); break;
    case TVGN_CARET: out = s.caret; break;
    case TVGN_DROPHILITE: out = s.drop; break;
    case TVGN_FIRSTVISIBLE: out = s.top < int(order.size()) ? order[size_t(s.top)] : 0; break;
    // The last row of the expanded tree, which may lie below the window's bottom edge.
    case TVGN_LASTVISIBLE: out = order.empty() ? 0 : order.back(); break;
    case TVGN_NEXT: out = s.model.next_sibling(id); break;
    case TVGN_PREVIOUS: out = s.model.prev_sibling(id); break;
    case TVGN_PARENT: out = s.model.parent(id); break;
    // An id of 0 stands for the top here, so it is accepted only when the handle was null or
    // TVI_ROOT. A handle that leads to no item must not list the top items.
    case TVGN_CHILD: out = id || !from || from == TVI_ROOT ? s.model.first_child(id) : 0; break;
    case TVGN_NEXTVISIBLE: out = s.model.next_visible(id); break;
    case TVGN_PREVIOUSVISIBLE: out = s.model.prev_visible(id); break;
  }
  (void)hwnd;
  return out ? to_handle(out) : nullptr;
}

HTREEITEM hit_test(HWND hwnd, const TreeState& s, TVHITTESTINFO* info) {
  if (!info) return nullptr;
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT pt = info->pt;
  info->hItem = nullptr;
  info->flags = 0;
  // Outside the client area the flags combine, so a point beyond a corner has two of them and no
  // item.
  if (pt.y < 0) info->flags |= TVHT_ABOVE;
  if (pt.y >= client.bottom) info->flags |= TVHT_BELOW;
  if (pt.x < 0) info->flags |= TVHT_TOLEFT;
  if (pt.x >= client.right) info->flags |= TVHT_TORIGHT;
  if (info->flags) return nullptr;
  const auto& order = s.model.visible();
  // With the top row at 3 and rows 20 pixels high, y = 45 gives row 3 + 2 = 5.
  int row = s.top + int(pt.y) / row_height(hwnd, s);
  if (row >= int(order.size())) {
    info->flags = TVHT_NOWHERE;
    return nullptr;
  }
  ItemId id = order[size_t(row)];
  HDC dc = GetDC(hwnd);
  RowParts p = row_parts(hwnd, dc, s, id);
  ReleaseDC(hwnd, dc);
  // The first part that contains the point wins. What is left of the label and in no other part is
  // indent, and the rest lies to the right.
  if (PtInRect(&p.button, pt)) info->flags = TVHT_ONITEMBUTTON;
  else if (PtInRect(&p.state, pt)) info->flags = TVHT_ONITEMSTATEICON;
  else if (PtInRect(&p.icon, pt)) info->flags = TVHT_ONITEMICON;
  else if (PtInRect(&p.label, pt)) info->flags = TVHT_ONITEMLABEL;
  else if (pt.x < p.label.left) info->flags = TVHT_ONITEMINDENT;
  else info->flags = TVHT_ONITEMRIGHT;
  info->hItem = to_handle(id);
  return info->hItem;
}

void toggle_check(HWND hwnd, TreeState& s, ItemId id) {
  TreeItem* item = s.model.edit(id);
  if (!item) return;
  // The state image index is held in bits 12 to 15. Index 2 (checked) becomes 1, and every other
  // value, 0 included, becomes 2.
  UINT image = item->state >> 12 & 0xF;
  item->state = (item->state & ~UINT(TVIS_STATEIMAGEMASK)) | INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2);
  redraw(hwnd, s);
}

void tap(HWND hwnd, TreeState& s, POINT pt) {
  // Focus moves first, and its notifications can run the parent's code before the point is matched
  // to an item.
  SetFocus(hwnd);
  // Set for taps on empty space too, so the matching button release sends NM_CLICK there as well.
  s.pressed = true;
  TVHITTESTINFO hit{pt, 0, nullptr};
  ItemId id = to_id(s, hit_test(hwnd, s, &hit));
  if (!id) return;
  DWORD style = style_of(hwnd);
  DWORD now = GetTickCount();
  // Unsigned subtraction gives the right interval even when the tick count wraps to zero between
  // the taps.
  bool twice = id == s.last_tap && now - s.last_tap_time <= kDoubleTapMs;
  // Cleared after a double tap so that a quick third tap begins a new pair.
  s.last_tap = twice ? 0 : id;
  s.last_tap_time = now;
  if (hit.flags & TVHT_ONITEMBUTTON) {
    // A tap on the box toggles at once and returns, so it does not select the item, and a quick
    // second tap simply toggles back.
    expand(hwnd, s, id, TVE_TOGGLE);
    return;
  }
  bool on_item = (hit.flags & TVHT_ONITEM) || (style & TVS_FULLROWSELECT);
  if (!on_item) return;
  if ((hit.flags & TVHT_ONITEMSTATEICON) && (style & TVS_CHECKBOXES)) toggle_check(hwnd, s, id);
  select(hwnd, s, id, TVC_BYMOUSE);
  // A double tap opens or closes the item unless the parent handled it.
  if (twice && !notify_plain(hwnd, NM_DBLCLK)) expand(hwnd, s, id, TVE_TOGGLE);
}

void key(HWND hwnd, TreeState& s, WPARAM vk) {
  NMTVKEYDOWN kd{};
  kd.wVKey = WORD(vk);
  // The parent hears of the key first and its answer is not used. The rows are read after this,
  // since it may have changed the tree.
  notify(hwnd, TVN_KEYDOWN, kd.hdr);
  const auto& order = s.model.visible();
  if (order.empty()) return;
  ItemId at = s.caret;
  // Paging keeps one row in common with the previous view: 10 rows shown move the selection by 9,
  // and a very low window still moves it by 1.
  int page = std::max(1, rows_shown(hwnd, s) - 1);
  int index = std::max(0, s.model.visible_index(at));
  // Clamped to the rows there are, so the arrows stop at both ends and a page past the end selects
  // the last row.
  auto go = [&](int i) { select(hwnd, s, order[size_t(std::clamp(i, 0, int(order.size()) - 1))], TVC_BYKEYBOARD); };
  if (!at) {
    // With nothing selected, any of the movement keys, End included, selects the first row.
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT) go(0);
    return;
  }
  const TreeItem& item = *s.model.find(at);
  switch (vk) {
    case VK_UP: go(index - 1); break;
    case VK_DOWN: go(index + 1); break;
    case VK_PRIOR: go(index - page); break;
    case VK_NEXT: go(index + page); break;
    case VK_HOME: go(0); break;
    case VK_END: go(int(order.size()) - 1); break;
    case VK_LEFT:
      if (item.expanded && s.model.has_children(at)) expand(hwnd, s, at, TVE_COLLAPSE);
      else if (ItemId p = s.model.parent(at)) select(hwnd, s, p, TVC_BYKEYBOARD);
      break;
    case VK_RIGHT:
      if (!s.model.has_children(at)) break;
      if (!item.expanded) expand(hwnd, s, at, TVE_EXPAND);
      else if (ItemId c = s.model.first_child(at)) select(hwnd, s, c, TVC_BYKEYBOARD);
      break;
    case VK_ADD: expand(hwnd, s, at, TVE_EXPAND); break;
    case VK_SUBTRACT: expand(hwnd, s, at, TVE_COLLAPSE); break;
    case VK_SPACE:
      if (style_of(hwnd) & TVS_CHECKBOXES) toggle_check(hwnd, s, at);
      break;
    case VK_RETURN: notify_plain(hwnd, NM_RETURN); break;
  }
}

LRESULT tree_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto created = store().create(hwnd);
    HDC dc = GetDC(nullptr);
    // The default indent is 19 pixels at 96 DPI; at 120 DPI MulDiv rounds 23.75 to 24.
    created->indent = MulDiv(19, GetDeviceCaps(dc, LOGPIXELSX), 96);
    // The bar hides (taking WS_VSCROLL away) while every row fits, and comes back when not.
    DWORD style = DWORD(reinterpret_cast<const CREATESTRUCTW*>(lp)->style);
    created->wants_bar = (style & WS_VSCROLL) && !(style & TVS_NOSCROLL);
    ReleaseDC(nullptr, dc);
  }
  auto held = store().find(hwnd);
  // Messages that arrive before WM_NCCREATE or after the state was dropped have no state to work
  // on and get the default handling.
  if (!held) return DefWindowProcW(hwnd, msg, wp, lp);
  TreeState& s = *held;
  switch (msg) {
    case WM_NCDESTROY:
      store().drop(hwnd);
      break;
    case WM_DESTROY:
      // Deletes every item while the window and its state still exist, so the parent gets its
      // deletion notices and can free what it attached.
      delete_item(hwnd, s, 0);
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wp);
      if (lp) redraw(hwnd, s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s.focused = msg == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify_plain(hwnd, s.focused ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    case WM_SIZE:
      // A new size changes how many rows fit, so the top row and the bar are worked out again.
      redraw(hwnd, s);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole window
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) paint_tree(hwnd, dc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      tap(hwnd, s, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_LBUTTONUP:
      if (s.pressed) {
        s.pressed = false;
        notify_plain(hwnd, NM_CLICK);
      }
      return 0;
    case WM_KEYDOWN:
      key(hwnd, s, wp);
      return 0;
    case WM_VSCROLL:
      scroll(hwnd, s, wp);
      return 0;
    case TVM_INSERTITEMW:
      return reinterpret_cast<LRESULT>(insert_item(hwnd, s, reinterpret_cast<const TVINSERTSTRUCTW*>(lp)));
    case TVM_DELETEITEM: {
      auto h = reinterpret_cast<HTREEITEM>(lp);
      // A null handle means every item here, as TVI_ROOT does. A handle that leads to no item
      // takes the path below and fails, so it cannot empty the tree.
      if (!h || h == TVI_ROOT) return delete_item(hwnd, s, 0);
      ItemId id = to_id(s, h);
      return id && delete_item(hwnd, s, id);
    }
    case TVM_EXPAND:
      return expand(hwnd, s, to_id(s, reinterpret_cast<HTREEITEM>(lp)), UINT(wp));
    case TVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc) return FALSE;
      HTREEITEM h = nullptr;
      // On input the start of the rectangle holds the item's handle. It is copied out first,
      // because the same memory receives the answer.
      std::memcpy(&h, rc, sizeof h);
      ItemId id = to_id(s, h);
      // Refuses rows hidden by a collapsed ancestor; a row merely scrolled out of the window still
      // has a rectangle.
      if (!id || s.model.visible_index(id) < 0) return FALSE;
      HDC dc = GetDC(hwnd);
      RowParts p = row_parts(hwnd, dc, s, id);
      ReleaseDC(hwnd, dc);
      *rc = wp ? p.label : p.row;
      return TRUE;
    }
    case TVM_GETCOUNT:
      return LRESULT(s.model.count());
    case TVM_GETINDENT:
      return s.indent;
    case TVM_SETINDENT:
      s.indent = std::max(0, int(wp));
      redraw(hwnd, s);
      return TRUE;
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wp == TVSIL_NORMAL ? s.normal : wp == TVSIL_STATE ? s.states : nullptr);
    case TVM_SETIMAGELIST: {
      HIMAGELIST* slot = wp == TVSIL_NORMAL ? &s.normal : wp == TVSIL_STATE ? &s.states : nullptr;
      if (!slot) return 0;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lp);
      redraw(hwnd, s);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(next_item(hwnd, s, UINT(wp), reinterpret_cast<HTREEITEM>(lp)));
    case TVM_SELECTITEM: {
      auto h = reinterpret_cast<HTREEITEM>(lp);
      ItemId id = to_id(s, h);
      // A null handle is a valid request to clear the selection or the drop highlight. A handle
      // that is not null but leads to no item is refused, so that it does not clear them by
      // accident.
      if (h && !id) return FALSE;
      switch (wp) {
        case TVGN_CARET:
          return select(hwnd, s, id, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
          s.drop = id;
          redraw(hwnd, s);
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (!id || !ensure_visible(hwnd, s, id)) return FALSE;
          // redraw() clamps this, so an item among the last rows may end up lower than the top of
          // the window.
          s.top = s.model.visible_index(id);
          redraw(hwnd, s);
          return TRUE;
      }
      return FALSE;
    }
    case TVM_GETITEMW:
      return get_item(s, reinterpret_cast<TVITEMW*>(lp));
    case TVM_SETITEMW: {
      const auto* in = reinterpret_cast<const TVITEMW*>(lp);
      ItemId id = in ? to_id(s, in->hItem) : 0;
      if (!id) return FALSE;
      set_fields(s, id, *in);
      redraw(hwnd, s);
      return TRUE;
    }
    case TVM_GETITEMSTATE:
      return LRESULT(state_bits(s, to_id(s, reinterpret_cast<HTREEITEM>(wp))) & UINT(lp));
    case TVM_GETVISIBLECOUNT:
      return rows_shown(hwnd, s);
    case TVM_HITTEST:
      return reinterpret_cast<LRESULT>(hit_test(hwnd, s, reinterpret_cast<TVHITTESTINFO*>(lp)));
    case TVM_ENSUREVISIBLE:
      return ensure_visible(hwnd, s, to_id(s, reinterpret_cast<HTREEITEM>(lp)));
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      TreeModel::Less less = less_by_text;
      HTREEITEM parent = reinterpret_cast<HTREEITEM>(lp);
      if (msg == TVM_SORTCHILDRENCB) {
        const auto* sort = reinterpret_cast<const TVSORTCB*>(lp);
        if (!sort || !sort->lpfnCompare) return FALSE;
        parent = sort->hParent;
        // The program's function compares the items' params, not their texts. The lambda keeps
        // just the pointer to the sender's structure, which is enough because the sort ends before
        // this message returns.
        less = [sort](const TreeItem& a, const TreeItem& b) {
          return sort->lpfnCompare(a.param, b.param, sort->lParam) < 0;
        };
      }
      ItemId id = to_id(s, parent);
      // Without this check a handle that leads to no item would become id 0 and sort the top
      // items.
      if (parent && parent != TVI_ROOT && !id) return FALSE;
      bool ok = s.model.sort_children(id, wp != 0, less);
      redraw(hwnd, s);
      return ok;
    }
    case TVM_SETITEMHEIGHT: {
      int old = row_height(hwnd, s);
      // Zero or a negative height is stored as -1, which stands for no custom height.
      s.custom_height = int(wp) <= 0 ? -1 : int(wp);
      redraw(hwnd, s);
      return old;
    }
    case TVM_GETITEMHEIGHT:
      return row_height(hwnd, s);
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
      COLORREF& c = msg == TVM_SETBKCOLOR ? s.background : s.text;
      COLORREF old = c;
      c = COLORREF(lp);
      InvalidateRect(hwnd, nullptr, FALSE);
      // CLR_NONE marks a colour that was not set and is returned as -1. The plain conversion would
      // give a large positive number where LRESULT has 64 bits.
      return old == CLR_NONE ? LRESULT(-1) : LRESULT(old);
    }
    case TVM_GETBKCOLOR:
      return s.background == CLR_NONE ? LRESULT(-1) : LRESULT(s.background);
    case TVM_GETTEXTCOLOR:
      return s.text == CLR_NONE ? LRESULT(-1) : LRESULT(s.text);
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC tree_window_proc() { return tree_proc; }

namespace {

// Asks the parent for the parts of an item in `mask`; with TVIF_DI_SETITEM its answer is kept.
TVITEMW ask_parent(HWND hwnd, const TreeState& s, ItemId id, UINT mask, WCHAR* buffer, int size) {
  NMTVDISPINFOW info{};
  const TreeItem* item = s.model.find(id);
  info.item.mask = mask;
  info.item.hItem = to_handle(id);
  info.item.state = state_bits(s, id);
  info.item.stateMask = UINT(-1);
  info.item.lParam = item ? item->param : 0;
  info.item.pszText = buffer;
  info.item.cchTextMax = size;
  // Starts as an empty string, so a parent that does not answer yields no text instead of stack
  // contents.
  if (buffer && size > 0) buffer[0] = 0;
  notify(hwnd, TVN_GETDISPINFOW, info.hdr);
  if (info.item.mask & TVIF_DI_SETITEM) {
    // The state is looked up again by window because `s` is read-only here and the parent may have
    // destroyed the window or deleted the item while answering.
    if (auto held = store().find(hwnd); held && held->model.find(id)) {
      TreeItem& kept = *held->model.edit(id);
      // set_text() also clears the callback flag when a real text comes back, so the parent is not
      // asked for it again.
      if ((mask & TVIF_TEXT) && info.item.pszText) set_text(kept, info.item.pszText);
      if (mask & TVIF_IMAGE) kept.image = info.item.iImage;
      if (mask & TVIF_SELECTEDIMAGE) kept.selected_image = info.item.iSelectedImage;
    }
  }
  return info.item;
}

}  // namespace

std::u16string shown_text(HWND hwnd, const TreeState& s, ItemId id) {
  const TreeItem* item = s.model.find(id);
  if (!item) return {};
  if (!item->text_callback) return item->text;
  WCHAR buffer[260];
  TVITEMW answer = ask_parent(hwnd, s, id, TVIF_TEXT, buffer, 260);
  // The parent may point at a text of its own instead of filling the buffer.
  if (!answer.pszText || answer.pszText == LPSTR_TEXTCALLBACKW) return {};
  // The parent may have filled the whole buffer without a terminator, so the last place is forced
  // to zero before the string is read.
  if (answer.pszText == buffer) buffer[259] = 0;
  return std::u16string(reinterpret_cast<const char16_t*>(answer.pszText));
}

int shown_image(HWND hwnd, const TreeState& s, ItemId id, bool selected) {
  const TreeItem* item = s.model.find(id);
  if (!item) return 0;
  int image = selected ? item->selected_image : item->image;
  if (image != I_IMAGECALLBACK) return image;
  UINT mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
  // An image needs no text buffer, so ask_parent() gets null and a size of 0. The answer comes
  // back in the field that was asked for.
  TVITEMW answer = ask_parent(hwnd, s, id, mask, nullptr, 0);
  return selected ? answer.iSelectedImage : answer.iImage;
}

StateValue describe_tree(HWND tree) {
  auto s = store().find(tree);
  if (!s) return {};
  bool checks = (GetWindowLongW(tree, GWL_STYLE) & TVS_CHECKBOXES) != 0;
  StateValue rows = StateValue::list();
  for (ItemId id : s->model.visible()) {
    const TreeItem& item = *s->model.find(id);
    StateValue row = StateValue::object().set("text", ce::to_utf8(shown_text(tree, *s, id))).set("depth", s->model.depth(id));
    // Left out for items that show no box, so a reader can tell a leaf from a collapsed item.
    if (s->model.has_children(id)) row.set("expanded", item.expanded);
    if (checks) row.set("checked", (item.state >> 12 & 0xF) == 2);
    // Where a script taps: the label and the box, in screen pixels, on the rows shown.
    int index = s->model.visible_index(id);
    if (index >= s->top && index < s->top + rows_shown(tree, *s)) {
      HDC dc = GetDC(tree);
      RowParts p = row_parts(tree, dc, *s, id);
      ReleaseDC(tree, dc);
      auto screen = [&](RECT r) {
        // A RECT is laid out as two points, so both corners are converted in one call.
        MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return StateValue::ints({r.left, r.top, r.right, r.bottom});
      };
      row.set("rect", screen(p.label));
      // An empty rectangle means that the row has no box to tap, and the key is left out.
      if (p.button.right > p.button.left) row.set("button", screen(p.button));
    }
    rows.push(std::move(row.set("selected", id == s->caret)));
  }
  return StateValue::object().set("top", s->top).set("count", int(s->model.count())).set("rows", std::move(rows));
}

}  // namespace ce::commctrl
