// Start-up and the main window: the run counters on every path through WinMain, the exit codes,
// the navigation-bar title and the two ways of closing.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "device/station/nav_titles.h"
#include "device/station/station.h"
#include "harness.h"
#include "powerprops.h"

using namespace powerprops_test;

namespace {

// Each test fills an Options, builds a Program from it, calls start() and then reads what the run
// left behind: the registry, the windows, the navigation-bar title and the program's own globals.
// The setup has to be complete before the Program is built, because the registry text and the
// hooks come from it. Two tables drive the parameterized tests, one row per way through start-up
// and one per way of closing.
constexpr char kLogPath[] = "SOFTWARE\\OEM\\_Log_";
constexpr char kTimeoutsPath[] = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
// The values are hexadecimal: b4 is 180 and 12c is 300, the numbers the closing tests compare
// with.
constexpr char kTimeouts[] =
    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts]\n"
    "\"BattSuspendTimeout\"=dword:000000b4\n"
    "\"ACSuspendTimeout\"=dword:0000012c\n";

struct Counts {
  // An empty optional means the value is absent, which differs from a counter that holds 0.
  std::optional<uint32_t> start, running, end;
  bool operator==(const Counts&) const = default;
};

// GoogleTest uses this to print a failed comparison, so a mismatch reads like "start=1
// running=absent end=1".
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  auto one = [&](const char* name, const std::optional<uint32_t>& v) {
    os << name << "=" << (v ? std::to_string(*v) : std::string("absent")) << " ";
  };
  one("start", c.start);
  one("running", c.running);
  one("end", c.end);
  return os;
}

Counts counts(const Program& p) {
  return {p.dword(kLogPath, "Power_StartCount"), p.dword(kLogPath, "Power_RunningCount"),
          p.dword(kLogPath, "Power_EndCount")};
}

enum class Path { Normal, TestMarker, SecondInstance, NoMainWindow };

struct PathCase {
  const char* name;
  Path path;
  int exit_code;
  Counts counted;
};

// The counters show how far a run got. With the test marker the run skips the running count but
// still counts its end; a second instance and a failed main window count as running but never
// reach the end count. Only the failed window gives a nonzero exit code.
const PathCase kPaths[] = {
    {"Normal", Path::Normal, 0, {1, 1, 1}},
    {"TestMarker", Path::TestMarker, 0, {1, std::nullopt, 1}},
    {"SecondInstance", Path::SecondInstance, 0, {1, 1, std::nullopt}},
    {"NoMainWindow", Path::NoMainWindow, 1, {1, 1, std::nullopt}},
};

// A running instance as another process would show it: its "CPL_Power" window owning a sheet
// that was active last, while some other window is in front.
struct RunningInstance {
  HWND main = nullptr, sheet = nullptr, other = nullptr;

  // The order matters: the sheet is brought to the front before the other window exists, so it is
  // the last active window of its owner, and the other window then takes the foreground. Without
  // that last step the sheet would already be in front and the test could not tell whether the
  // program raised it.
  void make() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CPL_Power";
    RegisterClassW(&wc);
    // The same structure is registered again under a second name, so both classes share the
    // default window procedure.
    wc.lpszClassName = L"StandIn";
    RegisterClassW(&wc);
    main = CreateWindowExW(0, L"CPL_Power", nullptr, WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, wc.hInstance,
                           nullptr);
    sheet = CreateWindowExW(0, L"StandIn", L"Power Property", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, main, nullptr,
                            wc.hInstance, nullptr);
    SetForegroundWindow(sheet);
    other = CreateWindowExW(0, L"StandIn", L"Other", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                            wc.hInstance, nullptr);
    SetForegroundWindow(other);
  }
};

