// The property sheet host: the page set, the sheet's look (menu bar, link text, work area), the
// page-set check of every tick, help, and screenshots of the sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "coredll/internal/window_manager.h"
#include "device/core/screens.h"
#include "harness.h"
#include "powerprops.h"

namespace ce::device {
// GoogleTest finds PrintTo through the namespace of the argument's type, so this one has to be in
// ce::device. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ScreenPreset& p, std::ostream* os) { *os << p.name; }
}  // namespace ce::device

using namespace powerprops_test;
using ce::device::make_backpack_record;

namespace {

const std::vector<std::string> kTwoTabs = {"Main", "Advanced"};
const std::vector<std::string> kThreeTabs = {"Main", "Advanced", "Backpack"};

constexpr uint32_t kLinkBlue = 0x0000FF;

// What the program meets at the backpack driver: no pack, a pack, a record that reports the pack
// absent, or a driver whose calls fail.
enum class Pack { None, Present, PresentButAbsent, Failing };

// Preparation has two halves because the record goes into the options before the program object
// exists, while the failure is set on its drivers afterwards. Failing uses the same record as
// Present, so only the failure can account for a missing third page. PresentButAbsent differs from
// Present in the second argument alone.
void prepare(Options& setup, Pack pack) {
  if (pack == Pack::Present) setup.backpack = make_backpack_record(60, 0x0020, 0x0040);
  if (pack == Pack::PresentButAbsent) setup.backpack = make_backpack_record(60, 0x0060, 0x0040);
  if (pack == Pack::Failing) setup.backpack = make_backpack_record(60, 0x0020, 0x0040);
}

// Has to run between constructing the program and start(), because the page set is already decided
// when the sheet opens.
void prepare(Program& program, Pack pack) {
  if (pack == Pack::Failing) program.drivers().set_backpack_failing(true);
}

struct PageSetCase {
  const char* name;
  Pack pack;
  std::vector<std::string> tabs;
};

void PrintTo(const PageSetCase& c, std::ostream* os) { *os << c.name; }

class PageSet : public ::testing::TestWithParam<PageSetCase> {};

// Checks the tabs the user sees and the program's own page count together, then that only the
// first page has a window.
TEST_P(PageSet, ThreePagesOnlyWithABackpackBattery) {
  const PageSetCase& c = GetParam();
  Options setup;
  prepare(setup, c.pack);
  Program program(setup);
  prepare(program, c.pack);
  program.start();
  HWND sheet = program.sheet();
  ASSERT_NE(sheet, nullptr) << program.tree();
  EXPECT_EQ(program.tab_titles(), c.tabs);
  EXPECT_EQ(g_nPages, c.tabs.size());
  EXPECT_EQ(program.text(sheet), "Power Property");
  EXPECT_EQ(program.page(), program.page_at(0)) << "the sheet opens on its first page";
  EXPECT_EQ(program.page_at(1), nullptr) << "a page not shown yet has no window";
}

// Only a pack that answers and reports itself present adds the third tab; an absent report and a
// failing driver give the same two tabs as no driver at all.
const PageSetCase kPageSets[] = {
    {"NoBackpack", Pack::None, kTwoTabs},
    {"BackpackPresent", Pack::Present, kThreeTabs},
    {"BackpackReportsAbsent", Pack::PresentButAbsent, kTwoTabs},
    {"BackpackFailing", Pack::Failing, kTwoTabs},
};
INSTANTIATE_TEST_SUITE_P(Backpacks, PageSet, ::testing::ValuesIn(kPageSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sheet, FillsTheWorkAreaAboveAnEmptyMenuBar) {
  Program program;
  program.start();
  HWND sheet = program.sheet();
  HWND bar = program.menu_bar();
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(bar, nullptr) << program.tree();
  EXPECT_TRUE(program.visible(bar));
  EXPECT_EQ(GetWindow(bar, GW_CHILD), nullptr) << "the bar is empty";
  // The three checks build on each other: the bar ends at the screen's bottom edge, the work area
  // ends where the bar starts, and the sheet equals the work area. Together they leave neither a
  // gap nor an overlap between sheet and bar.
  RECT b = program.screen_rect(bar), s = program.screen_rect(sheet), work = ce::gwes::work_area();
  EXPECT_EQ(b.bottom, 320) << "the bar lies along the bottom of the screen";
  EXPECT_EQ(work.bottom, b.top) << "the work area ends above the bar";
  EXPECT_TRUE(EqualRect(&s, &work)) << "the maximised sheet fills the work area: " << s.left << "," << s.top << ","
                                    << s.right << "," << s.bottom;
}

// The first link of the text as the sheet shows it, tapped: its command line is started.
struct LinkCase {
  const char* name;
  const char* oem;
  const char* params;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkText : public ::testing::TestWithParam<LinkCase> {};

// Works from the drawn sheet: it looks for a pixel in the link colour, taps it and reads which
// program was started. That covers the whole path from the OEM text through the chosen link text
// to the command line.
TEST_P(LinkText, TheModelChoosesTheLinks) {
  Options setup;
  setup.oem_info = GetParam().oem;
  Program program(setup);
  program.start();
  RECT sheet = program.screen_rect(program.sheet());
  // Searching for the colour avoids fixed coordinates, which would depend on the font and on how
  // the text wraps.
  std::optional<POINT> link = program.find_pixel(kLinkBlue, sheet);
  ASSERT_TRUE(link) << "no link is drawn on the sheet";
  program.tap(link->x, link->y);
  auto launches = program.launches();
  // Fatal on purpose, since the next lines read the first element.
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].path, "\\windows\\ctlpnl.exe");
  EXPECT_EQ(launches[0].params, GetParam().params);
}

// The default text has two links, and "vexa,0" belongs to the first. Model 5270 gets that same
// text; only 5230 has its own, whose single link gives "cplmain,1".
const LinkCase kLinks[] = {
    {"Default", "Pocket PC handset", "vexa,0"},
    {"Model5270", "Handset 5270", "vexa,0"},
    {"Model5230", "Handset 5230", "cplmain,1"},
};
INSTANTIATE_TEST_SUITE_P(Models, LinkText, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// The sheet's callback answers: the version value the platform asks for, the link text slot
// copied whole, and nothing for the messages it does not handle.
TEST(Sheet, CallbackAnswersVersionAndLinkText) {
  EXPECT_EQ(PropSheetCallback(nullptr, PSCB_GETVERSION, 0), 0x20E);
  // These calls pass 0 as the last argument, so the callback must answer them without using it as
  // a buffer.
  for (UINT other : {0u, UINT(PSCB_PRECREATE), UINT(PSCB_GETTITLE), UINT(PSCB_NOPRESHEET), 7u}) {
    EXPECT_EQ(PropSheetCallback(nullptr, other, 0), 0) << "message " << other;
  }
  // A slot of 255 characters, the longest it holds, fills the platform's 256-character buffer.
  for (int i = 0; i < 255; i++) g_szLinkText[i] = WCHAR('a' + i % 26);
  // The letters fill indexes 0 to 254 and the terminator takes 255. The repeating alphabet makes a
  // shifted or shortened copy differ from the slot.
  g_szLinkText[255] = 0;
  // One element more than the platform's 256, filled with 0xFFFF, so that a write past the end is
  // seen and an unwritten element cannot pass for a terminator.
  WCHAR buffer[257];
  for (WCHAR& c : buffer) c = 0xFFFF;
  EXPECT_EQ(PropSheetCallback(nullptr, PSCB_GETLINKTEXT, reinterpret_cast<LPARAM>(buffer)), 1);
  EXPECT_EQ(utf8(buffer), utf8(g_szLinkText));
  EXPECT_EQ(buffer[255], 0);
  EXPECT_EQ(buffer[256], 0xFFFF) << "nothing is written past the terminator";
}

// What changes on the backpack driver while the sheet is open, and whether the next tick ends
// the program.
enum class Change { Nothing, Attach, AttachAbsent, Detach, Fail };

// The state at the start, the change made while the sheet is open, and whether the program should
// be gone after the first tick that follows.
struct TickCase {
  const char* name;
  Pack pack;
  Change change;
  bool ends;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class PageSetCheck : public ::testing::TestWithParam<TickCase> {};

// The program decides its pages once at the start, and each tick compares the driver's answer with
// that choice. If the number of pages would now differ, it ends instead of rebuilding the sheet;
// otherwise it must go on running and release what it opened.
TEST_P(PageSetCheck, AChangeOfThePageSetEndsTheProgramAtTheNextTick) {
  const TickCase& c = GetParam();
  Options setup;
  setup.registry = kLogKey;
  prepare(setup, c.pack);
  Program program(setup);
  program.start();
  ASSERT_TRUE(program.running());
  auto& drivers = program.drivers();
  switch (c.change) {
    case Change::Nothing: break;
    case Change::Attach: drivers.attach_backpack(make_backpack_record(40, 0x0020, 0x0080)); break;
    case Change::AttachAbsent: drivers.attach_backpack(make_backpack_record(40, 0x0060, 0x0080)); break;
    case Change::Detach: drivers.detach_backpack(); break;
    case Change::Fail: drivers.set_backpack_failing(true); break;
  }
  // Taken after the start and after the change, so that the differences below count only the
  // queries made by the ticks.
  const ce::device::StreamCounters before = drivers.stream_counters("BAT2:");
  program.advance(1000);
  if (c.ends) {
    EXPECT_EQ(program.exit_code(), 0);
    EXPECT_EQ(program.dword("SOFTWARE\\OEM\\_Log_", "Power_EndCount"), 1u) << "a normal end";
    // The counts below need a program that is still running through three ticks.
    return;
  }
  program.advance(2000);
  EXPECT_TRUE(program.running());
  ce::device::StreamCounters after = drivers.stream_counters("BAT2:");
  // 1000 ms above and 2000 ms here make three ticks. Failed opens are included because without a
  // pack the query fails at the open and would otherwise not be counted.
  EXPECT_EQ(after.opens + after.failed_opens - before.opens - before.failed_opens, 3u) << "one query a tick";
  // Only successful opens are compared, since a failed open leaves no handle to close.
  EXPECT_EQ(after.closes - before.closes, after.opens - before.opens) << "every handle is closed";
}

// What matters is whether the page set changes, not whether the driver does. A pack that reports
// itself absent changes nothing when there was none before, but takes the third page away when one
// was present.
const TickCase kTicks[] = {
    {"NoPackNoChange", Pack::None, Change::Nothing, false},
    {"PackAttached", Pack::None, Change::Attach, true},
    {"PackAttachedReportingAbsent", Pack::None, Change::AttachAbsent, false},
    {"PackPresentNoChange", Pack::Present, Change::Nothing, false},
    {"PackRemoved", Pack::Present, Change::Detach, true},
    {"PackFailing", Pack::Present, Change::Fail, true},
    {"PackReportsAbsent", Pack::Present, Change::AttachAbsent, true},
};
INSTANTIATE_TEST_SUITE_P(Changes, PageSetCheck, ::testing::ValuesIn(kTicks),
                         [](const auto& info) { return std::string(info.param.name); });

class Help : public ::testing::TestWithParam<int> {};

TEST_P(Help, EveryPageStartsTheHelpViewer) {
  Options setup;
  // The pack is there for each parameter, because index 2 exists only with the third page.
  setup.backpack = make_backpack_record(60, 0x0020, 0x0040);
  Program program(setup);
  program.start();
  const int index = GetParam();
  // A page gets its window when it is first shown, so the later pages have to be opened before
  // page_at can return one. The first is open from the start.
  if (index != 0) program.open_tab(index);
  HWND page = program.page_at(index);
  ASSERT_NE(page, nullptr) << program.tree();
  // The notification is built by hand with the sheet as its sender and sent straight to the page,
  // so the test needs no help button to press.
  NMHDR help{program.sheet(), 0, UINT(PSN_HELP)};
  program.send(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&help));
  auto launches = program.launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].path, "\\windows\\peghelp.exe");
  EXPECT_EQ(launches[0].params, "ctpnl.htm#power");
  EXPECT_TRUE(program.running()) << "help does not close the sheet";
}

