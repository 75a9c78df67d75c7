/*
 * Holds the text, applies edits to it and remembers one change to reverse. Insertions are filtered
 * and then go to put, which fits them to the limit and replaces the selection; deletions go to
 * erase. Both record the characters they take out before altering the string, and both leave the
 * caret and anchor together at the edit. Undo swaps the recorded change with its inverse.
 */
#include "coredll/controls/edit_text.h"

#include <algorithm>

namespace ce::controls {
namespace {

bool is_break(char16_t c) { return c == u'\r' || c == u'\n'; }
bool is_space(char16_t c) { return c == u' ' || c == u'\t' || is_break(c); }

// Only A to Z changes; accented and other letters pass through as they are.
char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
char16_t upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// A single line keeps what comes before its first line break.
std::u16string_view first_line(std::u16string_view s) {
  size_t cut = s.find_first_of(u"\r\n");
  return cut == std::u16string_view::npos ? s : s.substr(0, cut);
}

}  // namespace

void EditText::set_text(std::u16string_view text) {
  text_ = std::u16string(rules.multiline ? text : first_line(text));
  anchor_ = caret_ = 0;
  modified_ = false;
  undo_ = {};
}

std::u16string EditText::selected() const {
  return text_.substr(selection_start(), selection_end() - selection_start());
}

void EditText::select(size_t anchor, size_t caret) {
  caret_ = std::min(caret, text_.size());
  // The caret is clamped first, so the anchor copied from it is also within the text.
  if (anchor == SIZE_MAX) {
    anchor_ = caret_;
    return;
  }
  anchor_ = std::min(anchor, text_.size());
}

void EditText::move_caret(size_t to, bool extend) {
  caret_ = std::min(to, text_.size());
  if (!extend) anchor_ = caret_;
}

std::u16string EditText::filtered(std::u16string_view in, bool typed, bool& refused) const {
  refused = false;
  std::u16string out(rules.multiline ? in : first_line(in));
  if (!typed) return out;
  for (char16_t& c : out) {
    if (rules.digits_only && !(c >= u'0' && c <= u'9')) {
      refused = true;
      // Pasting "12a" under digits_only inserts nothing, not "12".
      return {};
    }
    if (rules.lowercase) c = lower(c);
    // Uppercase is applied last, so it wins when both cases are set.
    if (rules.uppercase) c = upper(c);
  }
  return out;
}

EditOutcome EditText::type(std::u16string_view text) {
  bool refused = false;
  std::u16string in = filtered(text, true, refused);
  if (refused) return EditOutcome::Refused;
  // A single character typed after the last one extends the same undo step.
  return put(std::move(in), true, text.size() == 1);
}

EditOutcome EditText::replace(std::u16string_view text, bool undoable) {
  bool refused = false;
  return put(filtered(text, false, refused), undoable, false);
}

EditOutcome EditText::put(std::u16string in, bool undoable, bool typing) {
  const size_t from = selection_start(), to = selection_end();
  if (in.empty() && from == to) return EditOutcome::Unchanged;
  // The room left once the selection is gone; a "\r\n" is not split by the cut.
  const size_t kept = text_.size() - (to - from);
  // set_text may leave more than the limit, and the comparison keeps the unsigned subtraction from
  // wrapping. With limit 10, 8 characters and 3 selected, kept is 5 and so is room.
  const size_t room = kept >= rules.limit ? 0 : rules.limit - kept;
  bool cut = in.size() > room;
  if (cut) {
    size_t n = room;
    if (n > 0 && in[n - 1] == u'\r' && n < in.size() && in[n] == u'\n') --n;
    in.resize(n);
    if (in.empty() && from == to) return EditOutcome::Full;
  }
  if (undoable) {
    // Typing "a" then "b" at 0 makes one step with at 0 and inserted 2. A caret moved elsewhere no
    // longer equals at + inserted, so the next character starts a new step.
    bool extends = typing && undo_.valid && undo_.typing && from == to && from == undo_.at + undo_.inserted;
    if (extends) {
      undo_.inserted += in.size();
    } else {
      undo_ = Undo{true, from, text_.substr(from, to - from), in.size(), typing, false};
    }
  } else {
    // An unrecorded change shifts positions, so the earlier step would no longer match the text
    // and is dropped.
    undo_ = {};
  }
  text_.replace(from, to - from, in);
  anchor_ = caret_ = from + in.size();
  modified_ = true;
  return cut ? EditOutcome::Truncated : EditOutcome::Changed;
}

void EditText::erase(size_t from, size_t to, bool backspace) {
  // A backspace just before the last one, or one that takes back the last character typed,
  // stays in the same undo step.
  if (backspace && undo_.valid && undo_.erasing && undo_.inserted == 0 && to == undo_.at) {
    // Backspacing "c" from "abc" sets at to 2; backspacing "b" then makes removed "bc" and at 1.
    // Characters go in at the front because the run moves left.
    undo_.removed.insert(0, text_.substr(from, to - from));
    undo_.at = from;
  } else if (backspace && undo_.valid && undo_.typing && undo_.inserted >= to - from && from >= undo_.at &&
             to == undo_.at + undo_.inserted) {
    // With at 0 and inserted 2, a backspace from 2 leaves inserted 1, and undo still restores what
    // was there before the typing.
    undo_.inserted -= to - from;
  } else {
    undo_ = Undo{true, from, text_.substr(from, to - from), 0, false, backspace};
  }
  text_.erase(from, to - from);
  anchor_ = caret_ = from;
  modified_ = true;
}

bool EditText::erase_back() {
  if (has_selection()) {
    erase(selection_start(), selection_end(), false);
    return true;
  }
  if (caret_ == 0) return false;
  erase(previous(caret_), caret_, true);
  return true;
}

bool EditText::erase_forward() {
  if (has_selection()) {
    erase(selection_start(), selection_end(), false);
    return true;
  }
  if (caret_ >= text_.size()) return false;
  erase(caret_, next(caret_), false);
  return true;
}

bool EditText::undo() {
  if (!undo_.valid) return false;
  // The step is copied because undo_ is overwritten below with its inverse.
  Undo u = undo_;
  std::u16string put_back = text_.substr(u.at, u.inserted);
  text_.replace(u.at, u.inserted, u.removed);
  // What was put back is selected, and the undo step becomes the inverse: undo again redoes.
  anchor_ = u.at;
  caret_ = u.at + u.removed.size();
  // Undoing "abc" typed into an empty text stores removed "abc" and inserted 0, so the next call
  // puts it back. Both run flags are false, so later typing starts a fresh step.
  undo_ = Undo{true, u.at, std::move(put_back), u.removed.size(), false, false};
  modified_ = true;
  return true;
}

size_t EditText::previous(size_t pos) const {
  pos = std::min(pos, text_.size());
  if (pos == 0) return 0;
  // In "ab\r\ncd", going back from 4 gives 2, so the caret does not stop inside the pair.
  if (pos >= 2 && text_[pos - 1] == u'\n' && text_[pos - 2] == u'\r') return pos - 2;
  return pos - 1;
}

size_t EditText::next(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == u'\r' && pos + 1 < text_.size() && text_[pos + 1] == u'\n') return pos + 2;
  return pos + 1;
}

size_t EditText::word_start(size_t pos) const {
  pos = std::min(pos, text_.size());
  while (pos > 0 && !is_space(text_[pos - 1])) --pos;
  return pos;
}

size_t EditText::word_end(size_t pos) const {
  pos = std::min(pos, text_.size());
  while (pos < text_.size() && !is_space(text_[pos])) ++pos;
  return pos;
}

size_t EditText::previous_word(size_t pos) const {
  pos = std::min(pos, text_.size());
  while (pos > 0 && is_space(text_[pos - 1])) --pos;
  // In "ab cd", going back from 3 skips the space to 2 and then reaches 0.
  return word_start(pos);
}

size_t EditText::next_word(size_t pos) const {
  // Leaving the current word comes first: in "ab cd", 0 goes to 2, then over the space to 3.
  pos = word_end(pos);
  while (pos < text_.size() && is_space(text_[pos])) ++pos;
  return pos;
}

}  // namespace ce::controls
