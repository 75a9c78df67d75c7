// The combo box's entry rules and the placement of its drop-down list.
#include <gtest/gtest.h>

#include "coredll/controls/list_items.h"
#include "coredll/controls/combo_layout.h"

namespace ce::controls {
namespace {

// The list and placement rules are called directly here, without a window. Each ListItems test
// runs one list through a sequence, so an expectation depends on the calls above it. This helper
// answers with a marker text for an index without an entry, so a wrong index fails as a mismatch
// instead of reading through null.
std::u16string text_at(const ListItems& items, int i) { return items.at(i) ? items.at(i)->text : u"<none>"; }

TEST(ListItems, InsertAndRemoveKeepTheSelectedEntry) {
  ListItems items;
  EXPECT_EQ(items.selection(), CB_ERR);
  EXPECT_EQ(items.add(u"b", false), 0);
  EXPECT_EQ(items.add(u"c", false), 1);
  EXPECT_TRUE(items.select(1));
  // The list becomes a, b, c, and the selected c goes from 1 to 2.
  EXPECT_EQ(items.insert(0, u"a"), 0);  // before the selection: it moves along
  EXPECT_EQ(items.selection(), 2);
  EXPECT_EQ(items.insert(-1, u"d"), 3);  // at the end
  // With four entries, 4 would still be the end; 5 lies beyond it and is refused.
  EXPECT_EQ(items.insert(5, u"x"), CB_ERR);
  // The result is the number of entries left: b, c and d.
  EXPECT_EQ(items.remove(0), 3);
  EXPECT_EQ(items.selection(), 1);
  EXPECT_EQ(text_at(items, items.selection()), u"c");
  EXPECT_EQ(items.remove(1), 2);  // the selected one: nothing is selected
  EXPECT_EQ(items.selection(), CB_ERR);
  EXPECT_EQ(items.remove(7), CB_ERR);
  // Only b and d remain, so 2 is one past the last index.
  EXPECT_FALSE(items.select(2));
  EXPECT_EQ(items.selection(), CB_ERR);
  items.select(0);
  items.reset();
  EXPECT_EQ(items.count(), 0);
  EXPECT_EQ(items.selection(), CB_ERR);
}

TEST(ListItems, SortedAddAndExactSearch) {
  ListItems items;
  for (auto s : {u"pear", u"Apple", u"fig", u"apple"}) items.add(s, true);
  EXPECT_EQ(text_at(items, 0), u"Apple");
  EXPECT_EQ(text_at(items, 1), u"apple");  // equal texts keep their order
  EXPECT_EQ(text_at(items, 2), u"fig");
  EXPECT_EQ(text_at(items, 3), u"pear");

  EXPECT_EQ(items.find_exact(-1, u"APPLE"), 0);
  EXPECT_EQ(items.find_exact(0, u"apple"), 1);  // searching starts after the given index
  // From 1 the search passes fig and pear, then wraps to Apple at 0, since case is ignored.
  EXPECT_EQ(items.find_exact(1, u"apple"), 0);  // and goes round to the top
  EXPECT_EQ(items.find_exact(-1, u"app"), CB_ERR);  // exact: no prefix matches
  EXPECT_EQ(items.find_exact(99, u"pear"), 3);
  EXPECT_EQ(ListItems().find_exact(-1, u""), CB_ERR);
}

TEST(ListItems, KeyStepsStayInsideTheList) {
  ListItems items;
  EXPECT_EQ(items.stepped(1), CB_ERR);
  items.add(u"1", false);
  items.add(u"2", false);
  items.add(u"3", false);
  EXPECT_EQ(items.stepped(1), 0);  // nothing selected: the first entry
  items.select(0);
  // At either end a step returns the index it started from, not CB_ERR.
  EXPECT_EQ(items.stepped(-1), 0);
  EXPECT_EQ(items.stepped(1), 1);
  items.select(2);
  EXPECT_EQ(items.stepped(1), 2);
}

TEST(ComboLayout, DropListOpensBelowAboveOrShrinks) {
  const RECT screen{0, 26, 240, 320};
  struct Case {
    const char* name;
    RECT box;
    int list_height, count;
    RECT expect;
    bool above;
    int rows;
    bool scrolls;
  };
  // Rows of 15 px and a 1 px frame.
  const Case cases[] = {
      {"room below", {100, 50, 160, 70}, 77, 5, {100, 70, 160, 147}, false, 5, false},
      {"fewer entries than room", {100, 50, 160, 70}, 77, 2, {100, 70, 160, 102}, false, 2, false},
      {"more entries than room", {100, 50, 160, 70}, 77, 9, {100, 70, 160, 147}, false, 5, true},
      {"no room below", {100, 280, 160, 300}, 77, 5, {100, 203, 160, 280}, true, 5, false},
      {"cramped both ways", {100, 40, 160, 300}, 77, 5, {100, 300, 160, 317}, false, 1, true},
      {"empty list", {100, 50, 160, 70}, 77, 0, {100, 70, 160, 87}, false, 1, false},
  };
  for (const Case& c : cases) {
    // A list height of 77 is five rows of 15 plus 2 for the frame. Two entries need 32, so the
    // bottom is 70 + 32 = 102. With the box ending at 300, 377 would pass the screen's 320, so the
    // list goes above, from 280 - 77 = 203. In the cramped case 20 px remain below, enough for one
    // row (17), while the 14 above hold none.
    DropPlacement p = place_drop_list(c.box, c.list_height, 15, c.count, screen);
    EXPECT_EQ(p.rect.left, c.expect.left) << c.name;
    EXPECT_EQ(p.rect.top, c.expect.top) << c.name;
    EXPECT_EQ(p.rect.right, c.expect.right) << c.name;
    EXPECT_EQ(p.rect.bottom, c.expect.bottom) << c.name;
    EXPECT_EQ(p.above, c.above) << c.name;
    EXPECT_EQ(p.rows, c.rows) << c.name;
    EXPECT_EQ(p.scrolls, c.scrolls) << c.name;
  }
}

}  // namespace
}  // namespace ce::controls
