/*
 * Checks the arithmetic that places a property sheet's page, link text and tabs, and the tabs
 * within their strip. It works on plain numbers and rectangles, with no window or device behind
 * it. Expected rectangles are written out by hand and compared edge by edge, and the text form of
 * a rectangle serves the failure messages.
 */
#include <gtest/gtest.h>

#include "commctrl/sheet_layout.h"
#include "commctrl/tab_layout.h"

namespace ce::commctrl {
namespace {

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(SheetLayout, PageOnTopLinkTextAboveTabsAtTheBottom) {
  // The metrics are tab height, link lines, line height and margin. In the first case the tabs
  // start at 268 - 20 = 248, the link text ends at 244 and starts 2 * 13 higher at 218, and the
  // page ends at 214. With no link lines the page reaches down to the tabs.
  struct Case {
    RECT client;
    SheetMetrics m;
    RECT page, link, tabs;
  } cases[] = {
      // 240 x 320 with the navigation and menu bars: a client of 240 x 268.
      {{0, 0, 240, 268}, {20, 2, 13, 4}, {0, 0, 240, 214}, {4, 218, 236, 244}, {0, 248, 240, 268}},
      {{0, 0, 240, 268}, {20, 0, 13, 4}, {0, 0, 240, 248}, {0, 248, 0, 248}, {0, 248, 240, 268}},
      // Too small for everything: the tabs keep what they can, nothing is of negative size.
      {{0, 0, 100, 30}, {20, 3, 13, 4}, {0, 0, 100, 0}, {4, 4, 96, 6}, {0, 10, 100, 30}},
      {{0, 0, 50, 10}, {20, 1, 13, 4}, {0, 0, 50, 0}, {0, 0, 0, 0}, {0, 0, 50, 10}},
  };
  for (const Case& c : cases) {
    SheetLayout l = layout_sheet(c.client, c.m);
    EXPECT_TRUE(same(l.page, c.page)) << str(l.page);
    EXPECT_TRUE(same(l.link, c.link)) << str(l.link);
    EXPECT_TRUE(same(l.tabs, c.tabs)) << str(l.tabs);
  }
}

TEST(TabLayout, TabsFollowTheirTextsOrShareTheStrip) {
  // A tab is its text plus 6 on either side: 24 + 12 = 36, then 50 + 12 = 62, ending at 98.
  std::vector<RECT> tabs = layout_tabs({24, 50}, 240, 20, 6, 30);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_TRUE(same(tabs[0], RECT{0, 0, 36, 20})) << str(tabs[0]);
  EXPECT_TRUE(same(tabs[1], RECT{36, 0, 98, 20})) << str(tabs[1]);
  EXPECT_TRUE(same(layout_tabs({2}, 240, 20, 6, 30)[0], RECT{0, 0, 30, 20}));  // minimum width

  // Three tabs of 112 do not fit into 100, so they share it as 34, 33 and 33.
  std::vector<RECT> shared = layout_tabs({100, 100, 100}, 100, 20, 6, 30);
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_TRUE(same(shared[0], RECT{0, 0, 34, 20})) << str(shared[0]);
  EXPECT_TRUE(same(shared[2], RECT{67, 0, 100, 20})) << str(shared[2]);
  EXPECT_TRUE(layout_tabs({}, 240, 20, 6, 30).empty());

  // Right and bottom edges are outside a tab: x = 36 belongs to the second, x = 98 and y = 20 to
  // none.
  EXPECT_EQ(tab_at(tabs, POINT{0, 0}), 0);
  EXPECT_EQ(tab_at(tabs, POINT{35, 19}), 0);
  EXPECT_EQ(tab_at(tabs, POINT{36, 10}), 1);
  EXPECT_EQ(tab_at(tabs, POINT{98, 10}), -1);
  EXPECT_EQ(tab_at(tabs, POINT{10, 20}), -1);
}

}  // namespace
}  // namespace ce::commctrl
