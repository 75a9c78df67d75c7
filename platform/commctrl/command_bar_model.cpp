/*
 * Keeps the bar's items in one vector, ordered as they are drawn, with the adornments as a run at
 * its end. Insertion keeps that order, and the layout depends on it when it walks back from the
 * end and stops at the first ordinary item. Hit testing computes the layout afresh, so it agrees
 * with what is drawn only if the caller passes the same widths to both. An insert or remove shifts
 * the indexes of the items after it, so a stored index does not outlast one.
 */
#include "commctrl/command_bar_model.h"

#include <windows.h>
#include <commctrl.h>

namespace ce::commctrl {
namespace {

bool adornment(const BarItem& item) { return item.kind == BarItem::Kind::Ok || item.kind == BarItem::Kind::Close; }

}  // namespace

void BarModel::insert(size_t index, BarItem item) {
  size_t end = 0;
  while (end < items_.size() && !adornment(items_[end])) ++end;
  if (adornment(item)) {
    // The ok adornment stands left of the close one.
    size_t at = item.kind == BarItem::Kind::Ok ? end : items_.size();
    items_.insert(items_.begin() + long(at), std::move(item));
    return;
  }
  // Clamped to the first adornment: with three buttons and a close adornment, index 99 becomes 3.
  items_.insert(items_.begin() + long(std::min(index, end)), std::move(item));
}

bool BarModel::remove(size_t index) {
  if (index >= items_.size()) return false;
  items_.erase(items_.begin() + long(index));
  return true;
}

std::optional<size_t> BarModel::find_command(int command) const {
  // Menu titles are skipped because their command is a position in the menu, which could equal a
  // button's id.
  for (size_t i = 0; i < items_.size(); ++i)
    if (!adornment(items_[i]) && items_[i].command == command && items_[i].kind != BarItem::Kind::Menu) return i;
  return std::nullopt;
}

bool BarModel::has(BarItem::Kind kind) const {
  for (const BarItem& item : items_)
    if (item.kind == kind) return true;
  return false;
}

int BarModel::width_of(const BarItem& item, int button, int separator) const {
  if (item.state & TBSTATE_HIDDEN) return 0;
  switch (item.kind) {
    case BarItem::Kind::Button: return button;
    case BarItem::Kind::Separator: return separator;
    default: return item.width;
  }
}

std::vector<int> BarModel::layout(int bar_width, int button, int separator) const {
  std::vector<int> left(items_.size(), -1);
  int x = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (adornment(items_[i]) || (items_[i].state & TBSTATE_HIDDEN)) continue;
    left[i] = x;
    x += width_of(items_[i], button, separator);
  }
  int right = bar_width;
  // Right to left: in a bar 240 wide, a close adornment of 20 lies at 220 and an ok one of 40 at
  // 180. A hidden adornment gets an edge but no width, so no point hits it.
  for (size_t i = items_.size(); i-- > 0;) {
    if (!adornment(items_[i])) break;
    right -= width_of(items_[i], button, separator);
    left[i] = right;
  }
  return left;
}

std::optional<size_t> BarModel::hit(int x, int bar_width, int button, int separator) const {
  std::vector<int> left = layout(bar_width, button, separator);
  for (size_t i = 0; i < items_.size(); ++i) {
    const BarItem& item = items_[i];
    if (left[i] < 0 || item.kind == BarItem::Kind::Separator) continue;
    if (x >= left[i] && x < left[i] + width_of(item, button, separator))
      return (item.state & TBSTATE_ENABLED) ? std::optional<size_t>(i) : std::nullopt;
  }
  return std::nullopt;
}

void BarModel::tap_check(size_t index) {
  BarItem* item = at(index);
  if (!item || !(item->style & TBSTYLE_CHECK)) return;
  if (!(item->style & TBSTYLE_GROUP)) {
    item->state ^= TBSTATE_CHECKED;
    return;
  }
  // The group: the run of grouped check buttons around this one.
  auto grouped = [&](size_t i) { return (items_[i].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; };
  size_t first = index, last = index;
  while (first > 0 && grouped(first - 1)) --first;
  while (last + 1 < items_.size() && grouped(last + 1)) ++last;
  // Clearing the whole run before setting the tapped button means that tapping the checked one
  // leaves it checked.
  for (size_t i = first; i <= last; ++i) items_[i].state &= uint8_t(~TBSTATE_CHECKED);
  item->state |= TBSTATE_CHECKED;
}

}  // namespace ce::commctrl
