// The item window: taps, navigation, the refresh query, selection and painting, launching, and
// the messages it only logs.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "coredll/gwes/input.h"
#include "plugin_fixture.h"

namespace {

// This test program's ShellExecuteExW stands in front of coredll's: it keeps a copy of every
// launch record as the item filled it, and what the call gave back, and passes the call on.
struct ShellCall {
  SHELLEXECUTEINFOW given;  // as the item filled it; its pointers are only compared with null
  // Text copied during the call, since the record's pointers lead to the caller's memory. A null
  // pointer becomes an empty string here, so a test for null has to look at the pointers in the
  // record.
  std::string verb, file, params;
  BOOL result;
  HANDLE process;
};
// The list lasts as long as the process and collects launches made by any test code, so a test
// that counts entries clears it first.
std::vector<ShellCall>& shell_calls() {
  static std::vector<ShellCall> calls;
  return calls;
}

}  // namespace

extern "C" BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
  // RTLD_NEXT skips this definition and finds the one that follows in load order; a plain lookup
  // could return this very function and recurse. The static looks it up once.
  static auto real = reinterpret_cast<BOOL(WINAPI*)(LPSHELLEXECUTEINFOW)>(dlsym(RTLD_NEXT, "ShellExecuteExW"));
  if (!real) throw std::runtime_error("no ShellExecuteExW after the test program's");
  // Copied before the call is passed on, because the real function writes hProcess into the same
  // record. The copy keeps the value the item put there.
  ShellCall call{*info, todayplug_test::utf8(info->lpVerb), todayplug_test::utf8(info->lpFile),
                 todayplug_test::utf8(info->lpParameters), FALSE, nullptr};
  call.result = real(info);
  call.process = info->hProcess;
  shell_calls().push_back(call);
  return call.result;
}

