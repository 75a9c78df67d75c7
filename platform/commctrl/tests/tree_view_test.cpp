// The tree view as a window: its messages and macros, the notifications it sends (and the
// refusals it honours), taps and keys, and what it paints.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/gwes/window_tree.h"

namespace ce::commctrl {
namespace {

using ce::test::MessageRecorder;

// Drives a real tree view window through its macros, taps and keys, and checks it by its
// notifications, its pixels and the window tree's text. The fixture boots the virtual device and
// makes a host window whose WM_NOTIFY handler stores each notice of interest in notices_ and
// answers 1 to the code held in refuse_. A test creates a tree under that host, adds items, clears
// notices_, acts, and compares the recorded codes in order. Taps, keys and repaints take effect
// when messages are pumped, so pumping comes before the checks that depend on them.
struct Notice {
  UINT code;
  UINT action;
  HTREEITEM old_item, new_item;
  LPARAM old_param;
};

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    rec_.register_class(L"Host", true);
    host_ = CreateWindowExW(0, L"Host", nullptr, WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_TRUE(host_);
    rec_.on(WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // 9 is the child id that tree() gives each control.
      EXPECT_EQ(hdr->idFrom, 9u);
      Notice n{hdr->code, 0, nullptr, nullptr, 0};
      // Only these codes come with an NMTREEVIEWW; reading one behind any other header would take
      // fields that are not there.
      bool carries_items = hdr->code == TVN_SELCHANGINGW || hdr->code == TVN_SELCHANGEDW ||
                           hdr->code == TVN_ITEMEXPANDINGW || hdr->code == TVN_ITEMEXPANDEDW ||
                           hdr->code == TVN_DELETEITEMW;
      if (carries_items) {
        auto* nm = reinterpret_cast<NMTREEVIEWW*>(lp);
        n = {hdr->code, nm->action, nm->itemOld.hItem, nm->itemNew.hItem, nm->itemOld.lParam};
      }
      // Focus and key notices are left out, so the expected sequences do not depend on when the
      // focus moves.
      if (hdr->code != NM_SETFOCUS && hdr->code != NM_KILLFOCUS && hdr->code != TVN_KEYDOWN) notices_.push_back(n);
      // A nonzero answer refuses the asking notices, TVN_SELCHANGINGW and TVN_ITEMEXPANDINGW. With
      // refuse_ at 0 no notice here matches and everything is allowed.
      return refuse_ == hdr->code ? 1 : 0;
    });
  }
  // For a child window the menu argument carries the control's id. The height decides how many
  // rows fit, which the scrolling test relies on.
  HWND tree(DWORD style, int h = 200) {
    return CreateWindowExW(0, WC_TREEVIEWW, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 240, h, host_,
                           reinterpret_cast<HMENU>(uintptr_t(9)), nullptr, nullptr);
  }
  // Returns the new item's handle, or null when the tree refuses the parent or the sibling. The
  // cast is needed because the structure's text pointer is not const, as it also serves for
  // reading text back.
  static HTREEITEM add(HWND t, HTREEITEM parent, const wchar_t* text, HTREEITEM after = TVI_LAST, LPARAM param = 0) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = TVIF_TEXT | TVIF_PARAM;
    in.item.pszText = const_cast<LPWSTR>(text);
    in.item.lParam = param;
    return TreeView_InsertItem(t, &in);
  }
  // Gives "?" when the item cannot be read, so a bad handle shows up as a text mismatch. The
  // buffer holds 63 characters and the terminator.
  static std::wstring text(HWND t, HTREEITEM item) {
    wchar_t buf[64] = {};
    TVITEMW it{};
    it.mask = TVIF_TEXT;
    it.hItem = item;
    it.pszText = buf;
    it.cchTextMax = 64;
    if (!TreeView_GetItem(t, &it)) return L"?";
    return buf;
  }
  // Keeps only the codes, in order of arrival, so that a whole sequence can be compared at once.
  std::vector<UINT> codes() const {
    std::vector<UINT> out;
    for (const Notice& n : notices_) out.push_back(n.code);
    return out;
  }
  // Taps the middle of a part of an item's row: its label, or `dx` from the label's left.
  void tap_item(HWND t, HTREEITEM item, int dx = -1000) {
    // The item's row must be shown: the tree gives no rectangle for an item under a collapsed
    // parent.
    RECT rc{};
    ASSERT_TRUE(TreeView_GetItemRect(t, item, &rc, TRUE));
    // -1000 stands for the middle of the label. Any other dx counts from the label's left edge,
    // negative towards the box: with a label from 40 to 80, the default taps at x 60 and a dx of
    // -8 at x 32.
    POINT p{dx == -1000 ? (rc.left + rc.right) / 2 : rc.left + dx, (rc.top + rc.bottom) / 2};
    // The rectangle is in the tree's client coordinates, while a tap is given in screen
    // coordinates.
    ClientToScreen(t, &p);
    ce::gwes::input::tap(p.x, p.y);
    ce::test::pump_messages();
  }

  MessageRecorder rec_;
  HWND host_ = nullptr;
  std::vector<Notice> notices_;
  // The code to refuse. It stays in force until the test sets it back to 0.
  UINT refuse_ = 0;
};

