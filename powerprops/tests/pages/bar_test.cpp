// The bitmap charge bar on control 1118 of the battery page's template: what Create measures and
// takes, when SetPos repaints, the painted columns against the bar bitmap, the position text and
// its place, and the release of its handles.
#include <gtest/gtest.h>

#include <algorithm>

#include "bar_fields.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "page_host.h"
#include "powerprops.h"

using namespace pages_test;

namespace {

BOOL CALLBACK plain_dialog_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The client area of a window as it shows on the screen surface, row by row.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool operator==(const Shot&) const = default;
};

Shot shoot(const PageHost& host, HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  POINT o = PageHost::client_origin(hwnd);
  Shot s{rc.right, rc.bottom, {}};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.pixels.push_back(host.pixel(o.x + x, o.y + y));
  return s;
}

// Bounding box of the pixels that are not white.
RECT ink_box(const Shot& s) {
  RECT box{s.width, s.height, -1, -1};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.at(x, y) != 0xFFFFFF) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// The text as DrawTextW centres it in a whole client area of the given size, in the default font
// of a fresh context: the reference that the bar's text must match one pixel higher.
Shot reference_text(const char16_t* text, int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bm);
  RECT rc{0, 0, width, height};
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  Shot s{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      s.pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c));
    }
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  return s;
}

// The record of a bar: the base's window and saved procedure, then the bitmap, the memory context,
// the text rectangle, the inner sizes, the position and last the public text switch.
TEST(BarRecord, FieldsLieInTheirOrderAfterTheBasesAndStartAtZero) {
  BB_CBmpProgress bar;
  std::vector<const void*> at = BarFields::field_addresses(bar);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << "field " << i;
  EXPECT_EQ(bar.m_bHideText, 0);
  EXPECT_EQ(BarFields::pos(bar), 0);
  EXPECT_EQ(BarFields::bitmap(bar), nullptr);
  EXPECT_EQ(BarFields::mem_dc(bar), nullptr);
  EXPECT_EQ(BarFields::inner_width(bar), 0);
  EXPECT_EQ(BarFields::inner_height(bar), 0);
  RECT text = BarFields::text_rect(bar);
  EXPECT_TRUE(IsRectEmpty(&text) && text.left == 0 && text.top == 0);
  EXPECT_EQ(bar.GetHwnd(), nullptr);
}

struct BarOnPage : ::testing::Test {
  explicit BarOnPage(const ce::device::Screen& screen = kPortrait) : host(on_screen(screen)) {
    host.create(IDD_STATUS_PAGE, plain_dialog_proc);
    control = host.item(IDC_MAIN_BAR);
  }
  void create(int bitmap = IDB_MAIN_BAR) {
    bar.Create(GetModuleHandleW(nullptr), host.page(), IDC_MAIN_BAR, bitmap);
    host.pump();
  }
  void show(int pos, BOOL hide_text) {
    bar.m_bHideText = hide_text;
    bar.SetPos(pos);
    InvalidateRect(control, nullptr, TRUE);  // repaint even when the position is the same
    host.pump();
  }

  PageHost host;
  HWND control = nullptr;
  BB_CBmpProgress bar;
};

struct Geometry {
  const char* name;
  ce::device::Screen screen;
  int bitmap;
};

void PrintTo(const Geometry& g, std::ostream* os) { *os << g.name; }

class BarGeometry : public ::testing::TestWithParam<Geometry> {};