namespace {

using ce::test::parent;
using ce::test::posted;
using ce::test::wparam;
using todayplug_test::kConfigKey;
using todayplug_test::kWatermark;
using todayplug_test::Plugin;
using todayplug_test::Config;
using Lines = std::vector<std::string>;

// Each piece ends in a newline, so that sections can be joined with + and the next bracket still
// starts its own line.
std::string config(const std::string& values) { return "[" + std::string(kConfigKey) + "]\n" + values + "\n"; }
// Slot n is the subkey named n; with no values it is an empty subkey, which still counts as a
// slot.
std::string slot(int n, const std::string& values = "") {
  return "[" + std::string(kConfigKey) + "\\" + std::to_string(n) + "]\n" + values + "\n";
}
// Two escapes are at work: four backslashes in the source are two in the registry text, which the
// import reads as one.
std::string app(int n) { return "\"LaunchApPath\"=\"\\\\windows\\\\app" + std::to_string(n) + ".exe\""; }

// Three launchers that open \windows\app0.exe to \windows\app2.exe (none of them mapped).
Config three_launchers() {
  Config setup;
  for (int i = 0; i < 3; ++i) setup.registry += slot(i, app(i));
  return setup;
}

// One string for each launch record, failed ones included, such as \windows\app1.exe "" followed
// by the launcher's result text.
std::vector<std::string> launched(const Plugin& plugin) {
  std::vector<std::string> out;
  for (const ce::device::LaunchRecord& r : plugin.launches()) out.push_back(r.path + " \"" + r.params + "\" " + r.result);
  return out;
}

// The result the launcher records when set_program was not called for the path. Such a launch
// still leaves a record, so most tests need no real program.
constexpr char kUnmapped[] = "no program is mapped at this path";

// Cells are 24 pixels wide and start every 26 pixels from x = 2, so slot n covers 2 + 26n to 25 +
// 26n. Slot 1 is 28 to 51: 28 hits it, and 52 is in the gap behind it.
TEST(Taps, HitsGapsAndTheEndOfTheStrip) {
  struct Row {
    int x;
    int slot;  // -1: nothing selected
  };
  Plugin plugin(three_launchers());
  ASSERT_NE(plugin.init(), nullptr);
  // Painting asks the host for these two. Ignoring them leaves only the selection notice to
  // compare.
  plugin.recorder.ignore(TODAYM_DRAWWATERMARK);
  plugin.recorder.ignore(TODAYM_GETCOLOR);
  for (const Row& r : {Row{28, 1}, Row{52, -1}, Row{78, -1}, Row{2, 0}, Row{25, 0}, Row{26, -1}, Row{1, -1},
                       Row{77, 2}, Row{200, -1}}) {
    SCOPED_TRACE("x = " + std::to_string(r.x));
    size_t before = plugin.launches().size();
    // A miss drops the highlight but not the index, so the expected index is whatever the previous
    // row left: after x = 28 the tap at 52 still shows 1.
    int selected_before = g_nSelected;
    plugin.recorder.clear();
    plugin.tap(r.x);
    if (r.slot < 0) {
      EXPECT_FALSE(g_bHighlight);
      EXPECT_EQ(g_nSelected, selected_before) << "the selection index stays";
      EXPECT_EQ(plugin.launches().size(), before) << "a release launches nothing";
      EXPECT_TRUE(plugin.recorder.matches({}));
    } else {
      EXPECT_TRUE(g_bHighlight);
      EXPECT_EQ(g_nSelected, r.slot);
      ASSERT_EQ(plugin.launches().size(), before + 1);
      EXPECT_EQ(plugin.launches().back().path, "\\windows\\app" + std::to_string(r.slot) + ".exe");
      // The notice is posted, not sent, and carries the item's window handle in wParam; tap()
      // pumps, so it has arrived by now.
      EXPECT_TRUE(plugin.recorder.matches(
          {{TODAYM_TOOKSELECTION, posted | parent | wparam, reinterpret_cast<WPARAM>(plugin.item)}}));
    }
  }
}

TEST(Taps, ReleaseOutsideTheStripStillLaunchesTheSlot) {
  Plugin plugin(three_launchers());
  ASSERT_NE(plugin.init(), nullptr);
  plugin.press(30);
  EXPECT_TRUE(plugin.launches().empty()) << "nothing before the release";
  // Screen pixels far below the 26 pixel strip. The slot was fixed by the press at x = 30, and the
  // release does not look for a slot again.
  plugin.release(200, 300);
  EXPECT_EQ(launched(plugin), (Lines{"\\windows\\app1.exe \"\" " + std::string(kUnmapped)}));
  EXPECT_EQ(plugin.log("Tessaly : Can't"), (Lines{"Tessaly : Can't open AP"}));
}

TEST(Taps, TapPaintsTheHighlightBeforeItReturns) {
  Plugin plugin(three_launchers());
  ASSERT_NE(plugin.init(), nullptr);
  POINT p{30, 10};
  ClientToScreen(plugin.item, &p);
  ce::gwes::input::stylus_down(p.x, p.y);
  MSG msg;
  // Only the button message is taken out and dispatched. press() would pump the queue, and a later
  // WM_PAINT could then draw the highlight and hide a missing immediate paint.
  ASSERT_TRUE(PeekMessageW(&msg, plugin.item, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  DispatchMessageW(&msg);
  EXPECT_EQ(plugin.pixel(28, 1), todayplug_test::kHighlightPixel)
      << "painted inside the tap's own message";
  RECT none{};
  // An empty update region shows that the paint was finished and not just requested.
  EXPECT_FALSE(GetUpdateRect(plugin.item, &none, FALSE));
}

TEST(Navigation, LeftAndRightWrapUpAndDownAreHandedBack) {
  struct Step {
    UINT key;
    LRESULT result;
    int selected;
  };
  Plugin plugin(three_launchers());
  ASSERT_NE(plugin.init(), nullptr);
  // The selection starts at 0, so left wraps to 2 and right goes back to 0. Up and down answer
  // FALSE and leave the index alone; return answers TRUE but launches nothing.
  for (const Step& s : {Step{VK_LEFT, TRUE, 2}, Step{VK_RIGHT, TRUE, 0}, Step{VK_RIGHT, TRUE, 1},
                        Step{VK_DOWN, FALSE, 1}, Step{VK_UP, FALSE, 1}, Step{VK_RETURN, TRUE, 1},
                        Step{VK_RIGHT, TRUE, 2}, Step{VK_RIGHT, TRUE, 0}}) {
    SCOPED_TRACE("key " + std::to_string(s.key));
    EXPECT_EQ(plugin.send(WM_TODAYCUSTOM_USERNAVIGATION, s.key), s.result);
    EXPECT_EQ(g_nSelected, s.selected);
  }
  EXPECT_FALSE(g_bHighlight) << "navigation does not touch the highlight";
  EXPECT_TRUE(plugin.launches().empty());
}

TEST(Navigation, OldAndNewCellsAreRepainted) {
  Plugin plugin(three_launchers());
  ASSERT_NE(plugin.init(), nullptr);
  // Discards what is still pending from creation, so that the next rectangle comes from navigation
  // alone.
  plugin.take_update_rect();
  // Sent directly, since plugin.send() pumps and the paint would empty the update region before it
  // is read.
  SendMessageW(plugin.item, WM_TODAYCUSTOM_USERNAVIGATION, VK_LEFT, 0);
  // The rectangle bounds both cells, 2 to 26 and 54 to 78, so it also spans slot 1.
  EXPECT_EQ(plugin.take_update_rect(), (RECT{2, 1, 78, 25})) << "slots 0 and 2";
  SendMessageW(plugin.item, WM_TODAYCUSTOM_USERNAVIGATION, VK_DOWN, 0);
  EXPECT_EQ(plugin.take_update_rect(), (RECT{54, 1, 78, 25})) << "handed back, the cell is still erased";
}

// With no slots there is nothing to wrap to. The keys are still answered TRUE, and the index must
// not become -1 or a remainder by zero.
TEST(Navigation, EmptyStripKeepsTheSelection) {
  Plugin plugin;
  ASSERT_NE(plugin.init(), nullptr);
  for (UINT key : {VK_LEFT, VK_RIGHT}) {
    EXPECT_TRUE(plugin.send(WM_TODAYCUSTOM_USERNAVIGATION, key));
    EXPECT_EQ(g_nSelected, 0);
  }
}

TEST(RefreshQuery, WaitsForTheShell) {
  Config setup;
  setup.registry = config("\"PowerIconSlot\"=dword:0");
  setup.power.battery_life_percent = 60;
  Plugin plugin(setup);
  // Created unsignalled before the item exists, so the queries find a shell that is not ready. It
  // is a manual-reset event and stays set once signalled.
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"SYSTEM/ShellAPIReady");
  ASSERT_NE(plugin.init(), nullptr);
  ASSERT_EQ(g_nPowerIconId, 110);
  ce::device::PowerStatus status;
  status.battery_life_percent = 20;
  // 20 % belongs to icon 112 while 110 is in place for 60 %, so the id tells whether a query has
  // sampled the battery.
  plugin.drivers().set_power_status(status);

  EXPECT_FALSE(plugin.query());
  EXPECT_EQ(plugin.tli.cyp, 0u) << "the height is not set";
  EXPECT_EQ(g_nPowerIconId, 110) << "the battery is not sampled";
  EXPECT_TRUE(plugin.log("Tessaly : 0 ==").empty());

  SetEvent(ready);
  // This answer has two causes at once, the height that was 0 and the icon that goes from 110 to
  // 112.
  EXPECT_TRUE(plugin.query());
  EXPECT_EQ(plugin.tli.cyp, 26u);
  EXPECT_EQ(plugin.log("Tessaly : 0 =="), (Lines{"Tessaly : 0 == ptliItem->cyp"}));
  EXPECT_EQ(g_nPowerIconId, 112);
  CloseHandle(ready);
}

TEST(RefreshQuery, UnchangedItemAnswersFalseQuietly) {
  Config setup;
  setup.registry = config("\"PowerIconSlot\"=dword:0");
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  EXPECT_TRUE(plugin.send(WM_TODAYCUSTOM_QUERYREFRESHCACHE, 0)) << "no item record";
  // Only a height of 0 is filled in. With any other height, and the battery as it was at creation,
  // there is nothing to report.
  plugin.tli.cyp = 26;
  EXPECT_FALSE(plugin.query());
  plugin.tli.cyp = 40;
  EXPECT_FALSE(plugin.query());
  EXPECT_EQ(plugin.tli.cyp, 40u) << "the host's height stands";
  EXPECT_TRUE(plugin.log("Tessaly : 0 ==").empty());
}

// One percent is enough: 26 gives icon 109 and 25 gives 112. A change inside a band would not
// repaint.
TEST(RefreshQuery, BatteryCrossingABandRepaintsOnlyItsCell) {
  Config setup = three_launchers();
  setup.registry += config("\"PowerIconSlot\"=dword:1");
  setup.power.battery_life_percent = 26;
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  plugin.tli.cyp = 26;
  // The charge was sampled at creation already, so the first query sees no change.
  EXPECT_FALSE(plugin.query());
  plugin.take_update_rect();

  ce::device::PowerStatus status;
  status.battery_life_percent = 25;
  plugin.drivers().set_power_status(status);
  // Sent without pumping, so that the invalidated cell can still be read as an update rectangle.
  EXPECT_TRUE(SendMessageW(plugin.item, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&plugin.tli), 0));
  EXPECT_EQ(g_nPowerIconId, 112);
  EXPECT_EQ(plugin.take_update_rect(), (RECT{28, 1, 52, 25}));
  EXPECT_FALSE(plugin.query()) << "the next query finds nothing new";
}

// A changed battery icon is drawn on an erased cell: the alert icon's outline differs from the
// others', and an icon drawn over it would keep a doubled knob and an extra edge. After each
// change the cell is what a whole repaint of the strip shows; an unchanged query paints nothing.
TEST(RefreshQuery, AChangedBatteryIconIsDrawnOnAnErasedCell) {
  auto status = [](uint8_t ac, uint8_t percent, uint8_t attention) {
    ce::device::PowerStatus s;
    s.ac_line_status = ac;
    s.battery_life_percent = percent;
    s.reserved3 = attention;
    return s;
  };
  Config setup;
  setup.registry = config("\"PowerIconSlot\"=dword:0");
  setup.power = status(0, 90, 1);
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  plugin.tli.cyp = 26;
  ASSERT_EQ(g_nPowerIconId, 115);
  // The 24 by 24 pixels of slot 0, x from 2 to 25 and y from 1 to 24, read from the screen.
  auto cell = [&] {
    std::vector<uint32_t> pixels;
    for (int y = 1; y < 25; ++y)
      for (int x = 2; x < 26; ++x) pixels.push_back(plugin.pixel(x, y));
    return pixels;
  };
  // An erase asks the host for its watermark, so the number of requests is the number of erases.
  auto watermarks = [&] {
    size_t n = 0;
    for (const auto& m : plugin.recorder.messages()) n += m.message == TODAYM_DRAWWATERMARK;
    return n;
  };
  struct Step {
    const char* what;
    ce::device::PowerStatus power;
    int icon;
  } steps[] = {
      {"alert to 90 %", status(0, 90, 0), 111},   {"back to the alert", status(0, 90, 1), 115},
      {"alert to external power", status(1, 90, 0), 106}, {"external power to the alert", status(1, 90, 1), 115},
      {"alert to 10 %", status(0, 10, 0), 108},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    std::vector<uint32_t> before = cell();
    plugin.drivers().set_power_status(step.power);
    plugin.recorder.clear();
    // query() pumps, so the cell has been painted when it returns and can be read from the screen.
    EXPECT_TRUE(plugin.query());
    ASSERT_EQ(g_nPowerIconId, step.icon);
    EXPECT_EQ(watermarks(), 1u) << "the cell is erased";
    std::vector<uint32_t> drawn = cell();
    // Guards the comparison below: if nothing had been painted, the whole repaint would be
    // compared with an old picture.
    EXPECT_NE(drawn, before);
    // A full erase and redraw gives the reference picture; remains of the old icon would make the
    // two differ.
    InvalidateRect(plugin.item, nullptr, TRUE);
    plugin.pump();
    EXPECT_EQ(drawn, cell()) << "the new icon alone, as a whole repaint draws it";

    plugin.recorder.clear();
    EXPECT_FALSE(plugin.query());
    EXPECT_EQ(plugin.take_update_rect(), RECT{}) << "nothing new, nothing to paint";
    EXPECT_EQ(watermarks(), 0u);
  }
}

TEST(RefreshQuery, BatteryOutsideTheStripIsSampledButNeverDrawn) {
  Config setup;
  // The subkey and the battery entry make a count of 2, so the strip has slots 0 and 1, and index
  // 3 lies past its end.
  setup.registry = config("\"PowerIconSlot\"=dword:3") + slot(0);
  setup.power.battery_life_percent = 90;
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  ASSERT_EQ(g_dwIconCount, 2u);
  EXPECT_EQ(g_nPowerIconId, 111);
  ce::device::PowerStatus status;
  status.ac_line_status = 1;
  plugin.drivers().set_power_status(status);
  plugin.tli.cyp = 26;
  // The change from 111 to 106 is reported although no cell shows it.
  EXPECT_TRUE(plugin.query());
  EXPECT_EQ(g_nPowerIconId, 106);
  InvalidateRect(plugin.item, nullptr, TRUE);
  plugin.pump();
  // Slot 0 has an empty subkey and thus no picture, so the whole strip has to be plain watermark.
  for (int x = 0; x < 240; ++x)
    for (int y = 0; y < 26; ++y) ASSERT_EQ(plugin.pixel(x, y), kWatermark) << x << ", " << y;
}

TEST(Selection, GainedAndLostSetTheHighlightAndRepaintTheCell) {
  Plugin plugin(three_launchers());
  ASSERT_NE(plugin.init(), nullptr);
  // Set by hand, so that the repainted cell is known: slot 2 starts at 54.
  g_nSelected = 2;
  plugin.take_update_rect();
  // The key in wParam does not move the selection; slot 2 stays selected. The direct send keeps
  // the update region unpainted.
  EXPECT_TRUE(SendMessageW(plugin.item, WM_TODAYCUSTOM_RECEIVEDSELECTION, VK_UP, 0));
  EXPECT_TRUE(g_bHighlight);
  EXPECT_EQ(plugin.take_update_rect(), (RECT{54, 1, 78, 25}));
  SendMessageW(plugin.item, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
  EXPECT_FALSE(g_bHighlight);
  EXPECT_EQ(plugin.take_update_rect(), (RECT{54, 1, 78, 25}));
  EXPECT_EQ(g_nSelected, 2) << "kept for the next time";
}

TEST(Painting, HighlightUnderTheIconsOverTheWatermark) {
  Config setup;
  setup.registry = config("\"PowerIconSlot\"=dword:0\n\"RotateIconSlot\"=dword:1");
  setup.power.battery_life_percent = 90;
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  const uint32_t highlight = todayplug_test::kHighlightPixel;
  EXPECT_EQ(plugin.pixel(2, 1), kWatermark) << "no highlight yet";
  // The centre of the cell, where the picture is opaque; the corner at 2, 1 is clear and shows
  // what lies beneath.
  EXPECT_NE(plugin.pixel(14, 13), kWatermark) << "the battery icon is drawn";
  EXPECT_NE(plugin.pixel(40, 13), kWatermark) << "the rotation icon is drawn";
  EXPECT_EQ(plugin.pixel(1, 13), kWatermark) << "left of the first cell";

  plugin.recorder.clear();
  plugin.send(WM_TODAYCUSTOM_RECEIVEDSELECTION, VK_DOWN);
  EXPECT_EQ(plugin.pixel(2, 1), highlight) << "the cell's corner, where the icon is clear";
  EXPECT_EQ(plugin.pixel(25, 24), highlight);
  EXPECT_NE(plugin.pixel(14, 13), highlight) << "the icon is drawn over the highlight";
  EXPECT_EQ(plugin.pixel(28, 1), kWatermark) << "the next cell";
  // The list holds one colour request and no watermark request: gaining the selection fills over
  // the cell. Losing it needs the background back.
  EXPECT_TRUE(plugin.recorder.matches({{TODAYM_GETCOLOR, parent | ce::test::sent | wparam, TODAYCOLOR_HIGHLIGHT}}));

  plugin.send(WM_TODAYCUSTOM_LOSTSELECTION);
  EXPECT_EQ(plugin.pixel(2, 1), kWatermark) << "the old highlight is gone";
}

TEST(Painting, BackgroundComesFromTheHostsWatermark) {
  Plugin plugin;
  TODAYDRAWWATERMARKINFO seen{};
  // Registered before init(), because the first paint happens there. The record is copied out, as
  // the pointer is only good during the message.
  plugin.recorder.on(TODAYM_DRAWWATERMARK, [&](HWND, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    seen = *reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lp);
    return TRUE;
  });
  ASSERT_NE(plugin.init(), nullptr);
  EXPECT_EQ(seen.hwnd, plugin.item);
  EXPECT_EQ(seen.rc, (RECT{0, 0, 240, 26}));
  EXPECT_NE(seen.hdc, nullptr);
  HDC dc = GetDC(plugin.item);
  // The item hands the caller's device context on to the host and answers 1, which tells the
  // caller that the background is done.
  EXPECT_EQ(SendMessageW(plugin.item, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(seen.hdc, dc);
  ReleaseDC(plugin.item, dc);
}

TEST(Painting, RotationIconFollowsTheAngleOnSettingChange) {
  Config setup;
  setup.registry = config("\"RotateIconSlot\"=dword:0") +
                   "[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:0\n\"LandscapeFixed\"=dword:1\n"
                   "\"LandscapeMode\"=dword:4\n";
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  EXPECT_EQ(g_nRotateIconId, 116);
  EXPECT_EQ(g_dwLandscapeMode, 4u) << "read when the window is created";
  // The value is hexadecimal: 5a is 90 degrees, which turns icon 116 into 114 when the setting
  // change arrives.
  plugin.registry("[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:5a\n");
  EXPECT_EQ(plugin.send(WM_SETTINGCHANGE, 0, 0), 0);
  EXPECT_EQ(g_nRotateIconId, 114);
}

TEST(Launching, EachKindOfSlot) {
  Config setup;
  // Slot 1 is the rotation slot and is left out of the calls below, as it would turn the screen
  // and launch nothing.
  setup.registry = config("\"PowerIconSlot\"=dword:0\n\"RotateIconSlot\"=dword:1") +
                   slot(0, app(0)) + slot(2, app(2)) + slot(3, app(3) + "\n\"LaunchApParam\"=\"-page 2\"") +
                   slot(4, "\"LaunchApParam\"=\"-x\"") + slot(5, "\"LaunchApPath\"=\"\\\\windows\\\\battpanel.exe\"");
  setup.registry += "[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:0\n";
  Plugin plugin(setup);
  // Only the battery program is mapped, so its launches succeed, while app2 and app3 fail and are
  // logged.
  ASSERT_TRUE(ce::device::current().launcher().set_program("\\windows\\battpanel.exe", "/bin/true"));
  ASSERT_NE(plugin.init(), nullptr);

  LaunchSlot(0);  // the battery slot opens the battery program whatever its subkey says
  LaunchSlot(2);  // no parameters: an empty string
  LaunchSlot(3);
  LaunchSlot(4);  // no LaunchApPath: nothing at all
  LaunchSlot(5);
  LaunchSlot(6);  // no subkey
  // Six calls leave four records: slots 4 and 6 have no path and do not reach the launcher, which
  // is also why only two failures are logged.
  EXPECT_EQ(launched(plugin), (Lines{"\\windows\\battpanel.exe \"\" ok",
                                     "\\windows\\app2.exe \"\" " + std::string(kUnmapped),
                                     "\\windows\\app3.exe \"-page 2\" " + std::string(kUnmapped),
                                     "\\windows\\battpanel.exe \"\" ok"}));
  EXPECT_EQ(plugin.log("Tessaly : Can't"), (Lines{"Tessaly : Can't open AP", "Tessaly : Can't open AP"}));
}

// A path too long for the item's buffer is not cut into the name of another program: the tap
// does nothing, as for a missing path. Too long a parameter string launches with none.
TEST(Launching, TextsTooLongForTheirBuffersAreNotCut) {
  const std::string long_tail(300, 'x');
  Config setup;
  setup.registry = config("\"PowerIconSlot\"=dword:0") +
                   slot(1, "\"LaunchApPath\"=\"\\\\windows\\\\app1.exe" + long_tail + "\"") +
                   slot(2, app(2) + "\n\"LaunchApParam\"=\"-" + long_tail + "\"");
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  LaunchSlot(1);
  LaunchSlot(2);
  // Slot 1 has no record, not even a failed one; a path that was cut would show up here as a
  // launch under a wrong name.
  EXPECT_EQ(launched(plugin), (Lines{"\\windows\\app2.exe \"\" " + std::string(kUnmapped)}));
}

TEST(Launching, RecordOpensTheProgramAndKeepsNoHandle) {
  Config setup;
  setup.registry = config("\"PowerIconSlot\"=dword:0") + slot(1, app(1) + "\n\"LaunchApParam\"=\"-page 2\"") +
                   slot(2, app(2));
  Plugin plugin(setup);
  // All three paths are mapped, because only a successful launch yields a process handle to check.
  for (const char* path : {"\\windows\\battpanel.exe", "\\windows\\app1.exe", "\\windows\\app2.exe"}) {
    ASSERT_TRUE(ce::device::current().launcher().set_program(path, "/bin/true"));
  }
  ASSERT_NE(plugin.init(), nullptr);
  shell_calls().clear();
  for (int slot_index : {0, 1, 2}) LaunchSlot(slot_index);

  struct Expected {
    const char* file;
    const char* params;
  };
  const Expected expected[] = {{"\\windows\\battpanel.exe", ""}, {"\\windows\\app1.exe", "-page 2"},
                               {"\\windows\\app2.exe", ""}};
  // Must stop the test on a mismatch, since the loop indexes the calls by the expected list.
  ASSERT_EQ(shell_calls().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ShellCall& c = shell_calls()[i];
    SCOPED_TRACE(expected[i].file);
    EXPECT_EQ(c.given.cbSize, sizeof(SHELLEXECUTEINFOW));
    EXPECT_EQ(c.given.fMask, ULONG(SEE_MASK_NOCLOSEPROCESS));
    EXPECT_EQ(c.given.hwnd, nullptr);
    EXPECT_EQ(c.verb, "open");
    EXPECT_EQ(c.file, expected[i].file);
    EXPECT_NE(c.given.lpParameters, nullptr) << "an empty string, never null";
    EXPECT_EQ(c.params, expected[i].params);
    EXPECT_EQ(c.given.lpDirectory, nullptr);
    EXPECT_EQ(c.given.nShow, SW_SHOW);
    EXPECT_EQ(c.given.hInstApp, nullptr);
    EXPECT_EQ(c.given.lpIDList, nullptr);
    EXPECT_EQ(c.given.lpClass, nullptr);
    EXPECT_EQ(c.given.hkeyClass, nullptr);
    EXPECT_EQ(c.given.dwHotKey, 0u);
    EXPECT_EQ(c.given.hIcon, nullptr);
    EXPECT_EQ(c.given.hProcess, nullptr);
    ASSERT_TRUE(c.result);
    ASSERT_NE(c.process, nullptr);
    // CloseHandle fails on a handle that is closed already. Had the item kept it open, this call
    // would succeed.
    EXPECT_FALSE(CloseHandle(c.process)) << "the item closed the process handle at once";
  }
  EXPECT_TRUE(plugin.log("Tessaly : Can't").empty());
}

// When both special indices name one slot, that slot is the battery slot for drawing and launching.
TEST(Launching, SharedSpecialIndexIsTheBatterySlot) {
  Config setup;
  // Both special entries add to the count even when they share an index: two subkeys and two
  // entries make 4.
  setup.registry = config("\"PowerIconSlot\"=dword:2\n\"RotateIconSlot\"=dword:2") + slot(0) + slot(1) +
                   "[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:0\n";
  setup.power.battery_life_percent = 90;
  Plugin plugin(setup);
  ASSERT_TRUE(ce::device::current().launcher().set_program("\\windows\\battpanel.exe", "/bin/true"));
  ASSERT_NE(plugin.init(), nullptr);
  ASSERT_EQ(g_dwIconCount, 4u);
  ASSERT_EQ(g_nPowerIconId, 111);

  // Draw the battery and the rotation pictures beside the strip, over the same watermark, and
  // compare slot 2's cell (left edge 54) with each.
  HDC dc = GetDC(plugin.item);
  // Four slots end at 2 + 4 * 26 = 106, so both pictures lie clear of the strip and inside the 240
  // pixel width.
  const int cell = 24, battery_x = 150, rotation_x = 190;
  // 111 is the battery at 90 %, and 116 is the rotation picture at angle 0.
  for (auto [id, x] : {std::pair{111, battery_x}, std::pair{116, rotation_x}}) {
    HICON icon = static_cast<HICON>(LoadImageW(g_hInst, MAKEINTRESOURCE(id), IMAGE_ICON, cell, cell, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr);
    // Drawn from y = 1 like the strip's cells, so the same row can be compared below.
    DrawIconEx(dc, x, 1, icon, cell, cell, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
  }
  ReleaseDC(plugin.item, dc);
  int battery_diffs = 0, rotation_diffs = 0;
  for (int y = 1; y < 1 + cell; ++y) {
    for (int dx = 0; dx < cell; ++dx) {
      battery_diffs += plugin.pixel(54 + dx, y) != plugin.pixel(battery_x + dx, y);
      rotation_diffs += plugin.pixel(54 + dx, y) != plugin.pixel(rotation_x + dx, y);
    }
  }
  EXPECT_EQ(battery_diffs, 0) << "slot 2 shows the battery";
  EXPECT_GT(rotation_diffs, 0) << "and not the rotation picture";

  // Moves the clock well past the rotation interval. Otherwise a tap wrongly taken for a rotation
  // might be held back, and the orientation of 0 would prove nothing.
  plugin.advance(5000);
  plugin.tap(60);
  EXPECT_EQ(launched(plugin), (Lines{"\\windows\\battpanel.exe \"\" ok"}));
  EXPECT_EQ(plugin.drivers().display_orientation(), 0) << "the screen is not rotated";
}

TEST(Launching, RotationSlotTurnsTheScreenOncePerInterval) {
  Config setup;
  setup.registry = config("\"RotateIconSlot\"=dword:0") + "[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:0\n";
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  plugin.advance(5000);
  plugin.tap(10);
  // Within the interval the second tap is swallowed. The third comes 500 + 501 = 1001 ms after the
  // first and turns the screen again.
  plugin.advance(500);
  plugin.tap(10);
  EXPECT_EQ(plugin.drivers().display_orientation(), 90) << "one rotation";
  EXPECT_EQ(g_nRotateIconId, 114);
  EXPECT_TRUE(plugin.launches().empty()) << "nothing is launched";
  plugin.advance(501);
  plugin.tap(10);
  EXPECT_EQ(plugin.drivers().display_orientation(), 270);
}

TEST(Launching, ActionKeyLaunchesTheSelectedSlotWithoutHighlight) {
  Plugin plugin(three_launchers());
  ASSERT_NE(plugin.init(), nullptr);
  // The action key goes by the index alone, while a stylus release needs the highlight as well.
  g_nSelected = 2;
  ASSERT_FALSE(g_bHighlight);
  plugin.send(WM_TODAYCUSTOM_ACTION);
  EXPECT_EQ(launched(plugin), (Lines{"\\windows\\app2.exe \"\" " + std::string(kUnmapped)}));
  plugin.send(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
  EXPECT_EQ(plugin.launches().size(), 1u) << "a release without highlight launches nothing";
}

TEST(LoggedMessages, CloseAndClearCacheAreLoggedAndTheWindowStays) {
  struct Row {
    UINT message;
    const char* line;
  };
  Plugin plugin;
  ASSERT_NE(plugin.init(), nullptr);
  for (const Row& r : {Row{WM_CLOSE, "Tessaly :  WM_CLOSE"}, Row{WM_TODAYCUSTOM_CLEARCACHE, "Tessaly : WM_TODAYCUSTOM_CLEARCACHE"}}) {
    SCOPED_TRACE(r.line);
    plugin.send(r.message);
    EXPECT_EQ(plugin.log(r.line), (Lines{r.line}));
    // The default handling of WM_CLOSE destroys a window, so this holds only if the item keeps
    // that message to itself.
    EXPECT_TRUE(IsWindow(plugin.item));
  }
  DestroyWindow(plugin.item);
  // The destructor destroys a window that is still set here, and this one is already gone.
  plugin.item = nullptr;
  EXPECT_EQ(plugin.log("Tessaly :  WM_DESTROY"), (Lines{"Tessaly :  WM_DESTROY"}));
}

}  // namespace