TEST_F(TreeViewTest, InsertWalkAndItemFields) {
  HWND t = tree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  ASSERT_TRUE(t);
  HTREEITEM fruit = add(t, TVI_ROOT, L"Fruit");
  HTREEITEM pear = add(t, fruit, L"Pear", TVI_SORT);
  HTREEITEM apple = add(t, fruit, L"apple", TVI_SORT);  // sorted without regard to case
  HTREEITEM fig = add(t, fruit, L"Fig", TVI_FIRST);
  // A null parent means the top level, just as TVI_ROOT does.
  HTREEITEM nuts = add(t, nullptr, L"Nuts");
  // An item's handle as the place puts the new item right behind it, so the children end up as
  // Fig, apple, Date, Pear.
  HTREEITEM date = add(t, fruit, L"Date", apple);
  EXPECT_EQ(TreeView_GetCount(t), 6u);
  EXPECT_EQ(TreeView_GetRoot(t), fruit);
  EXPECT_EQ(TreeView_GetNextSibling(t, fruit), nuts);
  EXPECT_EQ(TreeView_GetChild(t, fruit), fig);
  EXPECT_EQ(TreeView_GetNextSibling(t, fig), apple);
  EXPECT_EQ(TreeView_GetNextSibling(t, apple), date);
  EXPECT_EQ(TreeView_GetNextSibling(t, date), pear);
  EXPECT_EQ(TreeView_GetPrevSibling(t, fig), nullptr);
  EXPECT_EQ(TreeView_GetParent(t, pear), fruit);
  EXPECT_EQ(TreeView_GetParent(t, fruit), nullptr);
  // Collapsed: the children are not visible.
  EXPECT_EQ(TreeView_GetFirstVisible(t), fruit);
  EXPECT_EQ(TreeView_GetNextVisible(t, fruit), nuts);
  EXPECT_EQ(TreeView_GetLastVisible(t), nuts);
  RECT rc{};
  EXPECT_FALSE(TreeView_GetItemRect(t, pear, &rc, FALSE));

  // Fields in and out by mask; the text is cut to the buffer.
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN | TVIF_PARAM;
  it.hItem = nuts;
  it.iImage = 3;
  it.iSelectedImage = 4;
  it.state = TVIS_BOLD;
  it.stateMask = TVIS_BOLD;
  it.cChildren = 1;
  it.lParam = 77;
  EXPECT_TRUE(TreeView_SetItem(t, &it));
  TVITEMW out{};
  out.mask = it.mask;
  out.hItem = nuts;
  // The mask chooses which state bits come back. Asking for all of them shows that bold is set and
  // that no other bit is.
  out.stateMask = UINT(-1);
  EXPECT_TRUE(TreeView_GetItem(t, &out));
  EXPECT_EQ(out.iImage, 3);
  EXPECT_EQ(out.iSelectedImage, 4);
  EXPECT_EQ(out.state, UINT(TVIS_BOLD));
  EXPECT_EQ(out.cChildren, 1);
  EXPECT_EQ(out.lParam, 77);
  // Filled with x beforehand so that a missing terminator would show: a size of 4 leaves room for
  // "Fru" and the null.
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  out.mask = TVIF_TEXT;
  out.hItem = fruit;
  out.pszText = small;
  out.cchTextMax = 4;
  EXPECT_TRUE(TreeView_GetItem(t, &out));
  EXPECT_EQ(std::wstring(small), L"Fru");
  it.mask = TVIF_TEXT;
  it.hItem = fruit;
  it.pszText = const_cast<LPWSTR>(L"Fruits");
  TreeView_SetItem(t, &it);
  EXPECT_EQ(text(t, fruit), L"Fruits");
  EXPECT_EQ(TreeView_GetItemState(t, fruit, TVIS_EXPANDED), 0u);

  // Refused: a parent, a sibling or an item that is not one of this tree's.
  EXPECT_EQ(add(t, reinterpret_cast<HTREEITEM>(uintptr_t(999)), L"x"), nullptr);
  // Nuts is an item of this tree, but a top-level one, so it cannot be the sibling of a child of
  // fruit.
  EXPECT_EQ(add(t, fruit, L"x", nuts), nullptr);
  out.hItem = reinterpret_cast<HTREEITEM>(uintptr_t(999));
  EXPECT_FALSE(TreeView_GetItem(t, &out));
  EXPECT_FALSE(TreeView_SetItem(t, &out));
  EXPECT_EQ(TreeView_InsertItem(t, nullptr), nullptr);
  EXPECT_EQ(TreeView_GetCount(t), 6u);
}

