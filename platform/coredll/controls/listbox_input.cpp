// The list box under the stylus and the keys. A tap selects by the list's mode: the entry alone
// (single, extended), toggled (multiple), or the range from the anchor (extended with shift);
// dragging moves a single selection or stretches an extended range. A second tap on the same
// entry within the double-tap time is LBN_DBLCLK. The up and down keys, page keys, home and
// end move the caret, selecting as a tap would, except in a multiple-selection list, where the
// space key toggles the caret's entry.
#include <algorithm>

#include "coredll/controls/listbox.h"

namespace ce::controls {
namespace {

constexpr DWORD kDoubleTapMs = 500;

bool shift_down() { return GetKeyState(VK_SHIFT) < 0; }

std::vector<int> selected_now(const ListBoxState& s) { return s.items.selected(); }

// Selects for the mode as the stylus or a key reaching `index` does, and tells the parent when
// the selection changed.
void reach(HWND list, ListBoxState& s, int index, bool toggle, bool extend) {
  if (!s.items.at(index)) return;
  std::vector<int> before = selected_now(s);
  switch (selection_mode(list)) {
    case SelectionMode::Single:
      s.items.select(index);
      break;
    case SelectionMode::Multiple:
      if (toggle) s.items.set_selected(index, !s.items.at(index)->selected);
      break;
    case SelectionMode::Extended:
      if (extend && s.anchor != kNoEntry) {
        s.items.select_all(false);
        s.items.select_range(s.anchor, index, true);
      } else {
        s.items.select(index);
        s.anchor = index;
      }
      break;
    case SelectionMode::None:
      break;
  }
  s.caret = index;
  show_entry(list, s, index);
  InvalidateRect(list, nullptr, TRUE);
  if (selected_now(s) != before) notify_list(list, LBN_SELCHANGE);
}

}  // namespace

void stylus_down(HWND list, ListBoxState& s, POINT p) {
  if (GetFocus() != list) SetFocus(list);
  int index = entry_at(s, p);
  if (index == kNoEntry) return;
  DWORD now = DWORD(GetMessageTime());
  bool double_tap = index == s.last_tap_item && now - s.last_tap_time <= kDoubleTapMs;
  s.last_tap_item = double_tap ? kNoEntry : index;
  s.last_tap_time = now;
  s.tracking = true;
  SetCapture(list);
  reach(list, s, index, true, shift_down());
  if (double_tap) notify_list(list, LBN_DBLCLK);
}

void stylus_move(HWND list, ListBoxState& s, POINT p) {
  SelectionMode mode = selection_mode(list);
  if (mode == SelectionMode::Multiple) return;
  // Above or below the rows the list scrolls towards the stylus, a row at a time.
  RECT rc{};
  GetClientRect(list, &rc);
  int index;
  if (p.y < 0) index = s.top - 1;
  else if (p.y >= rc.bottom) index = s.top + visible_rows(list, s);
  else index = entry_at(s, p);
  index = std::min(index, s.items.count() - 1);
  if (index < 0 || index == s.caret) return;
  reach(list, s, index, false, mode == SelectionMode::Extended);
}

void stylus_up(HWND list, ListBoxState& s) {
  s.tracking = false;
  if (GetCapture() == list) ReleaseCapture();
}

void stylus_cancelled(HWND list, ListBoxState& s) {
  s.tracking = false;
  notify_list(list, LBN_SELCANCEL);
}

void key_down(HWND list, ListBoxState& s, UINT vk) {
  int count = s.items.count();
  if (count == 0) return;
  if (GetWindowLongW(list, GWL_STYLE) & LBS_WANTKEYBOARDINPUT) {
    // The owner may take the key (-2), leave it to the list (-1) or name the entry to go to.
    HWND parent = GetParent(list);
    LRESULT r = parent ? SendMessageW(parent, WM_VKEYTOITEM, MAKEWPARAM(vk, s.caret), reinterpret_cast<LPARAM>(list)) : -1;
    if (r == -2) return;
    if (r >= 0 && r < count) {
      reach(list, s, int(r), false, false);
      return;
    }
  }
  int rows = visible_rows(list, s);
  int target;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: target = s.caret - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = s.caret + 1; break;
    case VK_PRIOR: target = s.caret - std::max(1, rows - 1); break;
    case VK_NEXT: target = s.caret + std::max(1, rows - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_SPACE:
      if (selection_mode(list) == SelectionMode::Multiple) reach(list, s, s.caret, true, false);
      return;
    default: return;
  }
  target = std::clamp(target, 0, count - 1);
  SelectionMode mode = selection_mode(list);
  if (mode == SelectionMode::Multiple || mode == SelectionMode::None) {
    s.caret = target;
    show_entry(list, s, target);
    InvalidateRect(list, nullptr, TRUE);
    return;
  }
  // With nothing selected the first key selects the caret's own entry.
  if (s.items.selection() == kNoEntry) target = s.caret;
  reach(list, s, target, false, shift_down());
}

void character(HWND list, ListBoxState& s, WCHAR ch) {
  // A letter goes to the next entry that begins with it.
  if (ch <= 0x20 || !has_strings(list)) return;
  std::u16string prefix(1, char16_t(ch));
  int found = s.items.find_prefix(s.caret, prefix);
  if (found != kNoEntry) reach(list, s, found, false, false);
}

}  // namespace ce::controls
