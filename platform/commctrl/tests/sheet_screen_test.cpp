// The sheet as it appears on a 240 x 320 screen: two pages, the link text, an empty menu bar.
// The screen is also written to sheet_screen.png beside the test for a person to look at.
#include <commctrl.h>
#include <aygshell.h>

#include "commctrl/tests/sheet_fixture.h"
#include "coredll/gdi/surface.h"

namespace ce::commctrl::testing {
namespace {

RECT rect_of(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// Pixels of a colour inside a screen rectangle.
int count(RECT r, uint32_t rgb) {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  int n = 0;
  for (int y = std::max(0, int(r.top)); y < std::min(s.height, int(r.bottom)); ++y)
    for (int x = std::max(0, int(r.left)); x < std::min(s.width, int(r.right)); ++x)
      if ((s.pixels[y * s.stride + x] & 0xFFFFFF) == rgb) ++n;
  return n;
}

TEST_F(SheetTest, TwoPagesWithLinkTextAndMenuBarOnTheScreen) {
  link_text() =
      u"Adjust <file:ctlpnl vexa,0{backlight}> settings to conserve power.\r\n"
      u"Change <file:ctlpnl cplmain,15{beam}> settings to conserve power.";
  HWND bar = nullptr;
  on_initialized() = [&](HWND sheet) {
    SHMENUBARINFO mb{};
    mb.cbSize = sizeof mb;
    mb.hwndParent = sheet;
    mb.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&mb));
    bar = mb.hwndMB;
  };
  HWND sheet = show(2);
  ASSERT_TRUE(sheet);
  ce::test::pump_messages();
  std::string error;
  EXPECT_TRUE(ce::gdi::write_png(ce::gdi::screen_surface(), "sheet_screen.png", &error)) << error;

  // The sheet fills the screen between the navigation bar and the menu bar.
  RECT s = rect_of(sheet), b = rect_of(bar);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.top, 26);
  EXPECT_EQ(s.right, 240);
  EXPECT_EQ(s.bottom, 294);
  EXPECT_EQ(b.top, 294);
  EXPECT_EQ(b.bottom, 320);
  EXPECT_EQ(b.right, 240);

  // The tab strip along the sheet's bottom, the page on top, the link text between them.
  HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  RECT t = rect_of(tabs), p = rect_of(reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
  EXPECT_EQ(t.bottom, 294);
  EXPECT_EQ(t.left, 0);
  EXPECT_EQ(t.right, 240);
  EXPECT_GE(t.bottom - t.top, 18);
  EXPECT_LE(t.bottom - t.top, 26);
  EXPECT_EQ(p.top, 26);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.right, 240);
  // SHInitDialog in the page's WM_INITDIALOG gave it the page area already.
  EXPECT_EQ(rect_at_init().top, p.top);
  EXPECT_EQ(rect_at_init().bottom, p.bottom);
  EXPECT_EQ(rect_at_init().right, p.right);
  RECT link{0, p.bottom, 240, t.top};
  // Two lines, one a paragraph, with a margin above and below.
  EXPECT_GE(link.bottom - link.top, 2 * 13 + 4);
  EXPECT_LE(link.bottom - link.top, 2 * 16 + 12);

  const uint32_t blue = 0x0000FF, black = 0x000000, white = 0xFFFFFF, grey = 0xC0C0C0;
  EXPECT_GT(count(link, blue), 40);  // the two labels and their underlines
  EXPECT_GT(count(link, black), 200);
  EXPECT_EQ(count(RECT{0, p.top, 240, p.bottom}, blue), 0);
  // The page's title line at its top left; white below.
  EXPECT_GT(count(RECT{0, p.top, 120, p.top + 20}, black), 20);
  // The current tab is white, the rest of the strip and the menu bar grey.
  RECT first{};
  TabCtrl_GetItemRect(tabs, 0, &first);
  MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&first), 2);
  EXPECT_GT(count(RECT{first.left + 2, first.top + 1, first.left + 6, first.bottom - 2}, white), 0);
  EXPECT_GT(count(RECT{200, t.top + 2, 240, t.bottom - 2}, grey), 100);
  EXPECT_GT(count(RECT{0, 300, 60, 320}, grey), 500);
}

}  // namespace
}  // namespace ce::commctrl::testing