TEST_F(TreeViewTest, ExpandSelectAndDeleteNotify) {
  HWND t = tree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM a = add(t, TVI_ROOT, L"a", TVI_LAST, 1);
  HTREEITEM a1 = add(t, a, L"a1", TVI_LAST, 2);
  HTREEITEM a1x = add(t, a1, L"a1x", TVI_LAST, 3);
  HTREEITEM b = add(t, TVI_ROOT, L"b", TVI_LAST, 4);
  // Drops what the setup sent, so the sequences below begin with the action under test.
  notices_.clear();

  // Expanding asks first; a refusal leaves it closed. An item without children has nothing
  // to expand and nobody is asked.
  refuse_ = TVN_ITEMEXPANDINGW;
  EXPECT_FALSE(TreeView_Expand(t, a, TVE_EXPAND));
  refuse_ = 0;
  EXPECT_TRUE(TreeView_Expand(t, a, TVE_EXPAND));
  EXPECT_FALSE(TreeView_Expand(t, b, TVE_EXPAND));
  EXPECT_TRUE(TreeView_Expand(t, a, TVE_EXPAND));  // already open: nothing to tell
  // One question that was refused, then a question and its TVN_ITEMEXPANDEDW; the calls on b and
  // on the open a added none.
  ASSERT_EQ(notices_.size(), 3u);
  EXPECT_EQ(codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
  EXPECT_EQ(notices_[2].action, UINT(TVE_EXPAND));
  EXPECT_EQ(notices_[2].new_item, a);
  EXPECT_EQ(TreeView_GetItemState(t, a, TVIS_EXPANDED | TVIS_EXPANDEDONCE),
            UINT(TVIS_EXPANDED | TVIS_EXPANDEDONCE));
  EXPECT_EQ(TreeView_GetNextVisible(t, a), a1);

  // Selecting a hidden item opens its ancestors; SELCHANGING may refuse.
  notices_.clear();
  // Only a1 is still closed, so there is a single expanding pair, and it falls between the
  // question about the selection and the news of its change.
  EXPECT_TRUE(TreeView_SelectItem(t, a1x));
  EXPECT_EQ(TreeView_GetSelection(t), a1x);
  EXPECT_EQ(codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_SELCHANGEDW}));
  EXPECT_EQ(notices_.back().old_item, nullptr);
  EXPECT_EQ(notices_.back().new_item, a1x);
  refuse_ = TVN_SELCHANGINGW;
  EXPECT_FALSE(TreeView_SelectItem(t, b));
  EXPECT_EQ(TreeView_GetSelection(t), a1x);
  refuse_ = 0;

  // Collapsing over the selection moves it to the collapsed item; toggling opens it again.
  notices_.clear();
  // The selection moves after the parent has agreed to the collapse and before it is told that the
  // collapse is done.
  EXPECT_TRUE(TreeView_Expand(t, a, TVE_COLLAPSE));
  EXPECT_EQ(TreeView_GetSelection(t), a);
  EXPECT_EQ(codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDEDW}));
  EXPECT_EQ(notices_.front().action, UINT(TVE_COLLAPSE));
  EXPECT_TRUE(TreeView_Expand(t, a, TVE_TOGGLE));
  EXPECT_TRUE(TreeView_GetItemState(t, a, TVIS_EXPANDED));

  // Deleting tells of each item, children first, and moves the selection to the next sibling.
  notices_.clear();
  EXPECT_TRUE(TreeView_DeleteItem(t, a));
  // Three items go: a1x, a1 and a. The selection's move is told afterwards without a
  // TVN_SELCHANGINGW before it, so the parent is not asked about this one.
  ASSERT_EQ(codes(), (std::vector<UINT>{TVN_DELETEITEMW, TVN_DELETEITEMW, TVN_DELETEITEMW, TVN_SELCHANGEDW}));
  EXPECT_EQ(notices_[0].old_item, a1x);
  // The item's lParam, 3 for a1x, comes along in itemOld, which lets a parent release the data it
  // tied to the item.
  EXPECT_EQ(notices_[0].old_param, 3);
  EXPECT_EQ(notices_[2].old_item, a);
  EXPECT_EQ(TreeView_GetSelection(t), b);
  EXPECT_FALSE(TreeView_DeleteItem(t, a)) << "a deleted item's handle names nothing";
  EXPECT_EQ(TreeView_GetCount(t), 1u);
  EXPECT_TRUE(TreeView_DeleteAllItems(t));
  EXPECT_EQ(TreeView_GetSelection(t), nullptr);
  EXPECT_EQ(TreeView_GetRoot(t), nullptr);

  // The children an item only says it has: a button, and the parent asked when it opens.
  HTREEITEM lazy = add(t, TVI_ROOT, L"lazy");
  TVITEMW it{};
  it.mask = TVIF_CHILDREN;
  it.hItem = lazy;
  // Claims children although none have been inserted; that is enough for the item to expand and
  // for the parent to be asked.
  it.cChildren = 1;
  TreeView_SetItem(t, &it);
  notices_.clear();
  EXPECT_TRUE(TreeView_Expand(t, lazy, TVE_EXPAND));
  EXPECT_EQ(codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
  add(t, lazy, L"child");
  // Adding the reset flag deletes the children and clears the expanded-once mark, where a plain
  // collapse keeps both.
  EXPECT_TRUE(TreeView_Expand(t, lazy, TVE_COLLAPSE | TVE_COLLAPSERESET));
  EXPECT_EQ(TreeView_GetChild(t, lazy), nullptr);
  EXPECT_EQ(TreeView_GetItemState(t, lazy, TVIS_EXPANDEDONCE), 0u);
}