// In tab order, because the test parameter is used as the index here as well.
const char* const kPageNames[] = {"Main", "Advanced", "Backpack"};
INSTANTIATE_TEST_SUITE_P(Pages, Help, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kPageNames[info.param]); });

// The sheet as it starts on each named screen: powerprops-sheet-WxH.png.
class Screenshot : public ::testing::TestWithParam<ce::device::ScreenPreset> {};

// Besides saving a picture, the test requires a sheet with visible link text on each preset, so it
// can fail without anyone looking at the image.
TEST_P(Screenshot, OfTheSheet) {
  const ce::device::ScreenPreset& c = GetParam();
  Options setup;
  setup.screen = c.screen;
  Program program(setup);
  program.start();
  ASSERT_NE(program.sheet(), nullptr);
  RECT sheet = program.screen_rect(program.sheet());
  EXPECT_TRUE(program.find_pixel(kLinkBlue, sheet)) << "the link text is drawn";
  // Creates missing parent directories too, and an existing directory is no error, so the screens
  // can run in any order.
  std::filesystem::create_directories(POWERPROPS_SHOT_DIR);
  program.screenshot(std::string(POWERPROPS_SHOT_DIR) + "/powerprops-sheet-" + std::to_string(c.screen.width) + "x" +
                     std::to_string(c.screen.height) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshot, ::testing::ValuesIn(ce::device::screen_presets()), [](const auto& info) {
  std::string name = info.param.name;
  // Test names may not contain a hyphen, so a preset called "a-b" becomes "a_b".
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

}  // namespace
