// Radio buttons in groups and group boxes: what a tap, BM_CLICK, CheckRadioButton and the arrow
// keys check, and how they look.
#include "coredll/controls/tests/controls_fixture.h"

namespace ce::controls::testing {
namespace {

using Commands = std::vector<std::pair<int, int>>;

class RadioTest : public ControlTest {
 protected:
  // Two groups: "a", "b", "c" (ids 1..3) and "d", "e" (ids 4, 5), each starting with WS_GROUP,
  // in a group box.
  void SetUp() override {
    ControlTest::SetUp();
    box_ = child(L"BUTTON", L"Size", BS_GROUPBOX, 5, 5, 150, 110, 9);
    const wchar_t* names[] = {L"a", L"b", L"c", L"d", L"e"};
    for (int i = 0; i < 5; ++i) {
      DWORD style = BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 || i == 3 ? WS_GROUP : 0);
      radio_[i] = child(L"BUTTON", names[i], style, 15, 20 + i * 18, 100, 16, i + 1);
    }
    ce::test::pump_messages();
    rec_.clear();
  }
  std::string checks() const {
    std::string out;
    for (HWND r : radio_) out += SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED ? 'x' : '.';
    return out;
  }
  HWND box_ = nullptr;
  HWND radio_[5] = {};
};

TEST_F(RadioTest, CheckingOneUnchecksTheOthersOfItsGroupOnly) {
  tap_center(radio_[1]);
  EXPECT_EQ(checks(), ".x...");
  tap_center(radio_[4]);
  EXPECT_EQ(checks(), ".x..x");
  SendMessageW(radio_[2], BM_CLICK, 0, 0);
  EXPECT_EQ(checks(), "..x.x");
  tap_center(radio_[2]);  // already checked: stays so, and still says so
  EXPECT_EQ(checks(), "..x.x");
  EXPECT_EQ(commands(), (Commands{{2, BN_CLICKED}, {5, BN_CLICKED}, {3, BN_CLICKED}, {3, BN_CLICKED}}));
  EXPECT_TRUE(CheckRadioButton(parent_, 1, 3, 1));
  EXPECT_EQ(checks(), "x...x");
  EXPECT_TRUE(CheckRadioButton(parent_, 4, 5, 0));  // none of them
  EXPECT_EQ(checks(), "x....");
  EXPECT_FALSE(CheckRadioButton(parent_, 3, 1, 2));
  EXPECT_EQ(checks(), "x....");
  EXPECT_EQ(IsDlgButtonChecked(parent_, 1), UINT(BST_CHECKED));
  EXPECT_TRUE(CheckDlgButton(parent_, 2, BST_CHECKED));  // by hand: the group is left as it is
  EXPECT_EQ(checks(), "xx...");
  SendMessageW(radio_[0], BM_SETCHECK, BST_INDETERMINATE, 0);  // not a radio button's state
  EXPECT_EQ(SendMessageW(radio_[0], BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(radio_[0], WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(RadioTest, ArrowKeysMoveWithinTheGroupAndChoose) {
  SetFocus(radio_[0]);
  ce::gwes::input::key(VK_DOWN);
  ce::test::pump_messages(parent_);
  EXPECT_EQ(GetFocus(), radio_[1]);
  EXPECT_EQ(checks(), ".x...");
  ce::gwes::input::key(VK_DOWN);
  ce::test::pump_messages(parent_);
  ce::gwes::input::key(VK_DOWN);  // round to the group's first
  ce::test::pump_messages(parent_);
  EXPECT_EQ(GetFocus(), radio_[0]);
  EXPECT_EQ(checks(), "x....");
  EXPECT_EQ(GetNextDlgGroupItem(parent_, radio_[4], FALSE), radio_[3]);
}

TEST_F(RadioTest, AGroupBoxTakesNoTapAndNoFocus) {
  RECT r{};
  GetWindowRect(box_, &r);
  tap_at(r.right - 10, r.bottom - 10);  // inside the box, beside the buttons
  EXPECT_TRUE(commands().empty());
  EXPECT_NE(GetFocus(), box_);
  EXPECT_EQ(SendMessageW(box_, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(RadioTest, RadioButtonsAndGroupBoxesAreDrawnInTheHandsetsStyle) {
  tap_center(radio_[1]);
  ce::test::pump_messages();
  auto ink = [](int index) {
    COLORREF c = GetSysColor(index);
    return uint32_t(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
  };
  // A circle of 13 px left of the text, with a dot in the middle when checked.
  for (int i : {0, 1}) {
    RECT b{};
    GetWindowRect(radio_[i], &b);
    int top = b.top + (b.bottom - b.top - 13) / 2;
    EXPECT_EQ(pixel(b.left + 6, top + 6), i == 1 ? ink(COLOR_WINDOWTEXT) : ink(COLOR_WINDOW)) << i;
    EXPECT_EQ(pixel(b.left + 6, top), ink(COLOR_WINDOWTEXT)) << i;  // the circle's top
  }
  // The box's frame, its top line broken by the text.
  RECT g{};
  GetWindowRect(box_, &g);
  EXPECT_EQ(pixel(g.left, g.top + 40), ink(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixel(g.right - 1, g.top + 40), ink(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixel(g.right - 10, g.bottom - 1), ink(COLOR_WINDOWFRAME));
  int line = -1;
  for (int y = g.top; y < g.top + 12 && line < 0; ++y)
    if (pixel(g.right - 10, y) == ink(COLOR_WINDOWFRAME)) line = y;
  ASSERT_GT(line, g.top);  // the line runs through the middle of the text
  EXPECT_NE(pixel(g.left + 8, line), ink(COLOR_WINDOWFRAME));  // where the text stands
}

}  // namespace
}  // namespace ce::controls::testing
