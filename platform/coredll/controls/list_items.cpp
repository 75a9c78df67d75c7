/*
 * Keeps the entries in one vector, each with its own selected flag, so inserting or removing an
 * entry moves the selection of the others along without any index to correct. Sorted insertion and
 * both searches use the same case-folding comparison, so entries that differ only in case count as
 * equal in each. Single selection is not a separate state: it is the first flag that is set, and
 * select clears the rest to keep it single.
 */
#include "coredll/controls/list_items.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace ce::controls {

char16_t fold_case(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  // Latin-1 capitals lie 32 below their small letters, so 0xC4 becomes 0xE4. 0xD7 is the
  // multiplication sign and would otherwise turn into the division sign at 0xF7.
  if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return char16_t(c + 32);
  return c;
}

int compare_ignoring_case(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = fold_case(a[i]), y = fold_case(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text begins with the other the shorter comes first, so "ab" sorts before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  return compare_ignoring_case(a, b) == 0;
}

// The pointer is good only until entries are next added, removed or cleared.
const ListItems::Entry* ListItems::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return &entries_[size_t(index)];
}

int ListItems::add(std::u16string text, bool sorted, LPARAM data) {
  int index = count();
  if (sorted) {
    // The entries are kept in order, so the place is found by halving.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), text, [](const std::u16string& t, const Entry& e) {
      return compare_ignoring_case(t, e.text) < 0;
    });
    index = int(it - entries_.begin());
  }
  return insert(index, std::move(text), data);
}

int ListItems::insert(int index, std::u16string text, LPARAM data) {
  if (index == -1) index = count();
  if (index < 0 || index > count()) return kNoEntry;
  entries_.insert(entries_.begin() + index, Entry{std::move(text), data, false});
  return index;
}

int ListItems::remove(int index) {
  if (index < 0 || index >= count()) return kNoEntry;
  entries_.erase(entries_.begin() + index);
  return count();
}

void ListItems::reset() { entries_.clear(); }

bool ListItems::reserve(size_t more) {
  // Subtracting from max_size cannot wrap, whereas adding a huge `more` to the size could.
  if (more > entries_.max_size() - entries_.size()) return false;
  try {
    entries_.reserve(entries_.size() + more);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

bool ListItems::set_data(int index, LPARAM data) {
  if (index < 0 || index >= count()) return false;
  entries_[size_t(index)].data = data;
  return true;
}

int ListItems::selection() const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.selected; });
  return it == entries_.end() ? kNoEntry : int(it - entries_.begin());
}

bool ListItems::select(int index) {
  select_all(false);
  if (index < 0 || index >= count()) return false;
  entries_[size_t(index)].selected = true;
  return true;
}

bool ListItems::set_selected(int index, bool on) {
  if (index < 0 || index >= count()) return false;
  entries_[size_t(index)].selected = on;
  return true;
}

void ListItems::select_range(int first, int last, bool on) {
  if (count() == 0) return;
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, count() - 1);
  for (int i = first; i <= last; ++i) entries_[size_t(i)].selected = on;
}

void ListItems::select_all(bool on) {
  for (Entry& e : entries_) e.selected = on;
}

int ListItems::selected_count() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.selected; }));
}

std::vector<int> ListItems::selected() const {
  std::vector<int> out;
  for (int i = 0; i < count(); ++i)
    if (entries_[size_t(i)].selected) out.push_back(i);
  return out;
}

template <class Match>
int ListItems::find(int start, Match match) const {
  int n = count();
  if (n == 0) return kNoEntry;
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    // With 5 entries and a start of 3 the order is 4, 0, 1, 2, 3, so the start itself is tried
    // last. A start of -1 begins at 0.
    int i = (start + k) % n;
    if (match(entries_[size_t(i)].text)) return i;
  }
  return kNoEntry;
}

int ListItems::find_exact(int start, std::u16string_view text) const {
  return find(start, [&](std::u16string_view t) { return equal_ignoring_case(t, text); });
}

int ListItems::find_prefix(int start, std::u16string_view text) const {
  return find(start, [&](std::u16string_view t) {
    // An empty text matches the first entry tried.
    return t.size() >= text.size() && equal_ignoring_case(t.substr(0, text.size()), text);
  });
}

int ListItems::stepped(int delta) const {
  if (count() == 0) return kNoEntry;
  int from = selection();
  if (from == kNoEntry) return 0;
  return std::clamp(from + delta, 0, count() - 1);
}

}  // namespace ce::controls
