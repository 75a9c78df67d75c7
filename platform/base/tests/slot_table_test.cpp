// The slot table: a key names its object until the object is removed, never after, even once
// the slot holds another object.
#include <gtest/gtest.h>

#include <memory>

#include "base/slot_table.h"

namespace ce {
namespace {

using Table = SlotTable<std::unique_ptr<int>>;

TEST(SlotTable, AKeyOutlivedByItsObjectNamesNothing) {
  Table table(2, 4);
  auto first = table.insert(std::make_unique<int>(1));
  ASSERT_TRUE(first);
  EXPECT_EQ(**table.find(*first), 1);
  EXPECT_EQ(*table.remove(*first), 1);
  EXPECT_EQ(table.find(*first), nullptr);
  EXPECT_EQ(table.remove(*first), nullptr);

  auto second = table.insert(std::make_unique<int>(2));  // the same slot, a later generation
  ASSERT_TRUE(second);
  EXPECT_EQ(second->slot, first->slot);
  EXPECT_NE(second->generation, first->generation);
  EXPECT_EQ(table.find(*first), nullptr);
  EXPECT_EQ(**table.find(*second), 2);
  EXPECT_EQ(table.find({7, second->generation}), nullptr);
}

TEST(SlotTable, GenerationsWrapToTheFirstAndSlotsRunOut) {
  struct Case {
    uint32_t generations, first;
    std::vector<uint32_t> seen;  // the generations one slot goes through
  };
  const Case cases[] = {{3, 1, {1, 2, 1, 2}}, {3, 0, {0, 1, 2, 0}}};
  for (const Case& c : cases) {
    Table table(1, c.generations, c.first);
    std::vector<uint32_t> seen;
    for (size_t i = 0; i < c.seen.size(); ++i) {
      auto key = table.insert(std::make_unique<int>(0));
      ASSERT_TRUE(key);
      EXPECT_FALSE(table.insert(std::make_unique<int>(0)));  // one slot only
      seen.push_back(key->generation);
      table.remove(*key);
    }
    EXPECT_EQ(seen, c.seen) << "first generation " << c.first;
  }
}

TEST(SlotTable, ReservedSlotsAreNeverGivenAndEveryObjectIsVisited) {
  Table table(4, 256, 0, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(table.insert(std::make_unique<int>(i))->slot, size_t(i));
  EXPECT_FALSE(table.insert(std::make_unique<int>(4)));
  table.remove({2, 0});
  int sum = 0;
  table.for_each([&](std::unique_ptr<int>& p) { sum += *p; });
  EXPECT_EQ(sum, 1 + 3);
}

}  // namespace
}  // namespace ce
