// What the keys, the characters and the stylus do in an edit control, and its clipboard
// commands.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "coredll/controls/drawing.h"
#include "coredll/controls/edit.h"

namespace ce::controls {
namespace {

constexpr DWORD kDoubleTapMs = 500;
constexpr int kDoubleTapSlop = 4;  // pixels at 96 DPI

// The style is read from the window at each call, so a change of style takes effect at the next
// key.
bool multiline(HWND edit) { return GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE; }
// GetKeyState sets the high bit for a held key, which makes the SHORT negative.
bool down(int vk) { return GetKeyState(vk) < 0; }

void refuse() { MessageBeep(MB_OK); }

void put_on_clipboard(HWND edit, const std::u16string& text) {
  if (!OpenClipboard(edit)) return;
  EmptyClipboard();
  // CF_UNICODETEXT ends at a null, so one more unit is allocated and copied: 3 characters take 8
  // bytes.
  HLOCAL mem = LocalAlloc(LMEM_MOVEABLE, UINT((text.size() + 1) * sizeof(char16_t)));
  if (void* p = mem ? LocalLock(mem) : nullptr) {
    std::memcpy(p, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    LocalUnlock(mem);
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
    // failure.
    if (!SetClipboardData(CF_UNICODETEXT, mem)) LocalFree(mem);
  }
  CloseClipboard();
}

std::u16string from_clipboard(HWND edit) {
  std::u16string text;
  if (!OpenClipboard(edit)) return text;
  if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
    // The size in bytes becomes a bound in characters, 10 bytes giving 5, so the search for the
    // null stops inside the block even when there is none.
    size_t cap = LocalSize(mem) / sizeof(char16_t);
    if (const auto* p = static_cast<const char16_t*>(LocalLock(mem))) {
      // The text is copied while the clipboard is open, as the handle belongs to the clipboard and
      // is neither kept nor freed here.
      text.assign(p, std::find(p, p + cap, u'\0'));
      LocalUnlock(mem);
    }
  }
  CloseClipboard();
  return text;
}

// Typed characters and pasted text both come through here, so they obey the same rules and limit.
void typed(HWND edit, EditState& s, std::u16string_view text) {
  if (s.read_only) return refuse();
  EditOutcome o = s.model.type(text);
  if (o == EditOutcome::Refused) refuse();
  // Full is passed on too, although nothing went in, because text_changed tells the parent about
  // the limit.
  if (o != EditOutcome::Refused) text_changed(edit, s, o);
}

void erased(HWND edit, EditState& s, bool forward) {
  if (s.read_only) return refuse();
  // The model returns false at the very start or end of the text, and then nothing is laid out or
  // notified.
  if (forward ? s.model.erase_forward() : s.model.erase_back()) text_changed(edit, s, EditOutcome::Changed);
}

// The caret one line up or down, as near as it can be to where it is across.
size_t line_step(HWND edit, const EditState& s, int lines) {
  size_t caret = s.model.caret();
  int here = int(line_of(s.lines, caret));
  int n = std::clamp(here + lines, 0, int(s.lines.size()) - 1);
  if (n == here) return caret;
  return char_in_line(edit, s, size_t(n), position_of(edit, s, caret).x);
}

}  // namespace

bool edit_key(HWND edit, EditState& s, WPARAM vk) {
  const bool shift = down(VK_SHIFT), ctrl = down(VK_CONTROL);
  const EditText& m = s.model;
  const size_t caret = m.caret();
  // This refers into s.lines, so it must not be used after an edit lays the text out again; the
  // Delete case returns at once for that reason.
  const EditLine& line = s.lines[line_of(s.lines, caret)];
  size_t to = caret;
  switch (vk) {
    case VK_LEFT:
      // Without Shift a selection collapses to its near edge, whether or not Ctrl is down: with 2
      // to 5 selected, Left goes to 2 and Right to 5.
      to = (!shift && m.has_selection()) ? m.selection_start() : ctrl ? m.previous_word(caret) : m.previous(caret);
      break;
    case VK_RIGHT:
      to = (!shift && m.has_selection()) ? m.selection_end() : ctrl ? m.next_word(caret) : m.next(caret);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multiline(edit)) return false;
      // A view too short for one whole line still pages by one, otherwise the key would not move
      // the caret.
      int page = std::max(1, visible_lines(edit, s));
      int lines = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -page : page;
      to = line_step(edit, s, lines);
      break;
    }
    case VK_HOME:
      to = ctrl ? 0 : line.start;
      break;
    case VK_END:
      to = ctrl ? m.size() : line.start + line.length;
      break;
    case VK_DELETE:
      if (shift) {
        // With nothing selected the cut does nothing, and the key still counts as handled.
        edit_clipboard(edit, s, WM_CUT);
      } else {
        erased(edit, s, true);
      }
      return true;
    default:
      return false;
  }
  s.model.move_caret(to, shift);
  selection_changed(edit, s);
  return true;
}

