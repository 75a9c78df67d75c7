// The sample dialog laid out from its base units at two screen densities, and screenshots of it.
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "coredll/dialogs/tests/dialog_fixture.h"
#include "coredll/gdi/surface.h"

namespace ce::dialogs::testing {
namespace {

// a * b / c rounded, for the positive values of these tests.
int muldiv(int a, int b, int c) { return int((int64_t(a) * b * 2 + c) / (2 * int64_t(c))); }

struct Screen {
  int width, height, dpi;
};

// Does not derive from DialogTest, whose SetUp boots the device without a chosen screen. It
// therefore boots with the parameter's size and DPI and clears the shared answers itself.
class LayoutTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device(GetParam().width, GetParam().height, GetParam().dpi);
    answers().clear();
  }
};

// Base units measured here the long way: the template's font at the screen's DPI.
void expected_units(int dpi, int& bx, int& by) {
  LOGFONTW lf{};
  // A point is 1/72 inch, so 8 points give 11 pixels at 96 DPI (10.67 rounded) and 21 at 192
  // (21.33 rounded). The minus sign asks for character height, without the internal leading.
  lf.lfHeight = -muldiv(8, dpi, 72);
  lf.lfWeight = FW_NORMAL;
  const char16_t face[] = u"Tahoma";
  for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // The font must be out of the device context before it is deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  // The average width of the 52 letters, rounded. Dividing by 26 gives twice the average, and
  // adding 1 before halving rounds it: an extent of 338 gives 13, then 7 for an average of 6.5.
  bx = (size.cx / 26 + 1) / 2;
  by = tm.tmHeight;
}

TEST_P(LayoutTest, ControlsSitWhereTheBaseUnitsPutThem) {
  int bx = 0, by = 0;
  expected_units(GetParam().dpi, bx, by);
  ASSERT_GT(bx, 0);
  auto bytes = sample_template();
  HWND dlg = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                                        recording_dlgproc, 0);
  ASSERT_NE(dlg, nullptr);
  RECT client{};
  GetClientRect(dlg, &client);
  // The template's 160 by 110 units describe the client area, not the window with its frame.
  EXPECT_EQ(client.right, muldiv(160, bx, 4));
  EXPECT_EQ(client.bottom, muldiv(110, by, 8));
  // 4 by 8 dialog units are one base unit each way, so this reads the dialog's own units back
  // directly.
  RECT mapped{0, 0, 4, 8};
  MapDialogRect(dlg, &mapped);
  EXPECT_EQ(mapped.right, bx);
  EXPECT_EQ(mapped.bottom, by);

  struct Item {
    int id, x, y, cx, cy;
  };
  // Repeats the positions in sample_template() and has to change together with them.
  const Item items[] = {{kTitle, 5, 4, 120, 8}, {kValue, 90, 20, 60, 8}, {kCheck, 8, 34, 90, 16},
                        {kList, 100, 36, 50, 57}, {kOk, 55, 90, 50, 14}};
  for (const Item& it : items) {
    HWND c = GetDlgItem(dlg, it.id);
    RECT r{};
    GetWindowRect(c, &r);
    // Treats the rectangle as two points and moves both from screen to client coordinates.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, muldiv(it.x, bx, 4)) << it.id;
    EXPECT_EQ(r.top, muldiv(it.y, by, 8)) << it.id;
    // Position and size are rounded separately. With a 5-pixel unit the OK button's width of 50
    // gives 63, while the difference of its rounded edges, 131 - 69, would be 62.
    EXPECT_EQ(r.right - r.left, muldiv(it.cx, bx, 4)) << it.id;
    if (it.id == kList) {
      // The closed box is one row high; the template height is the box with its open list.
      RECT dropped{};
      SendMessageW(c, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
      EXPECT_EQ(dropped.bottom - dropped.top, muldiv(it.cy, by, 8));
      EXPECT_LT(r.bottom - r.top, muldiv(it.cy, by, 8));
    } else {
      EXPECT_EQ(r.bottom - r.top, muldiv(it.cy, by, 8)) << it.id;
    }
  }
}

TEST_P(LayoutTest, Screenshot) {
  const Screen& screen = GetParam();
  auto bytes = sample_template();
  HWND dlg = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                                        recording_dlgproc, 0);
  ASSERT_NE(dlg, nullptr);
  for (const wchar_t* s : {L"1 minute", L"2 minutes", L"3 minutes", L"4 minutes", L"5 minutes"})
    SendDlgItemMessageW(dlg, kList, CB_ADDSTRING, 0, LPARAM(s));
  SendDlgItemMessageW(dlg, kList, CB_SETCURSEL, 2, 0);
  CheckDlgButton(dlg, kCheck, BST_CHECKED);
  // Painting happens in the message loop, so the pixels can be read only after this.
  ce::test::pump_messages();

  // The check box: a square of 13 px at 96 DPI with a dark frame, left in its window and
  // centred vertically.
  HWND check = GetDlgItem(dlg, kCheck);
  RECT r{};
  GetWindowRect(check, &r);
  int size = muldiv(13, screen.dpi, 96);
  // 13 px becomes 26 at 192 DPI; the height left over is split evenly above and below.
  int top = r.top + (r.bottom - r.top - size) / 2;
  auto& surface = ce::gdi::screen_surface();
  // stride counts pixels, not bytes, and the mask drops the top byte so that only the colour is
  // compared.
  auto px = [&](int x, int y) { return surface.pixels[y * surface.stride + x] & 0xFFFFFF; };
  for (int y = top; y < top + size; ++y) EXPECT_EQ(px(r.left, y), 0u) << "frame row " << y;
  EXPECT_EQ(px(r.left, top - 1), 0xFFFFFFu);
  EXPECT_EQ(px(r.left + size, top + size / 2), 0xFFFFFFu);

  // The screen size in the name keeps the two runs from overwriting each other's picture in the
  // current directory.
  std::string name = "dialog_sample_" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ".png";
  std::string error;
  ASSERT_TRUE(ce::gdi::write_png(surface, name, &error)) << error;
  std::printf("screenshot: %s\n", std::filesystem::absolute(name).c_str());
}

// The second screen doubles width, height and DPI together, so it shows about the same area in
// finer pixels.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::Values(Screen{240, 320, 96}, Screen{480, 640, 192}),
                         [](const auto& info) {
                           // googletest accepts only letters, digits and underscores in these
                           // names, hence the "x" between the numbers.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace ce::dialogs::testing
