// The text of an edit control and what editing does to it: the selection, the rules that filter
// what is typed or pasted (digits only, one line, a case, a length limit), the modified flag and
// one level of undo. It knows nothing of windows or painting, so it is tested on its own.
//
// Positions are UTF-16 indexes, 0 to size(). The selection runs from the anchor (where it was
// started) to the caret (the end that moves); either may be the larger.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ce::controls {

struct EditRules {
  bool multiline = false;  // keeps line breaks; a single line stops at the first one
  bool digits_only = false;
  bool lowercase = false;
  bool uppercase = false;
  size_t limit = 32767;  // in characters
};

// What an edit that was asked for did.
enum class EditOutcome {
  Changed,    // the text changed (all of it went in)
  Truncated,  // the text changed but the limit cut what went in
  Unchanged,  // nothing to do (an empty insertion over an empty selection)
  Refused,    // nothing went in: a character the rules forbid
  Full,       // nothing went in: the text is at its limit
};

class EditText {
 public:
  EditRules rules;

  const std::u16string& text() const { return text_; }
  size_t size() const { return text_.size(); }

  // Replaces everything (WM_SETTEXT): the selection goes to the start and the undo and
  // modified state are cleared. The limit does not apply, as a program may put in more than
  // the user may type; a single line still stops at its first line break.
  void set_text(std::u16string_view text);

  size_t anchor() const { return anchor_; }
  size_t caret() const { return caret_; }
  size_t selection_start() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t selection_end() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool has_selection() const { return anchor_ != caret_; }
  std::u16string selected() const;
  // Positions past the end are taken as the end; an anchor of -1 (SIZE_MAX) selects nothing and
  // leaves the caret where it is.
  void select(size_t anchor, size_t caret);
  // Moves the caret; with `extend` the anchor stays, so the selection grows or shrinks.
  void move_caret(size_t to, bool extend);

  // Replaces the selection with text the user typed or pasted: the rules filter it (a character
  // they forbid refuses the whole of it) and the limit may cut it. The caret ends after it.
  EditOutcome type(std::u16string_view text);
  // Replaces the selection as a program asks (EM_REPLACESEL): no filtering beyond the line rule,
  // but the limit applies. `undoable` records it for undo.
  EditOutcome replace(std::u16string_view text, bool undoable);
  // Backspace: the selection, else the character (or line break) before the caret.
  bool erase_back();
  // Delete: the selection, else the character (or line break) after the caret.
  bool erase_forward();

  bool can_undo() const { return undo_.valid; }
  // Swaps the last change back; undoing again redoes it. False when there is nothing to undo.
  bool undo();
  void forget_undo() { undo_ = {}; }

  bool modified() const { return modified_; }
  void set_modified(bool m) { modified_ = m; }

  // Movement rules the keys use.
  size_t previous(size_t pos) const;  // one character back, a "\r\n" as one
  size_t next(size_t pos) const;
  size_t word_start(size_t pos) const;  // the start of the word at or before pos
  size_t word_end(size_t pos) const;    // the end of the word at or after pos
  size_t previous_word(size_t pos) const;
  size_t next_word(size_t pos) const;

 private:
  struct Undo {
    bool valid = false;
    size_t at = 0;            // where the change is
    std::u16string removed;   // what it took out
    size_t inserted = 0;      // how much it put in at `at`
    bool typing = false;      // a run of typing that the next character may extend
    bool erasing = false;     // a run of backspaces
  };

  std::u16string filtered(std::u16string_view in, bool typed, bool& refused) const;
  EditOutcome put(std::u16string in, bool undoable, bool typing);
  void erase(size_t from, size_t to, bool backspace);

  std::u16string text_;
  size_t anchor_ = 0, caret_ = 0;
  bool modified_ = false;
  Undo undo_;
};

}  // namespace ce::controls