// Without this GoogleTest would show the parameter as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class StartPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(StartPaths, CountTheRunAndEndWithTheirExitCode) {
  const PathCase& c = GetParam();
  Options setup;
  setup.registry = kLogKey;
  // The hook captures this by reference and the checks below read its handles, so it is declared
  // ahead of the Program and outlives it.
  RunningInstance instance;
  if (c.path == Path::TestMarker) setup.registry += "[HKEY_LOCAL_MACHINE\\ControlPanel\\Test]\n";
  if (c.path == Path::SecondInstance) setup.before_start = [&] { instance.make(); };
  if (c.path == Path::NoMainWindow) setup.fail_main_window = true;
  Program program(setup);
  program.start();

  // Only the normal path is still running after start(); the others have already ended and go
  // straight to the exit code.
  if (c.path == Path::Normal) {
    ASSERT_TRUE(program.running());
    EXPECT_NE(program.sheet(), nullptr);
    EXPECT_EQ(counts(program), (Counts{1, 1, std::nullopt})) << "the end is counted when the loop is over";
    program.close();
  }
  EXPECT_EQ(program.exit_code(), c.exit_code);
  EXPECT_EQ(counts(program), c.counted);
  if (c.path == Path::Normal) return;

  EXPECT_EQ(program.main_window(), nullptr);
  EXPECT_EQ(g_hTextFont, nullptr) << "no fonts on a path that ends early";
  EXPECT_EQ(g_hTitleFont, nullptr);
  EXPECT_EQ(g_hListFont, nullptr);
  switch (c.path) {
    case Path::TestMarker:
      EXPECT_EQ(g_szClassSuffix[0], 0) << "no string is loaded with the test marker present";
      EXPECT_EQ(FindWindowW(L"CPL_Power", nullptr), nullptr);
      break;
    case Path::SecondInstance:
      EXPECT_EQ(FindWindowW(L"CPL_Power", nullptr), instance.main) << "no second main window";
      EXPECT_EQ(GetForegroundWindow(), instance.sheet)
          << "the running instance's most recently active window (the handle's low bit) comes to the front";
      break;
    case Path::NoMainWindow:
      // The suffix is loaded before the window is created, so it is present even though creation
      // fails, unlike on the test marker path.
      EXPECT_EQ(utf8(g_szClassSuffix), "Power");
      EXPECT_EQ(FindWindowW(L"PropertySheet", nullptr), nullptr) << "no sheet without the main window";
      break;
    default:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, StartPaths, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// Each counter starts from a different bad case. The string "12" does not become 13 and the binary
// 5 does not become 6: both are replaced by 1.
TEST(RunCounters, WrapAtTheTopAndReplaceValuesOfOtherTypes) {
  Options setup;
  setup.registry = std::string(kLogKey) +
                   "\"Power_StartCount\"=dword:ffffffff\n"
                   "\"Power_RunningCount\"=\"12\"\n"
                   "\"Power_EndCount\"=hex:05,00,00,00\n";
  Program program(setup);
  program.start();
  program.close();
  EXPECT_EQ(counts(program), (Counts{0, 1, 1})) << "4294967295 wraps to 0; a string or binary counter restarts at 1";
  auto running = program.value(kLogPath, "Power_RunningCount");
  ASSERT_TRUE(running);
  // The type is checked too, since the value started out as a string.
  EXPECT_EQ(running->first, uint32_t(REG_DWORD));
}

TEST(RunCounters, WithoutTheLogKeyNothingIsWrittenAnywhere) {
  Options setup;
  setup.registry = std::string(kTimeouts) + "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000409\n";
  Program program(setup);
  // Taken after the Program has loaded its registry but before it runs, so any later difference is
  // the program's own writing.
  const std::string before = program.registry_text();
  program.start();
  program.advance(3000);
  program.open_tab(1);
  program.advance(1000);
  EXPECT_EQ(program.close(), 0);
  EXPECT_EQ(program.registry_text(), before);
}

TEST(MainWindow, IsAnEmptyVisibleWindowOfItsClass) {
  Program program;
  program.start();
  HWND main = program.main_window();
  ASSERT_NE(main, nullptr);
  // WS_EX_CAPTIONOKBTN is the top bit, which makes the returned LONG negative; casting both sides
  // compares the bits alone.
  EXPECT_EQ(uint32_t(GetWindowLongW(main, GWL_EXSTYLE)), uint32_t(WS_EX_CAPTIONOKBTN | WS_EX_NODRAG));
  // Exact equality also rules out a caption, a border and the child style.
  EXPECT_EQ(uint32_t(GetWindowLongW(main, GWL_STYLE)), uint32_t(WS_VISIBLE));
  EXPECT_EQ(GetParent(main), nullptr);
  EXPECT_EQ(GetWindowTextLengthW(main), 0) << "no title";
  EXPECT_EQ(GetWindow(program.sheet(), GW_OWNER), main) << "the sheet's owner";

  WNDCLASSW wc;
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"CPL_Power", &wc));
  EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.lpfnWndProc, MainWndProc);
  EXPECT_EQ(wc.cbClsExtra | wc.cbWndExtra, 0);
  EXPECT_NE(wc.hIcon, nullptr) << "icon 341";
  EXPECT_EQ(wc.hCursor, nullptr);
  EXPECT_EQ(wc.hbrBackground, (HBRUSH)GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(wc.lpszMenuName, nullptr);
}