TEST_P(BarGeometry, CreateTakesTheClientAreaLessTwoAndAttaches) {
  PageHost host(on_screen(GetParam().screen));
  host.create(IDD_STATUS_PAGE, plain_dialog_proc);
  HWND control = host.item(IDC_MAIN_BAR);
  WNDPROC static_proc = reinterpret_cast<WNDPROC>(GetWindowLongW(control, GWL_WNDPROC));
  BB_CBmpProgress bar;
  EXPECT_EQ(bar.Create(GetModuleHandleW(nullptr), host.page(), IDC_MAIN_BAR, GetParam().bitmap),
            reinterpret_cast<LONG_PTR>(static_proc));
  RECT rc;
  GetClientRect(control, &rc);
  EXPECT_EQ(BarFields::inner_width(bar), rc.right - 2);
  EXPECT_EQ(BarFields::inner_height(bar), rc.bottom - 2);
  RECT text = BarFields::text_rect(bar);
  EXPECT_EQ(text.left, 0);
  EXPECT_EQ(text.top, 0);
  EXPECT_EQ(text.right, rc.right);
  EXPECT_EQ(text.bottom, rc.bottom - 2);
  EXPECT_EQ(bar.GetHwnd(), control);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(control, GWL_WNDPROC)), &HAL_CWndProc::StaticWndProc);
  // The bitmap was drawn for this control: position 100 shows it whole.
  BITMAP bm{};
  ASSERT_NE(GetObjectW(BarFields::bitmap(bar), sizeof bm, &bm), 0);
  EXPECT_EQ(BarFields::inner_width(bar), bm.bmWidth);
  EXPECT_NE(BarFields::mem_dc(bar), nullptr);
  EXPECT_EQ(BarFields::pos(bar), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BarGeometry,
                         ::testing::Values(Geometry{"Portrait", kPortrait, IDB_MAIN_BAR},
                                           Geometry{"Vga", kVga, IDB_MAIN_BAR_LARGE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarOnPage, SetPosRepaintsOnlyForANewPositionWithOneErasingInvalidation) {
  create();
  ce::test::MessageRecorder rec;
  rec.subclass(control);  // in front of StaticWndProc
  RECT update;

  bar.SetPos(0);  // the position it has
  EXPECT_FALSE(GetUpdateRect(control, &update, FALSE));
  host.pump();
  EXPECT_TRUE(rec.matches(control, {}));

  bar.SetPos(40);
  ASSERT_TRUE(GetUpdateRect(control, &update, FALSE));
  RECT client;
  GetClientRect(control, &client);
  EXPECT_TRUE(EqualRect(&update, &client));
  host.pump();
  // One paint, whose BeginPaint erases: the erasing was asked for.
  EXPECT_TRUE(rec.matches(control, {{WM_PAINT, ce::test::posted}, {WM_ERASEBKGND, ce::test::sent}}));
  EXPECT_EQ(BarFields::pos(bar), 40);

  rec.clear();
  bar.SetPos(40);
  EXPECT_FALSE(GetUpdateRect(control, &update, FALSE));
  host.pump();
  EXPECT_TRUE(rec.matches(control, {}));
}

struct Columns {
  int pos;
  int columns;  // of the bitmap, copied 1:1 from (1, 1)
};
void PrintTo(const Columns& c, std::ostream* os) { *os << "position " << c.pos << ", " << c.columns << " columns"; }

class BarColumns : public BarOnPage, public ::testing::WithParamInterface<Columns> {};

TEST_P(BarColumns, PaintsTheLeftmostColumnsOfTheBitmapOnAWhiteGround) {
  create();
  const BitmapPixels bitmap = load_bitmap_pixels(IDB_MAIN_BAR);
  show(GetParam().pos, TRUE);
  Shot s = shoot(host, control);
  const int inner_h = BarFields::inner_height(bar);
  int wrong = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      int bx = x - 1, by = y - 1;
      bool bar_pixel = bx >= 0 && bx < GetParam().columns && by >= 0 && by < std::min(inner_h, bitmap.height);
      uint32_t want = bar_pixel ? bitmap.at(bx, by) : 0xFFFFFF;
      if (s.at(x, y) != want && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << s.at(x, y) << ", not " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// 50 % of an inner width of 161 is 80 columns (truncated); 120 % asks for 193 columns of a bitmap
// of 161: the columns that do not exist in the bitmap leave the ground as it is.
INSTANTIATE_TEST_SUITE_P(Positions, BarColumns,
                         ::testing::Values(Columns{0, 0}, Columns{50, 80}, Columns{100, 161}, Columns{120, 161}),
                         [](const auto& info) { return "Pos" + std::to_string(info.param.pos); });

TEST_F(BarOnPage, TheTextIsCentredOnePixelAboveTheBarsCentre) {
  create();
  const struct {
    int pos;
    const char16_t* text;
  } cases[] = {{0, u"0 %"}, {7, u"7 %"}, {255, u"255 %"}};
  RECT client;
  GetClientRect(control, &client);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    show(c.pos, FALSE);
    Shot with_text = shoot(host, control);
    show(c.pos, TRUE);
    Shot without = shoot(host, control);
    Shot ref = reference_text(c.text, client.right, client.bottom);
    RECT ref_box = ink_box(ref);
    ASSERT_GT(ref_box.right, ref_box.left);
    // Only the text's pixels differ, and they lie where the reference puts them, one row higher.
    RECT changed{client.right, client.bottom, -1, -1};
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x)
        if (with_text.at(x, y) != without.at(x, y)) {
          changed.left = std::min<LONG>(changed.left, x), changed.top = std::min<LONG>(changed.top, y);
          changed.right = std::max<LONG>(changed.right, x + 1), changed.bottom = std::max<LONG>(changed.bottom, y + 1);
        }
    EXPECT_EQ(changed.left, ref_box.left);
    EXPECT_EQ(changed.right, ref_box.right);
    EXPECT_EQ(changed.top, ref_box.top - 1);
    EXPECT_EQ(changed.bottom, ref_box.bottom - 1);
    if (c.pos == 0) {
      // On a white ground the text is exactly the reference's, moved up one row.
      for (int y = 0; y + 1 < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) ASSERT_EQ(with_text.at(x, y), ref.at(x, y + 1)) << x << "," << y;
    }
  }
}

TEST_F(BarOnPage, HiddenTextLeavesOnlyTheBar) {
  create();
  show(100, TRUE);
  Shot hidden = shoot(host, control);
  show(100, FALSE);
  Shot shown = shoot(host, control);
  EXPECT_NE(hidden, shown);
  show(100, TRUE);
  EXPECT_EQ(shoot(host, control), hidden);
}

TEST_F(BarOnPage, CreateOnAMissingControlReturnsZeroAndTakesNothing) {
  const int entries = HAL_CWndProc::s_pWndMap->count;
  EXPECT_EQ(bar.Create(GetModuleHandleW(nullptr), host.page(), 4242, IDB_MAIN_BAR), 0);
  EXPECT_EQ(BarFields::bitmap(bar), nullptr);
  EXPECT_EQ(BarFields::mem_dc(bar), nullptr);
  EXPECT_EQ(BarFields::inner_width(bar), 0);
  EXPECT_EQ(bar.GetHwnd(), nullptr);
  EXPECT_EQ(HAL_CWndProc::s_pWndMap->count, entries);
  bar.SetPos(30);  // detached: the position is kept, and no window of the bar is painted
  host.pump();
  EXPECT_EQ(BarFields::pos(bar), 30);
  EXPECT_EQ(bar.GetHwnd(), nullptr);
}

TEST_F(BarOnPage, DestroyReleasesEverythingOnceAndASecondDestroyDoesNothing) {
  WNDPROC static_proc = reinterpret_cast<WNDPROC>(GetWindowLongW(control, GWL_WNDPROC));
  create();
  HBITMAP bitmap = BarFields::bitmap(bar);
  HDC mem = BarFields::mem_dc(bar);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_NE(GetObjectW(bitmap, sizeof bm, &bm), 0);

  bar.Destroy();
  EXPECT_EQ(BarFields::bitmap(bar), nullptr);
  EXPECT_EQ(BarFields::mem_dc(bar), nullptr);
  EXPECT_EQ(bar.GetHwnd(), nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(control, GWL_WNDPROC)), static_proc);
  EXPECT_EQ(WndMapFind(HAL_CWndProc::s_pWndMap, control), -1);
  EXPECT_EQ(GetObjectW(bitmap, sizeof bm, &bm), 0);  // deleted
  EXPECT_EQ(GetObjectType(mem), 0u);

  const int entries = HAL_CWndProc::s_pWndMap->count;
  bar.Destroy();
  EXPECT_EQ(HAL_CWndProc::s_pWndMap->count, entries);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(control, GWL_WNDPROC)), static_proc);
}

}  // namespace