TEST_F(TreeViewTest, TapsAndKeys) {
  HWND t = tree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM a = add(t, TVI_ROOT, L"Animals");
  HTREEITEM cat = add(t, a, L"Cat");
  HTREEITEM dog = add(t, a, L"Dog");
  HTREEITEM b = add(t, TVI_ROOT, L"Birds");
  HTREEITEM owl = add(t, b, L"Owl");

  // A tap on the label selects it (by mouse) and clicks; a tap on the box toggles.
  notices_.clear();
  tap_item(t, a);
  EXPECT_EQ(TreeView_GetSelection(t), a);
  EXPECT_EQ(codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_CLICK}));
  EXPECT_EQ(notices_[1].action, UINT(TVC_BYMOUSE));
  TVHITTESTINFO hit{};
  RECT label{};
  TreeView_GetItemRect(t, b, &label, TRUE);
  int indent = int(TreeView_GetIndent(t));
  // The box lies in the indentation step just left of the label, so half a step back from the
  // label is about its middle.
  hit.pt = {label.left - indent / 2, (label.top + label.bottom) / 2};
  EXPECT_EQ(TreeView_HitTest(t, &hit), b);
  EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMBUTTON));
  // The same spot as in the hit test above, now tapped.
  tap_item(t, b, -indent / 2);
  EXPECT_TRUE(TreeView_GetItemState(t, b, TVIS_EXPANDED));
  EXPECT_EQ(TreeView_GetSelection(t), a) << "the box does not select";
  // Hit tests of the other parts.
  struct Case {
    POINT pt;
    UINT flags;
    bool item;
  };
  // Animals is closed and Birds open, so three rows are shown and y 190 falls below the last of
  // them. The last two points lie outside the 240 by 200 client area, above it and to its right.
  const Case cases[] = {
      {{label.left + 1, label.top + 1}, TVHT_ONITEMLABEL, true},
      {{2, label.top + 1}, TVHT_ONITEMINDENT, true},
      {{label.right + 5, label.top + 1}, TVHT_ONITEMRIGHT, true},
      {{5, 190}, TVHT_NOWHERE, false},
      {{5, -3}, TVHT_ABOVE, false},
      {{250, 5}, TVHT_TORIGHT, false},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that an item or flags left from the case before cannot pass for an
    // answer.
    hit = {c.pt, 0, nullptr};
    EXPECT_EQ(TreeView_HitTest(t, &hit) != nullptr, c.item) << c.flags;
    EXPECT_EQ(hit.flags, c.flags);
  }

  // Keys: down and up through the visible rows, right opens then enters, left leaves then
  // closes; double tapping an item opens or closes it.
  SetFocus(t);
  // Keys go to the window with the focus, so the tree must have it before this is called.
  auto key = [&](UINT vk) {
    ce::gwes::input::key(vk);
    ce::test::pump_messages();
  };
  // Animals is selected and closed, so the next visible row is Birds; Birds is open, which makes
  // Owl the row after it.
  key(VK_DOWN);
  EXPECT_EQ(TreeView_GetSelection(t), b);
  key(VK_DOWN);
  EXPECT_EQ(TreeView_GetSelection(t), owl);
  key(VK_DOWN);
  EXPECT_EQ(TreeView_GetSelection(t), owl) << "the last row stays";
  // Owl has nothing to close, so the first left goes to its parent; the second finds Birds open
  // and closes it.
  key(VK_LEFT);
  EXPECT_EQ(TreeView_GetSelection(t), b);
  key(VK_LEFT);
  EXPECT_FALSE(TreeView_GetItemState(t, b, TVIS_EXPANDED));
  key(VK_UP);
  EXPECT_EQ(TreeView_GetSelection(t), a);
  // The first right only opens Animals and the selection stays; the second steps to its first
  // child.
  key(VK_RIGHT);
  EXPECT_TRUE(TreeView_GetItemState(t, a, TVIS_EXPANDED));
  key(VK_RIGHT);
  EXPECT_EQ(TreeView_GetSelection(t), cat);
  // The end is the last visible row. Birds is closed by now, so that is Birds and not Owl.
  key(VK_END);
  EXPECT_EQ(TreeView_GetSelection(t), b);
  key(VK_HOME);
  EXPECT_EQ(TreeView_GetSelection(t), a);
  notices_.clear();
  tap_item(t, dog);
  tap_item(t, dog);
  // The second tap finds Dog already selected, so the selection notices come once. Dog has no
  // children, so the double tap expands nothing.
  EXPECT_EQ(codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_CLICK, NM_DBLCLK, NM_CLICK}));
  // Lets the double-click time run out, so that the next tap counts as a first one.
  ce::test::advance_and_pump(1000);
  tap_item(t, b);
  tap_item(t, b);
  EXPECT_TRUE(TreeView_GetItemState(t, b, TVIS_EXPANDED)) << "a double tap opens";
}

