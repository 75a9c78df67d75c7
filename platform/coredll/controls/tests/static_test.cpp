// Static controls: the parent's WM_CTLCOLORSTATIC with the context and the control, its brush
// and colours, the font from WM_SETFONT, SS_NOTIFY.
#include "coredll/controls/tests/controls_fixture.h"

namespace ce::controls::testing {
namespace {

TEST_F(ControlTest, ParentColoursTheStaticThroughTheContextItIsGiven) {
  static HBRUSH s_brush;
  s_brush = CreateSolidBrush(RGB(255, 255, 0));
  HWND label = child(L"STATIC", L"Power", SS_LEFT, 10, 10, 100, 16, 1117);
  HWND other = child(L"STATIC", L"Other", SS_LEFT, 10, 40, 100, 16, 2201);
  HWND empty = child(L"STATIC", L"", SS_LEFT, 10, 70, 100, 16, 2202);
  static HDC s_seen_dc;
  rec_.on(WM_CTLCOLORSTATIC, [label](HWND, UINT, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (HWND(lp) != label && HWND(lp) != reinterpret_cast<HWND>(GetWindowLongW(HWND(lp), GWL_USERDATA)))
      return std::nullopt;  // the default colours
    s_seen_dc = HDC(wp);
    SetTextColor(HDC(wp), RGB(0, 0, 156));
    SetBkMode(HDC(wp), TRANSPARENT);
    return LRESULT(s_brush);
  });
  SetWindowLongW(empty, GWL_USERDATA, LONG_PTR(empty));  // the empty one also gets the yellow brush
  InvalidateRect(parent_, nullptr, TRUE);
  ce::test::pump_messages();

  // One WM_CTLCOLORSTATIC per painted static, with a context and the static itself.
  int asked = 0;
  for (const auto& m : rec_.messages()) {
    if (m.message != WM_CTLCOLORSTATIC) continue;
    ++asked;
    EXPECT_NE(m.wp, 0u);
    EXPECT_TRUE(HWND(m.lp) == label || HWND(m.lp) == other || HWND(m.lp) == empty);
  }
  EXPECT_EQ(asked, 3);
  EXPECT_NE(s_seen_dc, nullptr);

  // The label: yellow background, text in the colour the parent chose.
  EXPECT_GT(count_color(label, 0xFFFF00), 0);
  EXPECT_GT(count_color(label, 0x00009C), 0);
  // The other one: the default white background and black text.
  EXPECT_EQ(count_color(other, 0xFFFF00), 0);
  EXPECT_GT(count_color(other, 0x000000), 0);
  // An empty text draws only the background.
  RECT r{};
  GetWindowRect(empty, &r);
  EXPECT_EQ(count_color(empty, 0xFFFF00), (r.right - r.left) * (r.bottom - r.top));
  DeleteObject(s_brush);
}

TEST_F(ControlTest, AnswerThatIsNoBrushLeavesTheErasedBackground) {
  // What a dialog procedure's bare TRUE becomes: the value 1, which is no brush.
  HWND label = child(L"STATIC", L"Turn off", SS_LEFT, 10, 10, 100, 16, 1);
  rec_.on(WM_CTLCOLORSTATIC, [](HWND, UINT, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    SetTextColor(HDC(wp), RGB(0, 0, 156));
    return 1;
  });
  InvalidateRect(parent_, nullptr, TRUE);
  ce::test::pump_messages();
  EXPECT_EQ(count_color(label, rgb(GetSysColor(COLOR_SCROLLBAR))), 0);
  EXPECT_GT(count_color(label, 0x00009C), 0);
  EXPECT_GT(count_color(label, 0xFFFFFF), 0);
}

TEST_F(ControlTest, StaticFontAlignmentAndNotify) {
  HWND left = child(L"STATIC", L"Ab", SS_LEFT, 10, 10, 100, 16, 1);
  HWND right = child(L"STATIC", L"Ab", SS_RIGHT, 10, 40, 100, 16, 2);
  HWND center = child(L"STATIC", L"Ab", SS_CENTER | SS_NOTIFY, 10, 70, 100, 16, 3);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(SendMessageW(left, WM_GETFONT, 0, 0), 0);
  SendMessageW(left, WM_SETFONT, WPARAM(font), TRUE);
  EXPECT_EQ(SendMessageW(left, WM_GETFONT, 0, 0), LRESULT(font));
  EXPECT_EQ(SendMessageW(left, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  ce::test::pump_messages();

  // Where the ink is: the first and last dark column of each.
  auto ink = [](HWND w, int& first, int& last) {
    RECT r{};
    GetWindowRect(w, &r);
    first = -1;
    last = -1;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (ControlTest::pixel(x, y) == 0) {
          if (first < 0) first = x - r.left;
          last = x - r.left;
        }
  };
  int lf, ll, rf, rl, cf, cl;
  ink(left, lf, ll);
  ink(right, rf, rl);
  ink(center, cf, cl);
  EXPECT_LT(lf, 3);
  EXPECT_GT(rl, 96);
  EXPECT_NEAR((cf + cl) / 2, 50, 3);

  rec_.clear();
  tap_center(center);
  tap_center(left);  // no SS_NOTIFY: nothing
  EXPECT_EQ(commands(), (std::vector<std::pair<int, int>>{{3, STN_CLICKED}}));
}

}  // namespace
}  // namespace ce::controls::testing
