// The entries of a list (a list box, a combo box's list) and which of them are selected, kept
// apart from the window so that the list rules (indexes, sorted insertion, selection that
// follows its entries, searching) stand on their own.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace ce::controls {

// What the list calls answer for "no such entry" (LB_ERR and CB_ERR alike).
inline constexpr int kNoEntry = -1;

class ListItems {
 public:
  struct Entry {
    std::u16string text;
    LPARAM data = 0;
    bool selected = false;
  };

  int count() const { return int(entries_.size()); }
  const Entry* at(int index) const;

  // Appends (or, when sorted, puts the text after the last entry that does not compare greater,
  // ignoring case). Returns the new entry's index.
  int add(std::u16string text, bool sorted, LPARAM data = 0);
  // Inserts at `index` (-1: at the end). Returns the index, or kNoEntry when index > count.
  int insert(int index, std::u16string text, LPARAM data = 0);
  // Removes an entry. Returns the remaining count, or kNoEntry for a bad index.
  int remove(int index);
  void reset();
  // Makes room for `more` entries beyond the count; false when that cannot be had.
  bool reserve(size_t more);

  bool set_data(int index, LPARAM data);

  // Single selection: the first selected entry, or kNoEntry.
  int selection() const;
  // Selects `index` alone; -1 or an index out of range clears the selection and returns false.
  bool select(int index);

  // Multiple selection. Each returns false for an index out of range (and changes nothing).
  bool set_selected(int index, bool on);
  // Every entry from `first` to `last` (either order, clamped to the list).
  void select_range(int first, int last, bool on);
  void select_all(bool on);
  int selected_count() const;
  std::vector<int> selected() const;

  // The first entry after `start` (-1 or out of range: from the top) whose text equals `text`
  // (find_exact) or begins with it (find_prefix), ignoring case, going round to the top and
  // stopping at `start`; kNoEntry when there is none.
  int find_exact(int start, std::u16string_view text) const;
  int find_prefix(int start, std::u16string_view text) const;

  // The entry the selection moves to when stepped by `delta` (keys), kept inside the list; the
  // first entry when nothing is selected; kNoEntry for an empty list.
  int stepped(int delta) const;

 private:
  template <class Match>
  int find(int start, Match match) const;

  std::vector<Entry> entries_;
};

// Case folding for the comparisons of lists: ASCII and Latin-1 letters.
char16_t fold_case(char16_t c);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);
int compare_ignoring_case(std::u16string_view a, std::u16string_view b);

}  // namespace ce::controls
