// Screenshots of the pages as the whole program shows them (WinMain through the harness), on each
// named handset screen, each with a few checks of what it must show. The pictures are written to
// SHOT_DIR under the names docs/images uses.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/core/screens.h"
#include "harness.h"
#include "powerprops.h"

using namespace powerprops_test;

namespace {

// Crosses a table of power situations with every screen preset and runs each pair as one
// parameterised test. A test puts the registry text, power sample and optional backpack into the
// setup before the program starts, because the first update already reads them. It then opens the
// wanted tab, moves the virtual clock on, checks the page and saves the picture. A failed ASSERT
// ends the case with no picture, while a failed EXPECT still lets it be written.
constexpr char kMoving[] = "[HKEY_LOCAL_MACHINE\\Software\\OEM\\Power]\n\"ShowMovingChargeBar\"=dword:00000001\n";
// The sample with flag 128 and percentage 255 is pictured with and without this switch: without it
// the bar must show, with it the bar must be hidden.
constexpr char kHidden[] = "[HKEY_LOCAL_MACHINE\\Software\\OEM\\Power]\n\"HiddenUnknownBar\"=dword:00000001\n";
// The values are in seconds: 0xb4 is 180, which the battery list must show as "3 minutes", and
// 0x258 is 600, or "10 minutes".
constexpr char kTimeouts[] =
    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts]\n"
    "\"BattSuspendTimeout\"=dword:000000b4\n"
    "\"ACSuspendTimeout\"=dword:00000258\n";
// With the battery timeout at 0 the shot checks the AC list instead, whose 600 seconds still read
// "10 minutes".
constexpr char kTimeoutsBattOff[] =
    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts]\n"
    "\"BattSuspendTimeout\"=dword:00000000\n"
    "\"ACSuspendTimeout\"=dword:00000258\n";

// Fields not set here keep the defaults of PowerStatus. A percentage of 255 means unknown.
ce::device::PowerStatus power(uint8_t ac, uint8_t flag, uint8_t percent, uint8_t chemistry = 4) {
  ce::device::PowerStatus s;
  s.ac_line_status = ac;
  s.battery_flag = flag;
  s.battery_life_percent = percent;
  s.battery_chemistry = chemistry;
  return s;
}

// What a picture must show, checked before it is taken.
struct Expect {
  // Zero-based; 0 is the page already open after the start.
  int tab;                    // the page shown
  // An id of 0 skips the check, here and in hidden_id.
  int visible_id = 0;         // a control that shows
  // Compared only when visible_id is set; nullptr checks visibility alone.
  const char* text = nullptr;  // and its text
  int hidden_id = 0;          // a control that does not
};

struct Shot {
  const char* name;  // the file is powerprops-NAME-WxH.png
  std::string registry;
  ce::device::PowerStatus power;
  std::optional<ce::device::BackpackRecord> backpack;
  // Counted from after the tab is opened; 0 pictures the page as it was created, before any timer
  // tick.
  uint64_t run_ms;  // clock time after the start
  Expect expect;
};

const Shot kShots[] = {
    {"main-87", "", power(0, 1, 87), std::nullopt, 0, {0, IDC_MAIN_REMAINING, "Battery power remaining:", 0}},
    // Three ticks of the sweep: 10 at the start, then 20, 30, 40.
    {"main-charging", kMoving, power(1, 8, 50), std::nullopt, 3000, {0, IDC_MAIN_STATE_VALUE, "Charging", IDC_MAIN_REMAINING}},
    {"main-acpower", "", power(1, 128, 255), std::nullopt, 1000, {0, IDC_MAIN_BAR, nullptr, IDC_MAIN_VALUE}},
    {"main-acpower-hidden", kHidden, power(1, 128, 255), std::nullopt, 1000, {0, IDC_MAIN_CHEMISTRY, "Unknown", IDC_MAIN_BAR}},
    {"main-unknown", "", power(0, 255, 255, 255), std::nullopt, 1000, {0, IDC_MAIN_CHEMISTRY, "Unknown", IDC_MAIN_VALUE}},
    {"advanced-checked", kTimeouts, power(0, 1, 87), std::nullopt, 0, {1, IDC_BATT_LIST, "3 minutes", 0}},
    {"advanced-unchecked", kTimeoutsBattOff, power(0, 1, 87), std::nullopt, 0, {1, IDC_AC_LIST, "10 minutes", 0}},
    {"backpack-40", "", power(0, 1, 87), ce::device::make_backpack_record(40, 0x0021, 0x0040), 1000,
     {2, IDC_BACKPACK_STATE_VALUE, "Charging", 0}},
    {"backpack-hidden", "", power(0, 1, 87), ce::device::make_backpack_record(255, 0x0020, 0x0040), 1000,
     {2, IDC_BACKPACK_STATE_LABEL, "Battery power remaining:", 0}},
};

struct Case {
  Shot shot;
  // Only the pointer is kept, so the preset's name must outlive the list of cases.
  const char* screen_name;
  ce::device::Screen screen;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.shot.name << " " << c.screen_name; }

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const ce::device::ScreenPreset& preset : ce::device::screen_presets())
    for (const Shot& s : kShots) out.push_back({s, preset.name, preset.screen});
  return out;
}

// Pictures are told apart by shot and size, not by preset name: "main-87" at 240 by 320 gives
// powerprops-main-87-240x320.png.
std::string file_name(const Case& c) {
  return "powerprops-" + std::string(c.shot.name) + "-" + std::to_string(c.screen.width) + "x" +
         std::to_string(c.screen.height) + ".png";
}

class PageScreenshot : public ::testing::TestWithParam<Case> {};

TEST_P(PageScreenshot, ShowsThePage) {
  const Case& c = GetParam();
  Options setup;
  setup.screen = c.screen;
  setup.registry = c.shot.registry;
  setup.power = c.shot.power;
  setup.backpack = c.shot.backpack;
  Program program(setup);
  program.start();
  ASSERT_NE(program.sheet(), nullptr) << program.tree();
  if (c.shot.expect.tab != 0) program.open_tab(c.shot.expect.tab);
  // This must follow open_tab, so that the page being pictured exists while the time passes and
  // gets its ticks.
  program.advance(c.shot.run_ms);
  ASSERT_TRUE(program.running());
  HWND page = program.page_at(c.shot.expect.tab);
  ASSERT_NE(page, nullptr) << program.tree();
  ASSERT_EQ(program.page(), page);
  if (c.shot.expect.visible_id) {
    HWND item = program.item(page, c.shot.expect.visible_id);
    EXPECT_TRUE(program.visible(item)) << program.tree();
    if (c.shot.expect.text) {
      EXPECT_EQ(program.text(item), c.shot.expect.text);
    }
  }
  if (c.shot.expect.hidden_id) {
    EXPECT_FALSE(program.visible(program.item(page, c.shot.expect.hidden_id)));
  }
  std::filesystem::create_directories(SHOT_DIR);
  program.screenshot(std::string(SHOT_DIR) + "/" + file_name(c));
}

// Test names may hold only letters, digits and underscores, so "main-87" becomes "main_87" before
// the screen name. The results must stay unique.
INSTANTIATE_TEST_SUITE_P(Pages, PageScreenshot, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string name = std::string(info.param.shot.name) + "_" + info.param.screen_name;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

}  // namespace