TEST_F(TreeViewTest, ScrollsToKeepTheSelectionShown) {
  HWND t = tree(TVS_HASBUTTONS, 60);
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 20; ++i) items.push_back(add(t, TVI_ROOT, (L"Item " + std::to_wstring(i)).c_str()));
  int rows = int(TreeView_GetVisibleCount(t));
  int h = TreeView_GetItemHeight(t);
  // Whole rows only: the division drops a row that is partly cut off.
  EXPECT_EQ(rows, 60 / h);
  EXPECT_TRUE(TreeView_SelectItem(t, items[10]));
  HTREEITEM top = TreeView_GetFirstVisible(t);
  // The tree scrolls just far enough to put item 10 on the bottom row. If 3 rows fit, the top one
  // is 10 - 3 + 1 = 8.
  EXPECT_EQ(top, items[10 - rows + 1]);
  RECT rc{};
  TreeView_GetItemRect(t, items[10], &rc, FALSE);
  EXPECT_EQ(rc.bottom, LONG(rows * h));
  // Asks for the last item on top, but the rows must stay filled: with 3 rows shown, the top stops
  // at item 17.
  EXPECT_TRUE(TreeView_SelectSetFirstVisible(t, items[19]));
  EXPECT_EQ(TreeView_GetFirstVisible(t), items[20 - rows]) << "never scrolled past the last row";
  EXPECT_TRUE(TreeView_EnsureVisible(t, items[0]));
  EXPECT_EQ(TreeView_GetFirstVisible(t), items[0]);
  // The scroll bar shows the rows and moves them.
  HWND scrolled = tree(WS_VSCROLL, 60);
  for (int i = 0; i < 20; ++i) add(scrolled, TVI_ROOT, (L"Row " + std::to_wstring(i)).c_str());
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(scrolled, SB_VERT, &si));
  int shown = int(TreeView_GetVisibleCount(scrolled));
  // The range counts rows from 0, so 20 rows end at 19, and the page is the number of rows that
  // fit.
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(int(si.nPage), shown);
  EXPECT_EQ(si.nPos, 0);
  SendMessageW(scrolled, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageW(scrolled, WM_VSCROLL, SB_PAGEDOWN, 0);
  // The line moves the top by 1 and the page by the number of rows shown.
  EXPECT_EQ(GetScrollPos(scrolled, SB_VERT), 1 + shown);
  EXPECT_EQ(text(scrolled, TreeView_GetFirstVisible(scrolled)), L"Row " + std::to_wstring(1 + shown));
  // 50 lies beyond the 20 rows, so the position is held at the last one that still fills the
  // window.
  SendMessageW(scrolled, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
  EXPECT_EQ(GetScrollPos(scrolled, SB_VERT), 20 - shown) << "never past the last row";
  SendMessageW(scrolled, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(TreeView_GetFirstVisible(scrolled), TreeView_GetRoot(scrolled));

  // Setting the height returns the one before it.
  EXPECT_EQ(TreeView_SetItemHeight(t, 30), h);
  EXPECT_EQ(TreeView_GetItemHeight(t), 30);
  EXPECT_EQ(TreeView_GetVisibleCount(t), 2u);
}

TEST_F(TreeViewTest, SortCheckBoxesAndTheWindowTree) {
  HWND t = tree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES);
  HTREEITEM top = add(t, TVI_ROOT, L"top");
  add(t, top, L"b", TVI_LAST, 2);
  add(t, top, L"C", TVI_LAST, 3);
  HTREEITEM a = add(t, top, L"a", TVI_LAST, 1);
  EXPECT_TRUE(TreeView_SortChildren(t, top, FALSE));
  EXPECT_EQ(text(t, TreeView_GetChild(t, top)), L"a");
  EXPECT_EQ(text(t, TreeView_GetNextSibling(t, TreeView_GetChild(t, top))), L"b");
  // The callback is given the items' lParams, not their handles. A negative result puts x first,
  // so y - x sorts downwards: 3, 2, 1 gives C, b, a.
  TVSORTCB by_param_down{top, [](LPARAM x, LPARAM y, LPARAM) { return int(y - x); }, 0};
  EXPECT_TRUE(TreeView_SortChildrenCB(t, &by_param_down, FALSE));
  EXPECT_EQ(text(t, TreeView_GetChild(t, top)), L"C");

  // New items are unchecked; a tap on the box or the space key checks them.
  EXPECT_EQ(TreeView_GetCheckState(t, a), 0u);
  TreeView_Expand(t, top, TVE_EXPAND);
  // A little left of the label is the check box, not the expand button. The parent was expanded
  // first because a hidden row has no place to tap.
  tap_item(t, a, -8);
  EXPECT_EQ(TreeView_GetCheckState(t, a), 1u);
  SetFocus(t);
  ce::gwes::input::key(VK_SPACE);
  ce::test::pump_messages();
  EXPECT_EQ(TreeView_GetCheckState(t, a), 0u);

  std::string dump = ce::gwes::window_tree_text();
  EXPECT_NE(dump.find("SysTreeView32 id=9"), std::string::npos) << dump;
  // Each row shown with its label's rectangle in screen pixels, and its box's where it has one.
  RECT r{};
  TreeView_GetItemRect(t, a, &r, TRUE);
  // Maps the rectangle as two points, its corners; a null target window means the screen, the
  // coordinates used in the dump.
  MapWindowPoints(t, nullptr, reinterpret_cast<POINT*>(&r), 2);
  std::string rect = "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                     std::to_string(r.bottom) + "]";
  // The count of 4 takes in top and its three children, all shown since top is open.
  EXPECT_NE(dump.find("{top=0 count=4 rows=[{text=\"top\" depth=0 expanded rect=["), std::string::npos) << dump;
  EXPECT_NE(dump.find("] button=["), std::string::npos) << dump;
  EXPECT_NE(dump.find("{text=\"C\" depth=1 rect=["), std::string::npos) << dump;
  // The callback sort left a as the last child, so its row closes the list.
  EXPECT_NE(dump.find("{text=\"a\" depth=1 rect=" + rect + " selected}]}"), std::string::npos) << dump;
}

