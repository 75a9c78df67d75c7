// The entries of a combo box and its selection, kept apart from the window so that the list
// rules (indexes, shifting the selection, searching) stand on their own.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace ce::controls {

class ComboItems {
 public:
  struct Entry {
    std::u16string text;
    LPARAM data = 0;
  };

  int count() const { return int(entries_.size()); }
  const Entry* at(int index) const;

  // Appends (or, when sorted, puts the text before the first entry that compares greater,
  // ignoring case). Returns the new entry's index.
  int add(std::u16string text, bool sorted);
  // Inserts at `index` (-1: at the end). Returns the index, or CB_ERR when index > count.
  int insert(int index, std::u16string text);
  // Removes an entry. Returns the remaining count, or CB_ERR for a bad index.
  int remove(int index);
  void reset();

  bool set_data(int index, LPARAM data);

  // The selected index, or CB_ERR (-1) when nothing is selected.
  int selection() const { return selection_; }
  // Selects `index`; -1 or an index out of range clears the selection and returns false.
  bool select(int index);

  // The first entry after `start` (-1: from the top) whose text equals `text` ignoring case,
  // going round to the top and stopping at `start`; CB_ERR when there is none.
  int find_exact(int start, std::u16string_view text) const;

  // The entry the selection moves to when stepped by `delta` (keys), kept inside the list; the
  // first entry when nothing is selected; CB_ERR for an empty list.
  int stepped(int delta) const;

 private:
  std::vector<Entry> entries_;
  int selection_ = CB_ERR;
};

// Case folding for the comparisons of lists: ASCII and Latin-1 letters.
char16_t fold_case(char16_t c);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);
int compare_ignoring_case(std::u16string_view a, std::u16string_view b);

}  // namespace ce::controls
