// Whether an open may share a file with the opens already made, and that closing gives the file
// back.
#include <gtest/gtest.h>

#include "device/files/share_table.h"
#include "winbase.h"

namespace {

constexpr uint32_t R = GENERIC_READ, W = GENERIC_WRITE, D = DELETE;
constexpr uint32_t SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;

TEST(ShareTable, DecidesAgainstTheOpenBefore) {
  struct Case {
    uint32_t first_access, first_share, second_access, second_share;
    bool allowed;
  } cases[] = {
      {R, SR, R, SR, true},           // two readers sharing reading
      {R, SR, R, 0, false},           // the second does not share what the first does
      {R, 0, R, SR, false},           // the first shares nothing
      {R, SR, W, SR, false},          // writing is not shared
      {R, SR | SW, W, SR, true},
      {W, SR | SW, R, SR, false},     // the second must share the first's writing
      {W, SR | SW, R, SR | SW, true},
      {0, 0, R | W, 0, true},         // an open without access conflicts with nothing
      {R | W, 0, 0, 0, true},
      {R, SR, D, SR | SW | SD, false},  // deletion needs FILE_SHARE_DELETE
      {R, SR | SD, D, SR | SW | SD, true},
  };
  for (const Case& c : cases) {
    ce::device::ShareTable t;
    ASSERT_NE(t.open({1, 1}, c.first_access, c.first_share), 0u);
    EXPECT_EQ(t.open({1, 1}, c.second_access, c.second_share) != 0, c.allowed)
        << c.first_access << "/" << c.first_share << " then " << c.second_access << "/" << c.second_share;
    // Another file is never in the way.
    EXPECT_NE(t.open({1, 2}, c.second_access, c.second_share), 0u);
  }
}

TEST(ShareTable, ClosingGivesTheFileBack) {
  ce::device::ShareTable t;
  uint64_t a = t.open({7, 9}, R | W, 0);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(t.open({7, 9}, R, SR | SW), 0u);
  EXPECT_TRUE(t.close(a));
  EXPECT_FALSE(t.close(a));
  EXPECT_NE(t.open({7, 9}, R, SR | SW), 0u);
  EXPECT_EQ(t.size(), 1u);
}

TEST(ShareTable, EveryOpenOfTheFileCounts) {
  ce::device::ShareTable t;
  ASSERT_NE(t.open({1, 1}, 0, 0), 0u);  // looks only
  ASSERT_NE(t.open({1, 1}, R, SR), 0u);
  EXPECT_EQ(t.open({1, 1}, W, SR | SW), 0u);  // the reader after the looker does not share writing
}

}  // namespace
