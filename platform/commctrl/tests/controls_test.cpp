// The progress bar and the tab strip as windows: their messages, painting, taps, keys and
// notifications.
#include <commctrl.h>

#include <gtest/gtest.h>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/gwes/window_tree.h"
#include "base/utf.h"

namespace ce::commctrl {
namespace {

using ce::test::ExpectedMessage;
using ce::test::MessageRecorder;

// A system colour as the surface stores it (0x00RRGGBB).
uint32_t sys(int index) {
  COLORREF c = GetSysColor(index);
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

uint32_t pixel(int x, int y) {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  return s.pixels[y * s.stride + x] & 0xFFFFFF;
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    rec_.register_class(L"Host", true);
    host_ = CreateWindowExW(0, L"Host", nullptr, WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_TRUE(host_);
  }
  HWND child(LPCWSTR cls, DWORD style, int x, int y, int w, int h, UINT id = 7) {
    return CreateWindowExW(0, cls, nullptr, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_,
                           reinterpret_cast<HMENU>(uintptr_t(id)), nullptr, nullptr);
  }
  MessageRecorder rec_;
  HWND host_ = nullptr;
};

TEST_F(ControlsTest, ClassesExistWithoutInitialisationAndInitChecksItsSize) {
  // The library registered its classes when it was loaded.
  EXPECT_TRUE(child(PROGRESS_CLASSW, 0, 0, 0, 50, 10));
  EXPECT_TRUE(child(WC_TABCONTROLW, 0, 0, 20, 100, 20));
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  icc.dwSize = 4;
  EXPECT_FALSE(InitCommonControlsEx(&icc));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
  InitCommonControls();
}

TEST_F(ControlsTest, ProgressBarMessages) {
  HWND bar = child(PROGRESS_CLASSW, 0, 10, 10, 100, 12);
  auto send = [&](UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(bar, m, wp, lp); };
  EXPECT_EQ(send(PBM_SETRANGE, 0, MAKELPARAM(10, 60)), LRESULT(MAKELONG(0, 100)));
  EXPECT_EQ(send(PBM_GETRANGE, TRUE), 10);
  EXPECT_EQ(send(PBM_GETRANGE, FALSE), 60);
  EXPECT_EQ(send(PBM_SETPOS, 70), 10);  // the position started at the old low end, 0, pulled to 10
  EXPECT_EQ(send(PBM_GETPOS), 60);
  EXPECT_EQ(send(PBM_DELTAPOS, WPARAM(-45)), 60);
  EXPECT_EQ(send(PBM_GETPOS), 15);
  EXPECT_EQ(send(PBM_SETSTEP, 20), 10);
  EXPECT_EQ(send(PBM_STEPIT), 15);
  EXPECT_EQ(send(PBM_STEPIT), 35);
  EXPECT_EQ(send(PBM_STEPIT), 55);
  EXPECT_EQ(send(PBM_GETPOS), 25);  // 75 is past 60: it starts over from 10
  EXPECT_EQ(send(PBM_SETRANGE32, WPARAM(-100), 100000), LRESULT(MAKELONG(10, 60)));
  PBRANGE range{};
  EXPECT_EQ(send(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 100000);
  EXPECT_EQ(range.iLow, -100);
  EXPECT_EQ(range.iHigh, 100000);
}

TEST_F(ControlsTest, ProgressBarDrawsASunkenFrameAndBlueBlocks) {
  // A one-pixel frame and a one-pixel margin: blocks in 98 x 10 from (2, 2), 7 wide.
  HWND bar = child(PROGRESS_CLASSW, 0, 10, 10, 102, 14);
  SendMessageW(bar, PBM_SETPOS, 50, 0);
  ce::test::pump_messages();
  const int x0 = 10, y0 = 26 + 10;  // the bar's screen origin
  EXPECT_EQ(pixel(x0 + 5, y0), sys(COLOR_BTNSHADOW));         // top edge
  EXPECT_EQ(pixel(x0, y0 + 5), sys(COLOR_BTNSHADOW));         // left edge
  EXPECT_EQ(pixel(x0 + 5, y0 + 13), sys(COLOR_BTNHIGHLIGHT));  // bottom edge
  const uint32_t blue = sys(COLOR_HIGHLIGHT), white = 0xFFFFFF;
  EXPECT_EQ(pixel(x0 + 1, y0 + 7), white);  // the margin
  EXPECT_EQ(pixel(x0 + 2, y0 + 2), blue);
  EXPECT_EQ(pixel(x0 + 8, y0 + 11), blue);
  EXPECT_EQ(pixel(x0 + 9, y0 + 7), white);  // the gap after the first block
  EXPECT_EQ(pixel(x0 + 11, y0 + 7), blue);
  // Half of 98 is 49: the block that starts at 45 is the last, drawn whole.
  EXPECT_EQ(pixel(x0 + 2 + 51, y0 + 7), blue);
  EXPECT_EQ(pixel(x0 + 2 + 52, y0 + 7), white);
  EXPECT_EQ(pixel(x0 + 60, y0 + 7), white);
  EXPECT_EQ(pixel(x0 + 95, y0 + 7), white);

  // A smooth bar is one solid stretch.
  SetWindowLongW(bar, GWL_STYLE, GetWindowLongW(bar, GWL_STYLE) | PBS_SMOOTH);
  InvalidateRect(bar, nullptr, TRUE);
  ce::test::pump_messages();
  for (int x = x0 + 2; x < x0 + 2 + 49; ++x) ASSERT_EQ(pixel(x, y0 + 7), blue) << x - x0;
  EXPECT_EQ(pixel(x0 + 2 + 49, y0 + 7), white);
}

TEST_F(ControlsTest, TabStripItemsSelectionTapsAndKeys) {
  HWND tabs = child(WC_TABCONTROLW, 0, 0, 200, 240, 22);
  const char16_t* texts[] = {u"Main", u"Advanced", u"Backpack"};
  for (int i = 0; i < 3; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = reinterpret_cast<LPWSTR>(const_cast<char16_t*>(texts[i]));
    item.lParam = 100 + i;
    EXPECT_EQ(TabCtrl_InsertItem(tabs, i, &item), i);
  }
  EXPECT_EQ(TabCtrl_GetItemCount(tabs), 3);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);  // the first item inserted is selected
  WCHAR text[4] = {};
  TCITEMW got{};
  got.mask = TCIF_TEXT | TCIF_PARAM;
  got.pszText = text;
  got.cchTextMax = 4;
  EXPECT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&got)));
  EXPECT_EQ(ce::to_utf8(ce::view16(text)), "Adv");  // cut to the buffer
  EXPECT_EQ(got.lParam, 101);
  EXPECT_FALSE(SendMessageW(tabs, TCM_GETITEMW, 3, reinterpret_cast<LPARAM>(&got)));