// Texts and images given as callbacks are asked of the parent each time they are shown, until it
// answers with TVIF_DI_SETITEM; TVM_GETITEM gives the callback back as it was given.
TEST_F(TreeViewTest, CallbackTextsAndImagesAreAskedOfTheParent) {
  HWND t = tree(TVS_HASBUTTONS);
  int asked = 0;
  bool keep = false;
  rec_.on(WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(lp);
    // Every notification begins with an NMHDR, so reading the code through this type is fine for
    // the others too; the item fields may be read only after this check.
    if (info->hdr.code != TVN_GETDISPINFOW) return 0;
    ++asked;
    if (info->item.mask & TVIF_TEXT) {
      // The lParam given at insertion comes back with the question and tells the parent which item
      // is meant.
      std::wstring text = info->item.lParam == 7 ? L"Seven" : L"Other";
      // One more than the size, so that the terminator is copied too.
      std::copy(text.c_str(), text.c_str() + text.size() + 1, info->item.pszText);
    }
    if (info->item.mask & TVIF_IMAGE) info->item.iImage = 0;
    // Tells the tree to store this answer in the item and stop asking.
    if (keep) info->item.mask |= TVIF_DI_SETITEM;
    return 0;
  });
  TVINSERTSTRUCTW in{};
  in.hParent = TVI_ROOT;
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT | TVIF_PARAM;
  // A marker value in place of a pointer to text; it must not be read as a string.
  in.item.pszText = LPSTR_TEXTCALLBACKW;
  in.item.lParam = 7;
  HTREEITEM item = TreeView_InsertItem(t, &in);
  ce::test::pump_messages();
  EXPECT_GT(asked, 0) << "painting asks";
  EXPECT_NE(ce::gwes::window_tree_text().find("{text=\"Seven\" depth=0"), std::string::npos);
  TVITEMW out{};
  out.mask = TVIF_TEXT;
  out.hItem = item;
  WCHAR buffer[16] = L"unchanged";
  out.pszText = buffer;
  out.cchTextMax = 16;
  EXPECT_TRUE(TreeView_GetItem(t, &out));
  // The tree replaced the pointer and did not fill the buffer, which is why pszText is set to the
  // buffer again before the last read.
  EXPECT_EQ(out.pszText, LPSTR_TEXTCALLBACKW);
  keep = true;
  InvalidateRect(t, nullptr, FALSE);
  ce::test::pump_messages();
  // Taken after one repaint with keep set: that paint may still ask, and its answer is the one
  // stored. The next repaint must leave the count as it is.
  int after_keeping = asked;
  InvalidateRect(t, nullptr, FALSE);
  ce::test::pump_messages();
  EXPECT_EQ(asked, after_keeping) << "a kept answer is not asked for again";
  out.pszText = buffer;
  EXPECT_TRUE(TreeView_GetItem(t, &out));
  EXPECT_EQ(std::wstring(buffer), L"Seven");
}

