// The tree view's items: their tree, what each holds, which are expanded, and the order in
// which the visible ones are shown (each item, then its children while it is expanded). Pure:
// the control keeps one per window and turns handles and messages into calls on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce::commctrl {

// An item's id; ids are never given twice, so an id kept after its item went finds nothing.
// 0 is no item (and, as a parent, the tree's top).
using ItemId = uint32_t;

struct TreeItem {
  std::u16string text;
  int image = 0, selected_image = 0;
  int children = 0;  // what the program said: 1 (or I_CHILDRENCALLBACK) shows a button before there are children
  bool text_callback = false;  // the parent gives the text when it is needed (TVN_GETDISPINFO)
  uint32_t state = 0;  // the program's state bits (bold, cut, state and overlay images)
  intptr_t param = 0;
  bool expanded = false;
  bool expanded_once = false;
  ItemId parent = 0;
  std::vector<ItemId> kids;
};

class TreeModel {
 public:
  enum class Where { First, Last, Sorted, After };
  using Less = std::function<bool(const TreeItem&, const TreeItem&)>;

  // Inserts `item` under `parent` (0: at the top): first, last, in order by `less` (after the
  // items it is not less than), or after the sibling `after`. Returns its id, or 0 when the
  // parent or the sibling is no item (or not the parent's).
  ItemId insert(ItemId parent, Where where, ItemId after, TreeItem item, const Less& less = {});
  // Removes the item and everything under it (0: every item); returns the ids removed, each
  // item's children before the item itself.
  std::vector<ItemId> remove(ItemId id);
  // What remove(id) would take, in the same order.
  std::vector<ItemId> subtree(ItemId id) const;

  const TreeItem* find(ItemId id) const;
  TreeItem* edit(ItemId id);  // call changed() after anything that alters the visible order
  size_t count() const { return items_.size(); }

  ItemId parent(ItemId id) const;
  ItemId first_child(ItemId id) const;  // 0: the first item at the top
  ItemId next_sibling(ItemId id) const;
  ItemId prev_sibling(ItemId id) const;
  // Whether it shows a button: it has children, or the program said it has some.
  bool has_children(ItemId id) const;
  int depth(ItemId id) const;  // 0 for the items at the top
  bool is_ancestor(ItemId ancestor, ItemId id) const;

  // Expands or collapses; false when it is no item or already so.
  bool set_expanded(ItemId id, bool expanded);

  const std::vector<ItemId>& visible() const;
  int visible_index(ItemId id) const;  // -1 when an ancestor is collapsed
  ItemId next_visible(ItemId id) const;
  ItemId prev_visible(ItemId id) const;

  // Sorts the children of `parent` (0: the top items), and theirs too with `recurse`.
  bool sort_children(ItemId parent, bool recurse, const Less& less);

  void changed() { order_valid_ = false; }

 private:
  std::vector<ItemId>* siblings_of(ItemId parent);
  const std::vector<ItemId>& siblings(ItemId id) const;
  void rebuild_order() const;

  ItemId next_id_ = 1;
  std::unordered_map<ItemId, TreeItem> items_;
  std::vector<ItemId> top_;
  mutable std::vector<ItemId> order_;
  mutable std::unordered_map<ItemId, int> order_index_;
  mutable bool order_valid_ = true;
};

}  // namespace ce::commctrl