  // Tabs lie side by side from the left, as wide as their texts.
  RECT r0{}, r1{};
  TabCtrl_GetItemRect(tabs, 0, &r0);
  TabCtrl_GetItemRect(tabs, 1, &r1);
  EXPECT_EQ(r0.left, 0);
  EXPECT_EQ(r1.left, r0.right);
  EXPECT_GT(r1.right - r1.left, r0.right - r0.left);
  TCHITTESTINFO hit{{(r1.left + r1.right) / 2, 5}, 0};
  EXPECT_EQ(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, UINT(TCHT_ONITEMLABEL));
  hit.pt = {239, 5};
  EXPECT_EQ(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);

  // TCM_SETCURSEL tells nobody; a tap and the arrow keys ask first and tell afterwards.
  rec_.clear();
  EXPECT_EQ(TabCtrl_SetCurSel(tabs, 2), 0);
  EXPECT_EQ(TabCtrl_SetCurSel(tabs, 7), -1);
  bool refuse = false;
  std::vector<UINT> codes;
  rec_.on(WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    EXPECT_EQ(hdr->hwndFrom, tabs);
    EXPECT_EQ(hdr->idFrom, 7u);
    codes.push_back(hdr->code);
    return hdr->code == TCN_SELCHANGING && refuse ? 1 : 0;
  });
  POINT p{(r1.left + r1.right) / 2, 10};
  ClientToScreen(tabs, &p);
  ce::gwes::input::tap(p.x, p.y);
  ce::test::pump_messages();
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  SendMessageW(tabs, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);
  SendMessageW(tabs, WM_KEYDOWN, VK_LEFT, 0);  // already at the first tab: nothing to ask
  refuse = true;
  SendMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);
  EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, TCN_SELCHANGING, TCN_SELCHANGE, TCN_SELCHANGING}));

  // The tree dump shows the selection, each tab's rectangle in screen pixels and the titles.
  std::string tree = ce::gwes::window_tree_text();
  EXPECT_NE(tree.find("SysTabControl32 id=7"), std::string::npos) << tree;
  RECT first{};
  ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, 0, LPARAM(&first)));
  MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&first), 2);
  std::string rect = std::to_string(first.left) + "," + std::to_string(first.top) + "," + std::to_string(first.right) + "," +
                     std::to_string(first.bottom);
  EXPECT_NE(tree.find("{selection=0 items=[{text=\"Main\" rect=[" + rect + "] selected},{text=\"Advanced\" rect=["),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("},{text=\"Backpack\" rect=["), std::string::npos) << tree;

  EXPECT_TRUE(SendMessageW(tabs, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), -1);
  EXPECT_EQ(TabCtrl_GetItemCount(tabs), 2);
}

// The strip with the focus frames the current tab's label with a dotted line; the frame goes
// when the focus leaves.
TEST_F(ControlsTest, TabStripShowsItsFocusRoundTheCurrentLabel) {
  HWND tabs = child(WC_TABCONTROLW, 0, 0, 200, 240, 22);
  HWND other = child(L"Host", WS_TABSTOP, 0, 0, 10, 10, 8);
  for (const char16_t* text : {u"Main", u"Advanced"}) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<LPWSTR>(const_cast<char16_t*>(text));
    TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  }
  RECT current{};
  TabCtrl_GetItemRect(tabs, 0, &current);
  MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&current), 2);
  // Dark pixels in the tab's top rows, above its text: only a focus frame puts any there.
  auto framed = [&] {
    ce::test::pump_messages();
    int dark = 0;
    for (int y = current.top + 1; y < current.top + 5; ++y)
      for (int x = current.left + 2; x < current.right - 2; ++x) dark += pixel(x, y) == 0;
    return dark;
  };
  SetFocus(other);
  EXPECT_EQ(framed(), 0);
  SetFocus(tabs);
  EXPECT_GT(framed(), 4);
  SetFocus(other);
  EXPECT_EQ(framed(), 0);
}

}  // namespace
}  // namespace ce::commctrl