TEST_F(TreeViewTest, PaintsLinesBoxesImagesAndTheSelection) {
  // TVS_SHOWSELALWAYS keeps the selection drawn while the tree is without the focus, as it is
  // throughout this test.
  HWND t = tree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  HIMAGELIST images = ImageList_Create(8, 8, ILC_COLOR, 2, 0);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP strip = CreateCompatibleBitmap(screen, 16, 8);
  HGDIOBJ old = SelectObject(mem, strip);
  RECT left{0, 0, 8, 8}, right{8, 0, 16, 8};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(mem, &left, red);
  FillRect(mem, &right, green);
  // The strip has to leave the memory DC before it is handed to the image list, as a bitmap can be
  // selected into only one DC at a time.
  SelectObject(mem, old);
  // The strip is 16 wide and an image 8, so this adds two: 0 is red and 1 is green.
  ImageList_Add(images, strip, nullptr);
  TreeView_SetImageList(t, images, TVSIL_NORMAL);
  HTREEITEM a = add(t, TVI_ROOT, L"Folder");
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = a;
  it.iImage = 0;
  // Differs from the normal image, so a green pixel proves that the selected one was drawn.
  it.iSelectedImage = 1;
  TreeView_SetItem(t, &it);
  add(t, a, L"Leaf");
  TreeView_SelectItem(t, a);
  ce::test::pump_messages();

  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  // Reads a pixel of the screen surface at a point in the tree's client area. The stride counts
  // pixels, and the mask leaves the colour as 0xRRGGBB. Pending paints must be pumped first.
  auto px = [&](POINT p) {
    ClientToScreen(t, &p);
    return s.pixels[p.y * s.stride + p.x] & 0xFFFFFF;
  };
  RECT label{}, row{};
  TreeView_GetItemRect(t, a, &label, TRUE);
  TreeView_GetItemRect(t, a, &row, FALSE);
  int mid = (row.top + row.bottom) / 2;
  int indent = int(TreeView_GetIndent(t));
  // Rounds up for an odd step: an indentation of 19 gives 19 - 9 = 10.
  int centre = indent - indent / 2;  // of the box, in the first indentation step
  // The box: its frame grey, a plus in the middle of a collapsed item.
  COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // A COLORREF keeps red in its low byte and the surface keeps blue there, so the channels are put
  // together again in the surface's order.
  uint32_t grey_px = uint32_t(GetRValue(grey)) << 16 | uint32_t(GetGValue(grey)) << 8 | GetBValue(grey);
  EXPECT_EQ(px({centre, mid}), 0u) << "the plus";
  EXPECT_EQ(px({centre, mid - 2}), 0u) << "the plus's upright";
  int box = 9;
  // Half of 9 is 4, so the frame's left side is 4 pixels from the centre.
  EXPECT_EQ(px({centre - box / 2, mid}), grey_px) << "the box's left side";
  // The selected image (green), then the highlighted label (not focused: the face colour).
  EXPECT_EQ(px({label.left - 4, mid}), 0x00FF00u);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // A pixel in the label's upper right corner, away from the letters, shows the background.
  EXPECT_EQ(px({label.right - 1, label.top + 1}),
            uint32_t(GetRValue(face)) << 16 | uint32_t(GetGValue(face)) << 8 | GetBValue(face));
  // Expanded: a minus, no upright; the child's row has the dotted line coming in.
  TreeView_Expand(t, a, TVE_EXPAND);
  ce::test::pump_messages();
  EXPECT_EQ(px({centre, mid}), 0u);
  // The spot where the plus had its upright is no longer black.
  EXPECT_NE(px({centre, mid - 2}), 0u);
  RECT child{};
  TreeView_GetItemRect(t, TreeView_GetChild(t, a), &child, FALSE);
  int child_mid = (child.top + child.bottom) / 2;
  // The child's line lies one indentation step further right. Exactly one of two neighbouring
  // pixels must be grey, so the check holds whichever pixel the dots start on.
  uint32_t a1 = px({indent + centre + 1, child_mid}), a2 = px({indent + centre + 2, child_mid});
  EXPECT_TRUE((a1 == grey_px) != (a2 == grey_px)) << "dotted: every other pixel";

  DeleteObject(red);
  DeleteObject(green);
  DeleteObject(strip);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  // The tree goes before the image list it draws from. The list belongs to the test, which
  // destroys it itself.
  DestroyWindow(t);
  ImageList_Destroy(images);
}

}  // namespace
}  // namespace ce::commctrl
