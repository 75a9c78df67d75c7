/*
 * Stores the items in a map by id, with the tree's shape held twice: each item names its parent,
 * and the parent's `kids` (or top_ for the top level) lists it in order. Inserting and removing
 * must update both sides together. The list of visible rows is a cache: changes to the tree mark
 * it stale through changed(), and the next query that needs it rebuilds it. References returned by
 * visible() therefore show new contents after a later rebuild.
 */
#include "commctrl/tree_model.h"

#include <algorithm>

namespace ce::commctrl {

std::vector<ItemId>* TreeModel::siblings_of(ItemId parent) {
  if (parent == 0) return &top_;
  auto it = items_.find(parent);
  return it == items_.end() ? nullptr : &it->second.kids;
}

// An unknown id has parent 0 and would get the top list, so callers check find() first.
const std::vector<ItemId>& TreeModel::siblings(ItemId id) const {
  ItemId p = parent(id);
  return p == 0 ? top_ : items_.at(p).kids;
}

ItemId TreeModel::insert(ItemId parent, Where where, ItemId after, TreeItem item, const Less& less) {
  std::vector<ItemId>* list = siblings_of(parent);
  if (!list) return 0;
  auto at = list->end();
  switch (where) {
    case Where::First:
      at = list->begin();
      break;
    case Where::Last:
      break;
    case Where::Sorted:
      if (less)
        at = std::upper_bound(list->begin(), list->end(), item,
                              [&](const TreeItem& a, ItemId b) { return less(a, items_.at(b)); });
      break;
    case Where::After:
      at = std::find(list->begin(), list->end(), after);
      if (at == list->end()) return 0;
      ++at;
      break;
  }
  ItemId id = next_id_++;
  // The tree links and expansion flags are set here whatever the caller put in `item`, so an
  // insert cannot bring in children that are not in the map.
  item.parent = parent;
  item.kids.clear();
  item.expanded = item.expanded_once = false;
  // The map may rehash here, but its elements do not move, so `list` and `at` still point into the
  // parent's list.
  items_.emplace(id, std::move(item));
  list->insert(at, id);
  changed();
  return id;
}

std::vector<ItemId> TreeModel::subtree(ItemId id) const {
  if (id != 0 && !find(id)) return {};
  // Walked parents first, then turned round so that children come before their parents.
  std::vector<ItemId> pending = id == 0 ? top_ : std::vector<ItemId>{id};
  std::vector<ItemId> walk;
  while (!pending.empty()) {
    ItemId next = pending.back();
    pending.pop_back();
    walk.push_back(next);
    const auto& kids = items_.at(next).kids;
    pending.insert(pending.end(), kids.begin(), kids.end());
  }
  // For item 1 with children 2 and 3 the walk is 1, 3, 2, which comes out as 2, 3, 1.
  return {walk.rbegin(), walk.rend()};
}

std::vector<ItemId> TreeModel::remove(ItemId id) {
  std::vector<ItemId> removed = subtree(id);
  if (removed.empty()) return removed;
  if (id == 0) {
    top_.clear();
  } else {
    // The item is unlinked while it is still in the map, since parent() needs its entry to find
    // the list.
    std::vector<ItemId>& list = *siblings_of(parent(id));
    list.erase(std::find(list.begin(), list.end(), id));
  }
  for (ItemId gone : removed) items_.erase(gone);
  changed();
  return removed;
}

const TreeItem* TreeModel::find(ItemId id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

TreeItem* TreeModel::edit(ItemId id) {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

ItemId TreeModel::parent(ItemId id) const {
  const TreeItem* item = find(id);
  return item ? item->parent : 0;
}

ItemId TreeModel::first_child(ItemId id) const {
  if (id == 0) return top_.empty() ? 0 : top_.front();
  const TreeItem* item = find(id);
  return item && !item->kids.empty() ? item->kids.front() : 0;
}

ItemId TreeModel::next_sibling(ItemId id) const {
  if (!find(id)) return 0;
  const auto& list = siblings(id);
  auto it = std::find(list.begin(), list.end(), id);
  // The search cannot miss, as an item is always in its parent's list, so `it + 1` is at most the
  // end.
  return it + 1 == list.end() ? 0 : *(it + 1);
}

ItemId TreeModel::prev_sibling(ItemId id) const {
  if (!find(id)) return 0;
  const auto& list = siblings(id);
  auto it = std::find(list.begin(), list.end(), id);
  return it == list.begin() ? 0 : *(it - 1);
}

bool TreeModel::has_children(ItemId id) const {
  const TreeItem* item = find(id);
  return item && (!item->kids.empty() || item->children != 0);
}

int TreeModel::depth(ItemId id) const {
  int d = 0;
  for (ItemId p = parent(id); p != 0; p = parent(p)) ++d;
  return d;
}

bool TreeModel::is_ancestor(ItemId ancestor, ItemId id) const {
  for (ItemId p = parent(id); p != 0; p = parent(p))
    if (p == ancestor) return true;
  return false;
}

bool TreeModel::set_expanded(ItemId id, bool expanded) {
  TreeItem* item = edit(id);
  if (!item || item->expanded == expanded) return false;
  item->expanded = expanded;
  if (expanded) item->expanded_once = true;
  changed();
  return true;
}

void TreeModel::rebuild_order() const {
  order_.clear();
  order_index_.clear();
  // The stack takes items from its back, so siblings are pushed in reverse to come out first to
  // last. A collapsed item's children are not pushed, which leaves them out of order_index_ as
  // well.
  std::vector<ItemId> pending(top_.rbegin(), top_.rend());
  while (!pending.empty()) {
    ItemId id = pending.back();
    pending.pop_back();
    order_index_[id] = int(order_.size());
    order_.push_back(id);
    const TreeItem& item = items_.at(id);
    if (item.expanded) pending.insert(pending.end(), item.kids.rbegin(), item.kids.rend());
  }
  order_valid_ = true;
}

const std::vector<ItemId>& TreeModel::visible() const {
  if (!order_valid_) rebuild_order();
  return order_;
}

int TreeModel::visible_index(ItemId id) const {
  // Called for its effect: it rebuilds a stale cache before order_index_ is read. next_visible()
  // and prev_visible() depend on this before they read order_.
  visible();
  auto it = order_index_.find(id);
  return it == order_index_.end() ? -1 : it->second;
}

ItemId TreeModel::next_visible(ItemId id) const {
  int i = visible_index(id);
  return i < 0 || i + 1 >= int(order_.size()) ? 0 : order_[size_t(i + 1)];
}

ItemId TreeModel::prev_visible(ItemId id) const {
  int i = visible_index(id);
  return i <= 0 ? 0 : order_[size_t(i - 1)];
}

bool TreeModel::sort_children(ItemId parent, bool recurse, const Less& less) {
  std::vector<ItemId>* list = siblings_of(parent);
  if (!list || !less) return false;
  // A list of pending child lists replaces recursion, so a deep tree does not use up the call
  // stack. The pointers hold because sorting only reorders ids and adds nothing to the map.
  std::vector<std::vector<ItemId>*> lists{list};
  while (!lists.empty()) {
    std::vector<ItemId>& l = *lists.back();
    lists.pop_back();
    // The stable sort leaves items that compare equal in their present order.
    std::stable_sort(l.begin(), l.end(), [&](ItemId a, ItemId b) { return less(items_.at(a), items_.at(b)); });
    if (recurse)
      for (ItemId id : l) lists.push_back(&items_.at(id).kids);
  }
  changed();
  return true;
}

}  // namespace ce::commctrl