void edit_char(HWND edit, EditState& s, WCHAR ch) {
  switch (ch) {
    case 0x01:  // Ctrl+A
      s.model.select(0, s.model.size());
      selection_changed(edit, s);
      return;
    case 0x03:  // Ctrl+C
      edit_clipboard(edit, s, WM_COPY);
      return;
    case 0x16:  // Ctrl+V
      edit_clipboard(edit, s, WM_PASTE);
      return;
    case 0x18:  // Ctrl+X
      edit_clipboard(edit, s, WM_CUT);
      return;
    case 0x1A:  // Ctrl+Z
      edit_clipboard(edit, s, WM_UNDO);
      return;
    case 0x08:
      erased(edit, s, false);
      return;
    case L'\r':
    case L'\n':
      // Either character inserts the full pair, which the movement and erase rules treat as one.
      // Being two units long, it forms its own undo step.
      if (multiline(edit)) typed(edit, s, u"\r\n");
      return;
    case L'\t':
      if (multiline(edit)) typed(edit, s, u"\t");
      return;
    default:
      // Control characters without a case above, such as Escape, are dropped before they reach the
      // text.
      if (ch < 0x20) return;
      char16_t c = char16_t(ch);
      typed(edit, s, std::u16string_view(&c, 1));
  }
}

void edit_stylus(HWND edit, EditState& s, UINT msg, LPARAM lp) {
  // The casts to SHORT keep the sign, since a captured stylus can be left of or above the client
  // area: 0xFFFB means -5, not 65531.
  POINT p{SHORT(LOWORD(lp)), SHORT(HIWORD(lp))};
  switch (msg) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != edit) SetFocus(edit);
      size_t pos = char_at(edit, s, p);
      DWORD now = DWORD(GetMessageTime());
      int slop = scaled(kDoubleTapSlop);
      // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 100 is
      // 116 ms.
      bool second = s.last_down_time && now - s.last_down_time <= kDoubleTapMs &&
                    std::abs(p.x - s.last_down.x) <= slop && std::abs(p.y - s.last_down.y) <= slop;
      if (second) {
        // A double tap selects the word under the stylus.
        s.model.select(s.model.word_start(pos), s.model.word_end(pos));
        // Clearing the time makes a third tap count as a first one.
        s.last_down_time = 0;
      } else {
        s.model.move_caret(pos, down(VK_SHIFT));
        // Zero means no earlier tap, so a real time of 0 is stored as 1.
        s.last_down_time = now ? now : 1;
        s.last_down = p;
      }
      s.tracking = true;
      // Capture keeps the moves and the release coming here when the stylus leaves the window.
      SetCapture(edit);
      selection_changed(edit, s);
      return;
    }
    case WM_MOUSEMOVE:
      if (!s.tracking) return;
      // The anchor stays where the press put it, so dragging extends the selection from there.
      s.model.move_caret(char_at(edit, s, p), true);
      selection_changed(edit, s);
      return;
    case WM_LBUTTONUP:
      if (!s.tracking) return;
      s.tracking = false;
      if (GetCapture() == edit) ReleaseCapture();
      return;
  }
}

bool edit_clipboard(HWND edit, EditState& s, UINT msg) {
  EditText& m = s.model;
  switch (msg) {
    case WM_COPY:
      // The text of a password edit never leaves it.
      if (s.password || !m.has_selection()) return false;
      put_on_clipboard(edit, m.selected());
      return true;
    case WM_CUT:
      if (s.password || s.read_only || !m.has_selection()) return false;
      put_on_clipboard(edit, m.selected());
      // A selection is known to exist here, so erase_back removes exactly that and not the
      // character before the caret.
      m.erase_back();
      text_changed(edit, s, EditOutcome::Changed);
      return true;
    case WM_CLEAR:
      if (s.read_only || !m.has_selection()) return false;
      m.erase_back();
      text_changed(edit, s, EditOutcome::Changed);
      return true;
    case WM_PASTE: {
      if (s.read_only) return false;
      std::u16string text = from_clipboard(edit);
      // Without this check an empty clipboard would go on to replace the selection with nothing.
      if (text.empty()) return false;
      typed(edit, s, text);
      return true;
    }
    case WM_UNDO:
      if (s.read_only || !m.undo()) return false;
      text_changed(edit, s, EditOutcome::Changed);
      return true;
  }
  return false;
}

}  // namespace ce::controls