TEST(MainWindow, ActivationSetsTheNavigationBarTitle) {
  Program program;
  program.start();
  HWND main = program.main_window();
  ASSERT_NE(main, nullptr);
  auto title_of = [](HWND h) { return ce::to_utf8(ce::device::station().nav_title(reinterpret_cast<uintptr_t>(h))); };
  EXPECT_EQ(title_of(main), "Settings") << "set when the window was first activated";
  EXPECT_EQ(ce::to_utf8(ce::device::nav_bar_title(ce::device::station())), "Settings") << "the bar shows it with the sheet in front";

  struct Case {
    WORD state;
    BOOL minimized;
    const char* title;
  };
  // The last case has a nonzero high word in wParam, 0x00010001, so a handler that compared all of
  // wParam with WA_ACTIVE would fail it.
  const Case cases[] = {{WA_INACTIVE, FALSE, "Other"}, {WA_ACTIVE, FALSE, "Settings"}, {WA_ACTIVE, TRUE, "Settings"}};
  for (const Case& c : cases) {
    // Overwritten before each message, so "Settings" can only come from the message just sent.
    SHSetNavBarText(main, L"Other");
    program.send(main, WM_ACTIVATE, MAKEWPARAM(c.state, c.minimized), 0);
    EXPECT_EQ(title_of(main), c.title) << "state " << c.state << " minimized " << c.minimized;
  }
}

// Which window is asked to close, how, and whether the Advanced page was changed first. The
// sheet's OK and cancel reach the pages as PSN_APPLY and PSN_RESET, on which the Main page posts
// WM_CLOSE to the main window.
enum class Target { Main, Sheet };

struct CloseCase {
  const char* name;
  Target target;
  UINT how;  // WM_CLOSE, or WM_COMMAND with `id`
  WORD id;
  bool change_advanced;
  // 180 is the starting value left alone; 0 is what applying the cleared check box writes.
  uint32_t batt_timeout_after;
};

// What decides is whether WM_CLOSE reaches the main window. OK and Cancel sent to the main window
// itself end the program without applying the page, while either one on the sheet leads to
// WM_CLOSE, so even the sheet's Cancel writes the change.
const CloseCase kCloses[] = {
    {"CloseWithAdvancedNeverOpened", Target::Main, WM_CLOSE, 0, false, 180},
    {"CloseAppliesTheAdvancedPage", Target::Main, WM_CLOSE, 0, true, 0},
    {"OkLeavesTheAdvancedPage", Target::Main, WM_COMMAND, IDOK, true, 180},
    {"CancelLeavesTheAdvancedPage", Target::Main, WM_COMMAND, IDCANCEL, true, 180},
    {"SheetOkAppliesTheAdvancedPage", Target::Sheet, WM_COMMAND, IDOK, true, 0},
    {"SheetCancelAppliesTheAdvancedPage", Target::Sheet, WM_COMMAND, IDCANCEL, true, 0},
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Closing, EndsTheProgramAndAppliesAdvancedOnlyOnClose) {
  const CloseCase& c = GetParam();
  Options setup;
  setup.registry = std::string(kLogKey) + kTimeouts;
  Program program(setup);
  program.start();
  EXPECT_EQ(program.page_at(1), nullptr) << "the Advanced page has no window until it is shown";
  if (c.change_advanced) {
    // Opening the tab creates the page's window; before that there is no check box to find.
    program.open_tab(1);
    HWND check = program.item(program.page_at(1), IDC_BATT_CHECK);
    ASSERT_NE(check, nullptr) << program.tree();
    // The box starts checked because the stored timeout is 180, so one tap clears it.
    ASSERT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    program.tap(check);
    ASSERT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(program.dword(kTimeoutsPath, "BattSuspendTimeout"), 180u) << "nothing is written while the page is open";
  }

  if (c.target == Target::Sheet) program.post(program.sheet(), c.how, MAKEWPARAM(c.id, 0));
  else if (c.how == WM_CLOSE) program.close();
  else program.command(c.id);
  EXPECT_EQ(program.exit_code(), 0);
  EXPECT_EQ(program.main_window(), nullptr);
  EXPECT_EQ(FindWindowW(L"PropertySheet", nullptr), nullptr) << "the sheet goes with its owner";
  EXPECT_EQ(program.dword(kTimeoutsPath, "BattSuspendTimeout"), c.batt_timeout_after);
  // Clearing the battery box must not touch the external power timeout, so 300 is expected in
  // every case.
  EXPECT_EQ(program.dword(kTimeoutsPath, "ACSuspendTimeout"), 300u);
  EXPECT_EQ(program.dword(kLogPath, "Power_EndCount"), 1u);
  EXPECT_EQ(g_hTextFont, nullptr) << "the fonts are deleted after the loop";
}

INSTANTIATE_TEST_SUITE_P(Ways, Closing, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
