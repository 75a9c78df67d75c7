// The list rules the list box adds to the combo box's: selection of many entries that follows
// them as entries come and go, and searching by the start of a text.
#include <gtest/gtest.h>

#include "coredll/controls/list_items.h"

namespace ce::controls {
namespace {

ListItems of(std::initializer_list<const char16_t*> texts) {
  ListItems items;
  for (auto t : texts) items.add(t, false);
  return items;
}

TEST(ListItems, ManySelectedEntriesFollowThemAsEntriesComeAndGo) {
  ListItems items = of({u"a", u"b", u"c", u"d", u"e"});
  items.select_range(3, 1, true);  // either order
  EXPECT_EQ(items.selected(), (std::vector<int>{1, 2, 3}));
  items.insert(0, u"first");
  EXPECT_EQ(items.selected(), (std::vector<int>{2, 3, 4}));
  items.remove(3);
  EXPECT_EQ(items.selected(), (std::vector<int>{2, 3}));
  EXPECT_EQ(items.at(3)->text, u"d");
  EXPECT_EQ(items.selected_count(), 2);
  EXPECT_EQ(items.selection(), 2);  // the first selected one
  items.select_range(-5, 99, false);  // clamped to the list
  EXPECT_EQ(items.selected_count(), 0);
  EXPECT_TRUE(items.set_selected(0, true));
  EXPECT_FALSE(items.set_selected(5, true));
  EXPECT_TRUE(items.select(4));  // alone
  EXPECT_EQ(items.selected(), (std::vector<int>{4}));
  items.select_all(true);
  EXPECT_EQ(items.selected_count(), 5);
  EXPECT_FALSE(items.select(-1));
  EXPECT_EQ(items.selected_count(), 0);
  EXPECT_FALSE(items.reserve(size_t(-1)));
  EXPECT_TRUE(items.reserve(100));
  EXPECT_EQ(items.count(), 5);
}

TEST(ListItems, SearchByTheStartOfATextGoesRoundFromAfterTheStart) {
  const ListItems items = of({u"apple", u"Apricot", u"banana", u"apple pie", u"\u00c9clair"});
  struct Case {
    int start;
    const char16_t* text;
    int prefix, exact;
  } cases[] = {
      {-1, u"ap", 0, kNoEntry},
      {0, u"AP", 1, kNoEntry},
      {1, u"ap", 3, kNoEntry},
      {3, u"ap", 0, kNoEntry},  // round to the top
      {-1, u"apple", 0, 0},
      {0, u"apple", 3, 0},      // the exact search skips "apple pie"
      {-1, u"", 0, kNoEntry},   // the empty start matches every entry
      {2, u"", 3, kNoEntry},
      {99, u"b", 2, kNoEntry},  // a start out of range searches from the top
      {-1, u"\u00e9c", 4, kNoEntry},  // Latin-1 letters fold too
      {-1, u"zebra", kNoEntry, kNoEntry},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(items.find_prefix(c.start, c.text), c.prefix) << c.start;
    EXPECT_EQ(items.find_exact(c.start, c.text), c.exact) << c.start;
  }
  EXPECT_EQ(ListItems().find_prefix(-1, u""), kNoEntry);
}

TEST(ListItems, SortedAddingHalvesTheWayToItsPlace) {
  ListItems items;
  for (auto t : {u"m", u"c", u"x", u"C", u"a", u"m"}) items.add(t, true, LPARAM(t[0]));
  std::u16string order;
  for (int i = 0; i < items.count(); ++i) order += items.at(i)->text;
  EXPECT_EQ(order, u"acCmmx");  // equal texts after those already there
  EXPECT_EQ(items.at(1)->data, LPARAM(u'c'));
}

}  // namespace
}  // namespace ce::controls
