// The command bar's row: where items lie, what a point is on, and check buttons in and out of
// groups.
#include "commctrl/command_bar_model.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

namespace ce::commctrl {
namespace {

using Kind = BarItem::Kind;

BarItem button(int command, uint8_t style = TBSTYLE_BUTTON, uint8_t state = TBSTATE_ENABLED) {
  BarItem item;
  item.command = command;
  item.style = style;
  item.state = state;
  return item;
}

BarItem separator() {
  BarItem item = button(0, TBSTYLE_SEP);
  item.kind = Kind::Separator;
  return item;
}

BarItem adornment(Kind kind, int width) {
  BarItem item;
  item.kind = kind;
  item.state = TBSTATE_ENABLED;
  item.width = width;
  return item;
}

TEST(BarModel, LayoutAndHits) {
  BarModel bar;
  // 99 is far past the end, so the item is appended, though still in front of any adornments.
  bar.insert(99, button(1));
  bar.insert(99, separator());
  bar.insert(99, button(2, TBSTYLE_BUTTON, TBSTATE_ENABLED | TBSTATE_HIDDEN));
  bar.insert(99, button(3, TBSTYLE_BUTTON, 0));  // disabled
  bar.insert(99, adornment(Kind::Close, 22));
  bar.insert(99, adornment(Kind::Ok, 20));  // goes before close
  bar.insert(99, button(4));                // before the adornments
  // The row is now command 5, command 1, the separator, hidden 2, disabled 3, command 4, ok and
  // close, which is the order the indexes below count in.
  bar.insert(0, button(5));
  ASSERT_EQ(bar.count(), 8u);
  EXPECT_EQ(bar.at(6)->kind, Kind::Ok);
  EXPECT_EQ(bar.at(7)->kind, Kind::Close);
  EXPECT_EQ(bar.at(5)->command, 4);
  EXPECT_EQ(bar.at(0)->command, 5);
  // Buttons 23 wide, separators 6; the hidden one takes no room; adornments from the right of 240.
  EXPECT_EQ(bar.layout(240, 23, 6), (std::vector<int>{0, 23, 46, -1, 52, 75, 198, 218}));
  struct Case {
    int x;
    std::optional<size_t> item;
  };
  // The points follow from the layout above: 22 is the last pixel of the first button and 23 the
  // first of the next, 100 lies in the gap between the last button's end at 98 and ok at 198, and
  // 240 is just past the bar.
  const Case cases[] = {{0, 0}, {22, 0}, {23, 1}, {47, std::nullopt} /* separator */, {60, std::nullopt} /* disabled */,
                        {80, 5},  {100, std::nullopt},                 {200, 6},        {239, 7},
                        {240, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(bar.hit(c.x, 240, 23, 6), c.item) << c.x;
  EXPECT_EQ(bar.find_command(4), std::optional<size_t>(5));
  EXPECT_EQ(bar.find_command(9), std::nullopt);
  EXPECT_TRUE(bar.has(Kind::Ok));
  EXPECT_TRUE(bar.remove(0));
  // Seven items are left after the removal, so 9 is out of range.
  EXPECT_FALSE(bar.remove(9));
}

TEST(BarModel, CheckButtonsAndGroups) {
  BarModel bar;
  bar.insert(9, button(1, TBSTYLE_CHECK));
  bar.insert(9, button(2, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED));
  bar.insert(9, button(3, TBSTYLE_CHECKGROUP));
  bar.insert(9, button(4, TBSTYLE_CHECKGROUP));
  bar.insert(9, separator());
  bar.insert(9, button(5, TBSTYLE_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED));
  bar.insert(9, button(6));
  // Gives one digit per item in bar order, with the separator at index 4 counted too, so digit
  // positions match the indexes passed to tap_check.
  auto checked = [&] {
    std::string out;
    for (size_t i = 0; i < bar.count(); ++i) out += (bar.at(i)->state & TBSTATE_CHECKED) ? '1' : '0';
    return out;
  };
  bar.tap_check(0);
  EXPECT_EQ(checked(), "1100010");
  bar.tap_check(0);
  EXPECT_EQ(checked(), "0100010") << "a lone check button toggles";
  // Items 1 to 3 form one group and item 5, past the separator, another. Checking 3 therefore
  // clears 1 but leaves 5 alone.
  bar.tap_check(3);
  EXPECT_EQ(checked(), "0001010") << "its group unchecks; the group past the separator keeps its own";
  bar.tap_check(3);
  EXPECT_EQ(checked(), "0001010") << "a group keeps one checked";
  bar.tap_check(6);
  EXPECT_EQ(checked(), "0001010") << "a plain button is no check button";
}

}  // namespace
}  // namespace ce::commctrl
