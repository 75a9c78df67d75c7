// The tree view's items: where insertions go, what removal takes, the walks between items and
// the visible order as items expand and collapse.
#include "commctrl/tree_model.h"

#include <gtest/gtest.h>

namespace ce::commctrl {
namespace {

using Where = TreeModel::Where;

// Exercises the tree view's item store without a window: small trees are built through insert, and
// their order is read back as one string of labels. Each test makes its own models, so nothing
// carries over between tests. The ids that insert returns are the handles for later calls; 0 means
// the top level when given as a parent and no item when it comes back. Order checks go through
// visible(), which leaves out the children of collapsed items, so a parent must be expanded before
// its children appear in the text.
TreeItem named(const char16_t* text) {
  TreeItem item;
  item.text = text;
  return item;
}

// Strictly less, so equal texts are not less than each other either way; the arrival order of
// duplicates rests on that.
const TreeModel::Less by_text = [](const TreeItem& a, const TreeItem& b) { return a.text < b.text; };

// A space follows each label, the last one too, so expected strings end in a space. The result of
// find is used unchecked, so the ids must name live items.
std::u16string texts(const TreeModel& m, const std::vector<ItemId>& ids) {
  std::u16string out;
  for (ItemId id : ids) out += m.find(id)->text + u" ";
  return out;
}

TEST(TreeModel, InsertPlacesItems) {
  TreeModel m;
  ItemId b = m.insert(0, Where::Last, 0, named(u"b"));
  ItemId a = m.insert(0, Where::First, 0, named(u"a"));
  ItemId d = m.insert(0, Where::Last, 0, named(u"d"));
  ItemId c = m.insert(0, Where::After, b, named(u"c"));
  EXPECT_EQ(texts(m, m.visible()), u"a b c d ");
  m.insert(b, Where::Sorted, 0, named(u"y"));
  m.insert(b, Where::Sorted, 0, named(u"x"));
  m.set_expanded(b, true);
  EXPECT_EQ(texts(m, m.visible()), u"a b y x c d ") << "without an order Sorted is Last";
  // Sorted: after every item it is not less than, so equal texts keep their arrival order.
  TreeModel sorted;
  std::vector<ItemId> ids;
  // Traced: m, then c m, then c m x; the second c goes behind the first, and a goes in front.
  for (const char16_t* t : {u"m", u"c", u"x", u"c", u"a"}) ids.push_back(sorted.insert(0, Where::Sorted, 0, named(t), by_text));
  EXPECT_EQ(texts(sorted, sorted.visible()), u"a c c m x ");
  EXPECT_EQ(sorted.visible()[1], ids[1]);

  // Refused: a parent or a sibling that is no item, or a sibling of another parent.
  EXPECT_EQ(m.insert(999, Where::Last, 0, named(u"q")), 0u);
  EXPECT_EQ(m.insert(0, Where::After, 999, named(u"q")), 0u);
  EXPECT_EQ(m.insert(a, Where::After, c, named(u"q")), 0u);
  // Four top-level items plus y and x; the refused inserts added nothing.
  EXPECT_EQ(m.count(), 6u);
  EXPECT_EQ(m.parent(m.first_child(b)), b);
  EXPECT_EQ(m.depth(m.first_child(b)), 1);
  EXPECT_EQ(m.depth(d), 0);
}

TEST(TreeModel, WalksAndVisibleOrder) {
  TreeModel m;
  ItemId a = m.insert(0, Where::Last, 0, named(u"a"));
  ItemId a1 = m.insert(a, Where::Last, 0, named(u"a1"));
  ItemId a1x = m.insert(a1, Where::Last, 0, named(u"a1x"));
  ItemId a2 = m.insert(a, Where::Last, 0, named(u"a2"));
  ItemId b = m.insert(0, Where::Last, 0, named(u"b"));
  EXPECT_EQ(texts(m, m.visible()), u"a b ");
  EXPECT_EQ(m.visible_index(a1), -1);
  EXPECT_TRUE(m.set_expanded(a1, true));  // expanded under a collapsed parent: still hidden
  EXPECT_EQ(texts(m, m.visible()), u"a b ");
  EXPECT_TRUE(m.set_expanded(a, true));
  // The result tells whether the state changed, and a is already open.
  EXPECT_FALSE(m.set_expanded(a, true));
  EXPECT_EQ(texts(m, m.visible()), u"a a1 a1x a2 b ");
  EXPECT_EQ(m.visible_index(a2), 3);
  EXPECT_EQ(m.next_visible(a1x), a2);
  EXPECT_EQ(m.prev_visible(a2), a1x);
  EXPECT_EQ(m.prev_visible(a), 0u);
  EXPECT_EQ(m.next_visible(b), 0u);
  EXPECT_EQ(m.next_sibling(a1), a2);
  EXPECT_EQ(m.next_sibling(a2), 0u);
  EXPECT_EQ(m.prev_sibling(b), a);
  EXPECT_EQ(m.first_child(0), a);
  EXPECT_EQ(m.first_child(b), 0u);
  EXPECT_TRUE(m.is_ancestor(a, a1x));
  EXPECT_FALSE(m.is_ancestor(a1x, a));
  EXPECT_TRUE(m.find(a)->expanded_once);
  m.set_expanded(a, false);
  // Collapsing clears the expanded state but not this mark.
  EXPECT_TRUE(m.find(a)->expanded_once);
  EXPECT_EQ(texts(m, m.visible()), u"a b ");
  // A button for children still to come.
  EXPECT_FALSE(m.has_children(b));
  m.edit(b)->children = 1;
  EXPECT_TRUE(m.has_children(b));
}

TEST(TreeModel, RemoveTakesTheSubtreeChildrenFirst) {
  TreeModel m;
  ItemId a = m.insert(0, Where::Last, 0, named(u"a"));
  ItemId a1 = m.insert(a, Where::Last, 0, named(u"a1"));
  ItemId a1x = m.insert(a1, Where::Last, 0, named(u"a1x"));
  ItemId a2 = m.insert(a, Where::Last, 0, named(u"a2"));
  ItemId b = m.insert(0, Where::Last, 0, named(u"b"));
  m.set_expanded(a, true);
  // Returns the ids that went, each child before its parent.
  std::vector<ItemId> gone = m.remove(a1);
  EXPECT_EQ(gone, (std::vector<ItemId>{a1x, a1}));
  EXPECT_EQ(m.find(a1x), nullptr);
  EXPECT_EQ(texts(m, m.visible()), u"a a2 b ");
  EXPECT_TRUE(m.remove(a1).empty()) << "an id is not given twice";
  ItemId c = m.insert(0, Where::Last, 0, named(u"c"));
  EXPECT_NE(c, a1);
  gone = m.remove(0);
  // Left at this point are a, a2, b and c; a1 and a1x went earlier.
  EXPECT_EQ(gone.size(), 4u);
  EXPECT_LT(std::find(gone.begin(), gone.end(), a2), std::find(gone.begin(), gone.end(), a)) << "children first";
  EXPECT_EQ(m.count(), 0u);
  EXPECT_TRUE(m.visible().empty());
  (void)b;
}

TEST(TreeModel, SortChildren) {
  TreeModel m;
  ItemId top = m.insert(0, Where::Last, 0, named(u"t"));
  ItemId k = m.insert(top, Where::Last, 0, named(u"k"));
  m.insert(top, Where::Last, 0, named(u"c"));
  m.insert(k, Where::Last, 0, named(u"z"));
  m.insert(k, Where::Last, 0, named(u"b"));
  m.set_expanded(top, true);
  m.set_expanded(k, true);
  // Without recursion only k and c change places; z and b under k keep their order until the
  // recursive call.
  EXPECT_TRUE(m.sort_children(top, false, by_text));
  EXPECT_EQ(texts(m, m.visible()), u"t c k z b ");
  EXPECT_TRUE(m.sort_children(top, true, by_text));
  EXPECT_EQ(texts(m, m.visible()), u"t c k b z ");
  EXPECT_FALSE(m.sort_children(999, false, by_text));
}

}  // namespace
}  // namespace ce::commctrl
