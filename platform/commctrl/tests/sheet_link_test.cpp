// The sheet's link text as the program's callback gives it, and what a tap on a link does.
#include <commctrl.h>

#include "commctrl/tests/sheet_fixture.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/window_tree.h"
#include "coredll/gdi/surface.h"
#include "device/processes/launcher.h"

namespace ce::commctrl::testing {
namespace {

// The dump's line of the sheet window.
std::string sheet_line() {
  for (const auto& w : ce::gwes::window_tree())
    if (w.class_name == "PropertySheet") return w.state.line();
  return {};
}

// The screen point of the first pixel of `rgb` in a rectangle, scanning rows from the top (or
// from the bottom).
std::optional<POINT> find_pixel(RECT r, uint32_t rgb, bool from_bottom = false);

TEST_F(SheetTest, TappingALinkStartsItsCommandThroughTheProgramMap) {
  link_text() = u"Adjust <file:ctlpnl vexa,0{backlight}> settings.\r\n<file:\"\\windows\\beam.exe\" on{beam}>";
  HWND sheet = show(2);
  ce::test::pump_messages();
  EXPECT_NE(sheet_line().find("link=\"Adjust [backlight] settings.\\n[beam]\""), std::string::npos) << sheet_line();
  // Find the labels by their colour on the screen.
  std::optional<POINT> first = find_pixel(RECT{0, 26, 240, 294}, 0x0000FF);
  ASSERT_TRUE(first);
  ce::gwes::input::tap(first->x + 2, first->y + 3);
  ce::test::pump_messages();
  // The device has no such programs: the launches fail, quietly, and are on record.
  std::vector<ce::device::LaunchRecord> launches = ce::device::current().launcher().launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].path, "\\windows\\ctlpnl.exe");
  EXPECT_EQ(launches[0].params, "vexa,0");
  EXPECT_NE(launches[0].error, 0u);
  EXPECT_TRUE(IsWindow(sheet));

  // The second line's label (its underline is the lowest blue): a quoted program path.
  std::optional<POINT> second = find_pixel(RECT{0, 26, 240, 294}, 0x0000FF, true);
  ASSERT_TRUE(second);
  ASSERT_GT(second->y, first->y + 10);
  ce::gwes::input::tap(second->x + 2, second->y - 4);
  // A tap that starts on text and ends on a link opens nothing.
  ce::gwes::input::stylus_down(200, second->y - 4);
  ce::gwes::input::stylus_up(second->x + 2, second->y - 4);
  ce::test::pump_messages();
  launches = ce::device::current().launcher().launches();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[1].path, "\\windows\\beam.exe");
  EXPECT_EQ(launches[1].params, "on");
}

TEST_F(SheetTest, LinkTextIsCutTo255CharactersAndFaultyMarkupShownAsText) {
  link_text() = std::u16string(300, u'x');  // the callback fills the whole buffer, NUL included
  show(2);
  std::string line = sheet_line();
  EXPECT_NE(line.find("link=\"" + std::string(255, 'x') + "\""), std::string::npos) << line;

  link_text() = u"Open <file:ctlpnl{backlight>";
  log_mark_ = last_log();
  show(2);
  EXPECT_NE(new_log().find("link text, character 5: link label not closed by '}'"), std::string::npos) << new_log();
}

TEST_F(SheetTest, ModalSheetRunsUntilOkOrCancel) {
  on_initialized() = [](HWND sheet) { PostMessageW(sheet, WM_COMMAND, IDOK, 0); };
  PROPSHEETHEADERW h = header(2, PSH_PROPSHEETPAGE | PSH_USECALLBACK);
  ce::test::MessageRecorder rec;
  EXPECT_EQ(PropertySheetW(&h), 1);
  EXPECT_TRUE(rec.matches({callback(PSCB_GETVERSION), callback(PSCB_GETLINKTEXT), callback(PSCB_INITIALIZED), init(0),
                           notify(PSN_SETACTIVE, 0), notify(PSN_KILLACTIVE, 0), notify(PSN_APPLY, 0),
                           activate(WA_INACTIVE, 0), destroyed(0)}));
  EXPECT_TRUE(IsWindowEnabled(owner_));  // disabled while the sheet ran, enabled again
  EXPECT_TRUE(sheet_line().empty());     // gone

  on_initialized() = [](HWND sheet) { PostMessageW(sheet, WM_CLOSE, 0, 0); };
  EXPECT_EQ(PropertySheetW(&h), 0);
}

std::optional<POINT> find_pixel(RECT r, uint32_t rgb, bool from_bottom) {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  int top = std::max(0, int(r.top)), bottom = std::min(s.height, int(r.bottom));
  for (int i = 0; i < bottom - top; ++i) {
    int y = from_bottom ? bottom - 1 - i : top + i;
    for (int x = std::max(0, int(r.left)); x < std::min(s.width, int(r.right)); ++x)
      if ((s.pixels[y * s.stride + x] & 0xFFFFFF) == rgb) return POINT{x, y};
  }
  return std::nullopt;
}

}  // namespace
}  // namespace ce::commctrl::testing
