// The EDIT control's messages: its text, its selection and the EM_* requests, focus and the
// dialog code. Input is in edit_input.cpp, the view in edit_view.cpp.
#include <algorithm>

#include "coredll/controls/controls.h"
#include "coredll/controls/drawing.h"
#include "coredll/controls/edit.h"
#include "coredll/internal/control_state.h"
#include "base/utf.h"

namespace ce::controls {
namespace {

// Holds the state of all edits by window handle, from WM_NCCREATE to WM_NCDESTROY.
StateStore<EditState>& store() {
  static StateStore<EditState> s;
  return s;
}

constexpr size_t kNoLimit = 0x7FFFFFFE;

// With a capacity of 4, "hello" becomes "hel" and a zero when terminated, or "hell" without one.
// The result counts the characters copied, never the terminator.
LRESULT copy_out(std::u16string_view text, size_t cap, LPARAM buffer, bool terminate) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (!out || cap == 0) return 0;
  size_t n = std::min(text.size(), terminate ? cap - 1 : cap);
  std::copy_n(text.data(), n, out);
  if (terminate) out[n] = 0;
  return LRESULT(n);
}

void set_style_bit(HWND hwnd, DWORD bit, bool on) {
  DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  SetWindowLongW(hwnd, GWL_STYLE, LONG(on ? style | bit : style & ~bit));
}

// A line number from a character index; -1 is the caret's line.
size_t line_from(const EditState& s, WPARAM wp) {
  // A negative index is replaced by the start of the selection, so with text selected the answer
  // is the line where the selection begins.
  size_t pos = intptr_t(wp) < 0 ? s.model.selection_start() : size_t(wp);
  return line_of(s.lines, pos);
}

void focus_in(HWND hwnd, EditState& s) {
  s.focus = true;
  // The system has one caret per message queue, so it is created when focus arrives and destroyed
  // when it leaves. It starts hidden, and is placed before it is shown.
  CreateCaret(hwnd, nullptr, std::max(1, scaled(1)), s.line_height);
  place_caret(hwnd, s);
  ShowCaret(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_parent(hwnd, EN_SETFOCUS);
}

void focus_out(HWND hwnd, EditState& s) {
  s.focus = false;
  // Ends a drag in progress, so later stylus moves do not extend the selection.
  s.tracking = false;
  DestroyCaret();
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_parent(hwnd, EN_KILLFOCUS);
}

// Single-line edits want the left and right keys and leave up and down to move between a
// dialog's fields; multi-line edits want every key but the ones that belong to the dialog:
// Escape, Tab, and Enter without ES_WANTRETURN (the default button's).
LRESULT dialog_code(HWND hwnd, LPARAM lp) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL;
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  const DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  const bool key = m && m->message == WM_KEYDOWN;
  if (!(style & ES_MULTILINE)) {
    // Without a key message the arrows are claimed in general; when a particular key is asked
    // about, only left and right are.
    if (!key || m->wParam == VK_LEFT || m->wParam == VK_RIGHT) code |= DLGC_WANTARROWS;
    return code;
  }
  code |= DLGC_WANTARROWS;
  if (!key) return code | DLGC_WANTALLKEYS;
  switch (m->wParam) {
    case VK_ESCAPE:
    case VK_TAB:
      // Leaves out DLGC_WANTALLKEYS, which hands this key to the dialog.
      return code;
    case VK_RETURN:
      return (style & ES_WANTRETURN) ? code | DLGC_WANTALLKEYS : code;
    default:
      return code | DLGC_WANTALLKEYS;
  }
}

// Handles EM_SETSEL. A negative end means the end of the text, so 0 and -1 select everything; with
// a negative start, lp is ignored and the current caret is used.
void set_selection(HWND hwnd, EditState& s, WPARAM wp, LPARAM lp) {
  intptr_t start = intptr_t(wp), end = intptr_t(lp);
  if (start < 0) {
    s.model.select(SIZE_MAX, s.model.caret());
  } else {
    s.model.select(size_t(start), end < 0 ? s.model.size() : size_t(end));
  }
  selection_changed(hwnd, s);
}

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto created = store().create(hwnd);
    // Sets the rules from the style before any later message can reach the model.
    apply_style(hwnd, *created);
  }
  // The shared pointer keeps the state valid through this call, even when WM_NCDESTROY drops it or
  // a notified parent destroys the window.
  auto sp = store().find(hwnd);
  if (!sp) return DefWindowProcW(hwnd, msg, wp, lp);
  EditState& s = *sp;
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      apply_style(hwnd, s);
      // The name can be a resource ordinal instead of a pointer, and reading that as a string
      // would fault.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s.model.set_text(ce::view16(cs->lpszName));
      // Lays out the first text without notifying, so the parent hears of no change while the
      // control is being created.
      text_changed(hwnd, s, EditOutcome::Changed, false);
      return 0;
    }
    case WM_NCDESTROY:
      store().drop(hwnd);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) paint_edit(hwnd, hdc, s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // painting fills the background
    case WM_SIZE:
    case WM_STYLECHANGED:
      // The order matters: the style decides how text is laid out, and scrolling and the caret's
      // place depend on the resulting lines.
      apply_style(hwnd, s);
      lay_out(hwnd, s);
      scroll_to_caret(hwnd, s, false);
      place_caret(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wp);
      lay_out(hwnd, s);
      if (s.focus) {
        // A caret keeps the height it was created with, so a new font needs a new one. CreateCaret
        // replaces the old caret and leaves the new one hidden until ShowCaret.
        CreateCaret(hwnd, nullptr, std::max(1, scaled(1)), s.line_height);
        place_caret(hwnd, s);
        ShowCaret(hwnd);
      }
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT:
      // A null pointer clears the text.
      s.model.set_text(lp ? ce::view16(reinterpret_cast<const void*>(lp)) : std::u16string_view());
      // The old scroll position refers to the old text, so the view returns to the start before
      // the new layout.
      s.first_line = 0;
      s.scroll_x = 0;
      text_changed(hwnd, s, EditOutcome::Changed);
      return TRUE;
    case WM_GETTEXT:
      return copy_out(s.model.text(), size_t(wp), lp, true);
    case WM_GETTEXTLENGTH:
      return LRESULT(s.model.size());
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      focus_in(hwnd, s);
      return 0;
    case WM_KILLFOCUS:
      focus_out(hwnd, s);
      return 0;
    case WM_GETDLGCODE:
      return dialog_code(hwnd, lp);
    case WM_KEYDOWN:
      // Keys that edit_key does not use go on to the default procedure.
      if (edit_key(hwnd, s, wp)) return 0;
      break;
    case WM_CHAR:
      edit_char(hwnd, s, WCHAR(wp));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      edit_stylus(hwnd, s, msg, lp);
      return 0;
    case WM_VSCROLL:
      scroll_by_bar(hwnd, s, LOWORD(wp));
      return 0;
    case WM_CAPTURECHANGED:
      // Once another window takes the capture the release will not arrive here, so the drag ends
      // now.
      s.tracking = false;
      return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return edit_clipboard(hwnd, s, msg) ? TRUE : FALSE;

    case EM_GETSEL: {
      size_t from = s.model.selection_start(), to = s.model.selection_end();
      if (wp) *reinterpret_cast<DWORD*>(wp) = DWORD(from);
      if (lp) *reinterpret_cast<DWORD*>(lp) = DWORD(to);
      // The return value has 16 bits for each end, so larger positions are capped instead of
      // wrapping: 70000 is returned as 65535. The two optional pointers receive the full values.
      return MAKELONG(std::min<size_t>(from, 0xFFFF), std::min<size_t>(to, 0xFFFF));
    }
    case EM_SETSEL:
      set_selection(hwnd, s, wp, lp);
      return 0;
    case EM_REPLACESEL: {
      std::u16string_view text = lp ? ce::view16(reinterpret_cast<const void*>(lp)) : std::u16string_view();
      // The outcome of the replacement decides which notifications text_changed sends. A nonzero
      // wp is passed on as the undo flag.
      text_changed(hwnd, s, s.model.replace(text, wp != 0));
      return 0;
    }
    case EM_LIMITTEXT:
      // A limit of 0 asks for the largest one, kNoLimit.
      s.model.rules.limit = wp ? size_t(wp) : kNoLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return LRESULT(s.model.rules.limit);
    case EM_GETLINECOUNT:
      return LRESULT(s.lines.size());
    case EM_LINEINDEX: {
      // A negative number means the line with the caret; a number past the last line gives -1.
      size_t n = intptr_t(wp) < 0 ? line_of(s.lines, s.model.caret()) : size_t(wp);
      return n < s.lines.size() ? LRESULT(s.lines[n].start) : -1;
    }
    case EM_LINELENGTH:
      // An index beyond the text has no line and returns 0; a negative one passes through to
      // line_from.
      if (intptr_t(wp) >= 0 && size_t(wp) > s.model.size()) return 0;
      return LRESULT(s.lines[line_from(s, wp)].length);
    case EM_LINEFROMCHAR:
      return LRESULT(line_from(s, wp));
    case EM_GETLINE: {
      // The buffer's first WORD holds its size in characters; the line is not terminated.
      auto* buffer = reinterpret_cast<WORD*>(lp);
      if (!buffer || wp >= s.lines.size()) return 0;
      // The size must be read before the copy, because the text overwrites the same WORD.
      size_t cap = *buffer;
      const EditLine& l = s.lines[wp];
      return copy_out(std::u16string_view(s.model.text()).substr(l.start, l.length), cap, lp, false);
    }
    case EM_SCROLL: {
      // Lines, pages or the ends, as the bar does; a single-line edit has nothing to scroll.
      if (!(GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE) || wp > SB_PAGEDOWN) return FALSE;
      // The low word holds the signed result of the scroll and the high word says it was handled.
      // Going through SHORT keeps a negative value intact: -3 becomes 0xFFFD.
      return MAKELRESULT(WORD(SHORT(scroll_by_bar(hwnd, s, WORD(wp)))), TRUE);
    }
    case EM_SCROLLCARET:
      if (scroll_to_caret(hwnd, s, false)) InvalidateRect(hwnd, nullptr, TRUE);
      place_caret(hwnd, s);
      return TRUE;
    case EM_GETFIRSTVISIBLELINE: {
      if (GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE) return s.first_line;
      // For a single line the answer is a character, not a line: the one at the top left of the
      // text area, which changes as the text scrolls sideways.
      RECT a = text_area(hwnd, s);
      return LRESULT(char_at(hwnd, s, POINT{a.left, a.top}));
    }
    case EM_LINESCROLL: {
      if (!(GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE)) return FALSE;
      s.first_line = std::clamp(s.first_line + int(lp), 0, std::max(0, int(s.lines.size()) - 1));
      // A column counts as half the line height, at least one pixel: with lines of 16, a wp of 3
      // scrolls 24 pixels. The left edge is the only limit applied here.
      s.scroll_x = std::max(0, s.scroll_x + int(wp) * std::max(1, s.line_height / 2));
      sync_scroll_bar(hwnd, s);
      place_caret(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_CANUNDO:
      return s.model.can_undo() ? TRUE : FALSE;
    case EM_UNDO:
      return edit_clipboard(hwnd, s, WM_UNDO) ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      s.model.forget_undo();
      return 0;
    case EM_GETMODIFY:
      return s.model.modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
      s.model.set_modified(wp != 0);
      return 0;
    case EM_SETPASSWORDCHAR:
      s.password = WCHAR(wp);
      // The style bit must follow the character, because apply_style runs again on WM_SIZE and
      // WM_STYLECHANGED and clears the character of an edit without ES_PASSWORD.
      set_style_bit(hwnd, ES_PASSWORD, wp != 0);
      // The text itself is the same, but its shown form is not, so it is laid out again and the
      // window text is renewed without notifying the parent.
      text_changed(hwnd, s, EditOutcome::Unchanged, false);
      return 0;
    case EM_GETPASSWORDCHAR:
      return s.password;
    case EM_SETREADONLY:
      s.read_only = wp != 0;
      set_style_bit(hwnd, ES_READONLY, wp != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_SETMARGINS: {
      int left = LOWORD(lp), right = HIWORD(lp);
      // EC_USEFONTINFO in either word asks for a margin taken from the font, half the average
      // character width: a width of 7 gives 3.
      if (LOWORD(lp) == EC_USEFONTINFO || HIWORD(lp) == EC_USEFONTINFO) {
        HDC hdc = GetDC(hwnd);
        TEXTMETRICW tm{};
        HGDIOBJ old = SelectObject(hdc, font_or_system(s.font));
        GetTextMetricsW(hdc, &tm);
        SelectObject(hdc, old);
        ReleaseDC(hwnd, hdc);
        if (LOWORD(lp) == EC_USEFONTINFO) left = tm.tmAveCharWidth / 2;
        if (HIWORD(lp) == EC_USEFONTINFO) right = tm.tmAveCharWidth / 2;
      }
      // The flags in wp choose which margins change; the other keeps its value.
      if (wp & EC_LEFTMARGIN) s.margin_left = left;
      if (wp & EC_RIGHTMARGIN) s.margin_right = right;
      text_changed(hwnd, s, EditOutcome::Unchanged, false);
      return 0;
    }
    case EM_GETMARGINS:
      return MAKELONG(s.margin_left, s.margin_right);
    case EM_GETRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      if (out) *out = text_area(hwnd, s);
      return 0;
    }
    case EM_POSFROMCHAR: {
      // An index equal to the size is valid and names the place after the last character.
      if (size_t(wp) > s.model.size()) return -1;
      POINT p = position_of(hwnd, s, size_t(wp));
      return MAKELONG(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
    }
    case EM_CHARFROMPOS: {
      // The words are read as signed so that points left of or above the client area survive:
      // 0xFFFF is -1.
      POINT p{SHORT(LOWORD(lp)), SHORT(HIWORD(lp))};
      size_t pos = char_at(hwnd, s, p);
      // The character goes in the low word and its line in the high word, each capped at 65535.
      return MAKELONG(WORD(std::min<size_t>(pos, 0xFFFF)), WORD(std::min<size_t>(line_of(s.lines, pos), 0xFFFF)));
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC edit_window_proc() { return edit_proc; }

std::shared_ptr<EditState> edit_state(HWND edit) { return store().find(edit); }

// A masked text has one mask character for each real one, so positions in the shown text and in
// the model are the same.
std::u16string shown_text(const EditState& s) {
  if (!s.password) return s.model.text();
  return std::u16string(s.model.size(), char16_t(s.password));
}

void apply_style(HWND edit, EditState& s) {
  const DWORD style = DWORD(GetWindowLongW(edit, GWL_STYLE));
  EditRules& r = s.model.rules;
  // Set before the password lines below, which depend on it.
  r.multiline = style & ES_MULTILINE;
  r.digits_only = style & ES_NUMBER;
  r.lowercase = style & ES_LOWERCASE;
  r.uppercase = style & ES_UPPERCASE;
  s.read_only = style & ES_READONLY;
  // A password edit shows '*' until the program chooses another character; a multi-line edit
  // is never a password edit.
  if ((style & ES_PASSWORD) && !r.multiline && !s.password) s.password = L'*';
  if (!(style & ES_PASSWORD) || r.multiline) s.password = 0;
}

// Brings the view in line with the model after a change, and must follow each edit of the text.
// Layout comes first because scrolling and the caret use its lines; the notifications come last,
// when the control is consistent for a parent that queries it.
void text_changed(HWND edit, EditState& s, EditOutcome outcome, bool notify) {
  lay_out(edit, s);
  bool moved = scroll_to_caret(edit, s, notify && outcome != EditOutcome::Unchanged);
  (void)moved;
  place_caret(edit, s);
  InvalidateRect(edit, nullptr, TRUE);
  // The window's own text is what the window tree shows: masked in a password edit.
  const std::u16string shown = shown_text(s);
  // Goes straight to the default procedure: sending WM_SETTEXT to the control itself would come
  // back here and never end.
  DefWindowProcW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  if (!notify) return;
  // Text cut to the limit still changed, so Truncated sends EN_UPDATE, EN_CHANGE and then
  // EN_MAXTEXT, while Full sends EN_MAXTEXT alone.
  if (outcome == EditOutcome::Changed || outcome == EditOutcome::Truncated) {
    notify_parent(edit, EN_UPDATE);
    notify_parent(edit, EN_CHANGE);
  }
  if (outcome == EditOutcome::Truncated || outcome == EditOutcome::Full) notify_parent(edit, EN_MAXTEXT);
}

// The text has not changed, so the lines stay as they are and the parent is not notified.
void selection_changed(HWND edit, EditState& s) {
  scroll_to_caret(edit, s, false);
  place_caret(edit, s);
  InvalidateRect(edit, nullptr, TRUE);
}

StateValue describe_edit(HWND edit) {
  auto s = store().find(edit);
  if (!s) return {};
  StateValue out = StateValue::object();
  // Reports positions and flags but not the text, and for a password only whether a mask is in
  // use.
  out.set("selection", StateValue::ints({(long long)s->model.selection_start(), (long long)s->model.selection_end()}))
      .set("caret", (long long)s->model.caret())
      .set("lines", (long long)s->lines.size())
      .set("first_line", s->first_line)
      .set("modified", s->model.modified())
      .set("readonly", s->read_only)
      .set("password", s->password != 0);
  return out;
}

}  // namespace ce::controls
