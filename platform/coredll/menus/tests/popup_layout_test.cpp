// Where popup menus and their submenus go on the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/menus/popup_layout.h"

namespace {

using ce::menus::place_popup;
using ce::menus::place_submenu;

TEST(PopupLayout, RowsStackWithSeparatorsThinner) {
  ce::menus::PopupMetrics m;
  SIZE size{};
  // Each row is given as whether it is a separator and how wide its text is.
  auto rows = ce::menus::layout_rows({{false, 40}, {true, 0}, {false, 60}}, m, size);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].top, m.border);
  EXPECT_EQ(rows[1].top, rows[0].bottom);
  EXPECT_EQ(rows[1].bottom - rows[1].top, m.separator_height);
  EXPECT_EQ(rows[2].bottom + m.border, size.cy);
  // The widest text, 60, sets the width for all rows. The check and arrow columns are added once
  // and the border twice, for left and right.
  EXPECT_EQ(size.cx, m.check_width + 60 + m.arrow_width + 2 * m.border) << "as wide as the widest text";
}

TEST(PopupLayout, AlignmentFlipsAndExclusion) {
  // The usable area is 240 wide and ends at 294, where the soft key's rectangle begins.
  const RECT screen{0, 26, 240, 294};
  const SIZE size{100, 80};
  const RECT bar_key{0, 294, 120, 320};
  const RECT wide{0, 90, 120, 110}, narrow{0, 90, 50, 110};
  struct Case {
    const char* what;
    POINT at;
    UINT flags;
    const RECT* exclude;
    POINT corner;
  } cases[] = {
      {"left and top", {20, 60}, TPM_LEFTALIGN | TPM_TOPALIGN, nullptr, {20, 60}},
      {"right and bottom", {200, 200}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, nullptr, {100, 120}},
      {"centred", {120, 160}, TPM_CENTERALIGN | TPM_VCENTERALIGN, nullptr, {70, 120}},
      {"off the right edge: left of the point", {200, 60}, 0, nullptr, {100, 60}},
      {"off the bottom: above the point", {20, 250}, 0, nullptr, {20, 170}},
      {"centred off the right edge: left of the point", {230, 60}, TPM_CENTERALIGN, nullptr, {130, 60}},
      {"a soft key's menu: above the key, clear of it", {0, 294}, TPM_BOTTOMALIGN | TPM_VERTICAL, &bar_key, {0, 214}},
      {"vertical: below the excluded area", {10, 100}, TPM_VERTICAL, &wide, {10, 110}},
      {"horizontal: beside the excluded area", {10, 100}, 0, &narrow, {50, 100}},
  };
  for (const Case& c : cases) {
    // A menu that doesn't fit flips over its point instead of sliding. At x 200, 200 + 100 passes
    // 240, so the left edge becomes 100. Centred at 230 it would span 180 to 280, so it goes to
    // 130 rather than 140.
    POINT p = place_popup(size, c.at, c.flags, screen, c.exclude);
    EXPECT_EQ(p.x, c.corner.x) << c.what;
    EXPECT_EQ(p.y, c.corner.y) << c.what;
  }
}

TEST(PopupLayout, SubmenusOpenBesideTheirParent) {
  const RECT screen{0, 26, 240, 294};
  // The submenu starts at the parent's right edge, 110, and one pixel above the row's top of 70.
  POINT right = place_submenu(SIZE{80, 60}, RECT{10, 50, 110, 150}, RECT{11, 70, 109, 88}, screen);
  EXPECT_EQ(right.x, 110);
  EXPECT_EQ(right.y, 69);
  // On the right it would reach 230 + 80 = 310, so it goes to 150 - 80 = 70. Its top is limited to
  // 294 - 60 = 234.
  POINT left = place_submenu(SIZE{80, 60}, RECT{150, 50, 230, 150}, RECT{151, 260, 229, 278}, screen);
  EXPECT_EQ(left.x, 70) << "no room on the right";
  EXPECT_EQ(left.y, 234) << "kept above the bottom";
}

}  // namespace
