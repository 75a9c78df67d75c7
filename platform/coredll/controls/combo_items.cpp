/*
 * Holds the texts of a list, a data value for each, and one selected index that is either CB_ERR
 * or inside the list. Inserting and removing adjust that index in the same call, so it keeps
 * naming the same entry or becomes none. Sorted adding and searching share one case-folding
 * comparison. No window is touched here, so repainting and notifying are up to the caller.
 */
#include "coredll/controls/combo_items.h"

#include <algorithm>

namespace ce::controls {

char16_t fold_case(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  // 0xD7 is the multiplication sign, which sits among the capitals and has no small form.
  if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return char16_t(c + 32);
  return c;
}

int compare_ignoring_case(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = fold_case(a[i]), y = fold_case(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  return compare_ignoring_case(a, b) == 0;
}

const ComboItems::Entry* ComboItems::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return &entries_[size_t(index)];
}

int ComboItems::add(std::u16string text, bool sorted) {
  int index = count();
  if (sorted) {
    // Stopping only at a greater text puts equal ones after those already there: b added to a, B,
    // c lands at index 2.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return compare_ignoring_case(e.text, text) > 0; });
    index = int(it - entries_.begin());
  }
  return insert(index, std::move(text));
}

int ComboItems::insert(int index, std::u16string text) {
  if (index == -1) index = count();
  if (index < 0 || index > count()) return CB_ERR;
  entries_.insert(entries_.begin() + index, Entry{std::move(text), 0});
  // The selected entry stays selected.
  if (selection_ != CB_ERR && index <= selection_) ++selection_;
  return index;
}

int ComboItems::remove(int index) {
  if (index < 0 || index >= count()) return CB_ERR;
  entries_.erase(entries_.begin() + index);
  if (selection_ == index) {
    selection_ = CB_ERR;
  } else if (selection_ > index) {
    --selection_;
  }
  return count();
}

void ComboItems::reset() {
  entries_.clear();
  selection_ = CB_ERR;
}

bool ComboItems::set_data(int index, LPARAM data) {
  if (index < 0 || index >= count()) return false;
  entries_[size_t(index)].data = data;
  return true;
}

bool ComboItems::select(int index) {
  if (index < 0 || index >= count()) {
    selection_ = CB_ERR;
    return false;
  }
  selection_ = index;
  return true;
}

int ComboItems::find_exact(int start, std::u16string_view text) const {
  int n = count();
  if (n == 0) return CB_ERR;
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    // The start entry is tried last: with three entries and start 1 the order is 2, 0, 1.
    int i = (start + k) % n;
    if (equal_ignoring_case(entries_[size_t(i)].text, text)) return i;
  }
  return CB_ERR;
}

// Only computes the target; the selection itself does not move.
int ComboItems::stepped(int delta) const {
  if (count() == 0) return CB_ERR;
  if (selection_ == CB_ERR) return 0;
  return std::clamp(selection_ + delta, 0, count() - 1);
}

}  // namespace ce::controls
