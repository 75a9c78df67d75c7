// The whole handset as a person uses it, driven only through cectl: the Today screen of the
// shell, the power settings started from it, taps, keys and "ok" through the screen, the
// drivers changed underneath, and screenshots of the composed frame.
#include <png.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

constexpr char kSettings[] = "\\windows\\battpanel.exe";
constexpr uint32_t kNavBarBackground = 0x0A246A;

// The Today strip's slots at 240 x 320: the battery in slot 0, the rotation in slot 1.
constexpr int kStripY = 59, kBatterySlotX = 14, kRotateSlotX = 37;

struct Png {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

bool read_png(const std::string& path, Png& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  out.width = int(image.width), out.height = int(image.height);
  out.pixels.assign(size_t(image.width) * image.height, 0);
  bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

class Phone : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start();
    if (HasFatalFailure()) return;
    // The shell shows the Today screen.
    ASSERT_TRUE(eventually([&] {
      advance(0);
      return status().find("\"navbar_title\":\"Today\"") != std::string::npos;
    })) << status();
  }
  void advance(int ms) { ASSERT_EQ(cectl({"time", "advance", std::to_string(ms)}).status, 0); }
  std::string status() { return cectl({"--json", "status"}).out; }
  // 0 while nothing is in front (the field is null).
  long long foreground_pid() {
    std::string s = status();
    return s.find("\"foreground_pid\":null") != std::string::npos ? 0 : number_after(s, "{", "foreground_pid");
  }
  uint32_t start_settings() {
    Ran r = cectl({"run", kSettings});
    EXPECT_EQ(r.status, 0) << r.err;
    advance(0);
    return uint32_t(std::stoul(r.out.empty() ? "0" : r.out));
  }
  // Once a program has left its message loop in device time, its process still needs real time
  // to exit: wait for that, with a bound.
  bool ends(uint32_t pid) { return cectl({"wait", std::to_string(pid), "--timeout", "10"}).out.rfind("exited", 0) == 0; }
  bool has_ended(uint32_t pid) {
    std::string ps = cectl({"--json", "ps"}).out;
    size_t at = ps.find("{\"pid\":" + std::to_string(pid) + ",");
    if (at == std::string::npos) return false;
    return ps.substr(at, ps.find('}', at) - at).find("\"state\":\"exited\"") != std::string::npos;
  }
  // The rectangle of the first window whose `field` ("text", "class") is `value`, from the
  // window trees; empty when there is none.
  std::vector<int> rect_where(const std::string& field, const std::string& value) {
    std::string json = cectl({"--json", "windows"}).out;
    size_t at = json.find("\"" + field + "\":\"" + value + "\"");
    if (at == std::string::npos) return {};
    std::vector<int> r(4);
    std::sscanf(json.c_str() + json.find("\"rect\":[", at), "\"rect\":[%d,%d,%d,%d]", &r[0], &r[1], &r[2], &r[3]);
    return r;
  }
  std::vector<int> rect_of(const std::string& window_class) { return rect_where("class", window_class); }
  // The handle of the first window of a class, as cectl writes it ("0x2000008"); empty when none.
  std::string hwnd_of(const std::string& window_class) {
    std::string json = cectl({"--json", "windows"}).out;
    size_t at = json.find("\"class\":\"" + window_class + "\"");
    if (at == std::string::npos) return {};
    size_t h = json.rfind("\"hwnd\":\"", at) + 8;
    return json.substr(h, json.find('"', h) - h);
  }
  std::string foreground_hwnd() {
    std::string s = status();
    size_t h = s.find("\"foreground_hwnd\":\"");
    if (h == std::string::npos) return {};
    h += 19;
    return s.substr(h, s.find('"', h) - h);
  }
  // The middle of the first window whose text is `text`; -1, -1 when there is none.
  std::pair<int, int> middle_of(const std::string& text) {
    std::vector<int> r = rect_where("text", text);
    if (r.empty()) return {-1, -1};
    return {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2};
  }
  void tap(int x, int y) {
    ASSERT_EQ(cectl({"tap", std::to_string(x), std::to_string(y)}).status, 0);
    advance(0);
  }
};

TEST_F(Phone, TheTodayScreenIsHomeAndTheSecondSettingsBringsTheFirstForward) {
  EXPECT_NE(status().find("\"navbar_title\":\"Today\""), std::string::npos) << status();
  long long shell = foreground_pid();
  uint32_t first = start_settings();
  EXPECT_EQ(foreground_pid(), first);
  // Back home, then the program again: the second instance hands over to the first and ends.
  ASSERT_EQ(cectl({"key", "escape"}).status, 0);
  Ran second = cectl({"run", kSettings, "--wait", "--timeout", "20"});
  EXPECT_EQ(second.status, 0) << second.err;
  advance(0);
  EXPECT_EQ(foreground_pid(), first);
  EXPECT_NE(status().find("\"navbar_title\":\"Settings\""), std::string::npos) << status();
  // Closing the sheet returns the foreground to the Today screen.
  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(first));
  EXPECT_EQ(foreground_pid(), shell);
}

TEST_F(Phone, TheWaitCursorOfTheProgramInFrontShowsTheWaitIndicatorUntilItIsCleared) {
  uint32_t pid = run("probe_window", {"Waiter", "Waiter"});
  ASSERT_TRUE(eventually([&] {
    advance(0);
    return foreground_pid() == pid;
  })) << status();
  std::string json = status();
  size_t at = json.find("\"foreground_hwnd\":\"");
  ASSERT_NE(at, std::string::npos) << json;
  std::string hwnd = json.substr(at + 19, json.find('"', at + 19) - at - 19);
  EXPECT_NE(json.find("\"wait_cursor\":false"), std::string::npos) << json;

  // Clearly coloured pixels in the 32-pixel square in the middle of the screen.
  auto coloured_in_middle = [&](const std::string& name) {
    Png shot;
    EXPECT_EQ(cectl({"screenshot", folder_ + "/" + name}).status, 0);
    EXPECT_TRUE(read_png(folder_ + "/" + name, shot));
    int n = 0;
    for (int y = 144; y < 176 && shot.width; ++y)
      for (int x = 104; x < 136; ++x) {
        uint32_t p = shot.at(x, y);
        int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        n += std::max({r, g, b}) - std::min({r, g, b}) > 80;
      }
    return n;
  };
  EXPECT_EQ(coloured_in_middle("before.png"), 0);

  ASSERT_EQ(cectl({"send", hwnd, "WM_APP+2", "1"}).status, 0);
  advance(0);
  EXPECT_NE(status().find("\"wait_cursor\":true"), std::string::npos) << status();
  EXPECT_NE(cectl({"status"}).out.find("wait cursor shown\n"), std::string::npos);
  EXPECT_GT(coloured_in_middle("waiting.png"), 50);

  ASSERT_EQ(cectl({"send", hwnd, "WM_APP+2", "0"}).status, 0);
  advance(0);
  EXPECT_NE(status().find("\"wait_cursor\":false"), std::string::npos) << status();
  EXPECT_EQ(coloured_in_middle("done.png"), 0);
}

// A program started over the settings ends: the foreground goes back to the settings' sheet,
// never to their menu bar, so the navigation bar offers "ok" again and it ends them.
TEST_F(Phone, AProgramThatEndsOverTheSettingsHandsTheForegroundBackToThem) {
  long long shell = foreground_pid();
  uint32_t settings = start_settings();
  std::string sheet = hwnd_of("PropertySheet");
  ASSERT_FALSE(sheet.empty());
  uint32_t over = run("probe_window", {"ProbeOver", "Over"});
  advance(0);
  ASSERT_EQ(foreground_pid(), over);
  ASSERT_EQ(cectl({"post", hwnd_of("ProbeOver"), "WM_CLOSE"}).status, 0);
  EXPECT_TRUE(ends(over));
  advance(0);
  EXPECT_EQ(foreground_hwnd(), sheet) << status();
  EXPECT_NE(status().find("\"navbar_title\":\"Settings\""), std::string::npos) << status();
  Ran ok = cectl({"ok"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  advance(0);
  EXPECT_TRUE(ends(settings));
  advance(0);
  EXPECT_EQ(foreground_pid(), shell);
}

// WM_ACTIVATE reaches the windows that lose and gain the foreground, in both processes.
TEST_F(Phone, ActivationIsToldToBothProcesses) {
  run("probe_window", {"ProbeBack", "Back"});
  advance(0);
  uint32_t front = run("probe_window", {"ProbeFront", "Front"});
  advance(0);
  ASSERT_EQ(cectl({"post", hwnd_of("ProbeFront"), "WM_CLOSE"}).status, 0);
  EXPECT_TRUE(ends(front));
  advance(0);
  // In the order each process saw them (the two processes run side by side).
  auto seen = [&](const std::string& probe) {
    std::vector<std::string> states;
    for (const std::string& line : log_lines(probe + " activate ")) states.push_back(line.substr(line.size() - 1));
    return states;
  };
  EXPECT_EQ(seen("ProbeBack"), (std::vector<std::string>{"1", "0", "1"}));
  EXPECT_EQ(seen("ProbeFront"), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(foreground_hwnd(), hwnd_of("ProbeBack"));
}

// A tap on a window of a program behind another brings it forward before the tap is
// delivered; a tap on its menu bar brings the bar's owner forward.
TEST_F(Phone, ATapBringsTheProgramBehindToTheFront) {
  struct Case {
    const char* where;
    int x, y;
  } cases[] = {{"on the page", 120, 200}, {"on the menu bar", 20, 310}};
  start_settings();
  std::string sheet = hwnd_of("PropertySheet");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    uint32_t over = run("probe_window", {"ProbeTop", "Top", "popup", "0", "26", "240", "100"});
    advance(0);
    ASSERT_EQ(foreground_pid(), over);
    tap(c.x, c.y);
    EXPECT_EQ(foreground_hwnd(), sheet) << status();
    EXPECT_NE(status().find("\"navbar_title\":\"Settings\""), std::string::npos) << status();
    ASSERT_FALSE(log_lines("ProbeTop activate 0").empty());
    ASSERT_EQ(cectl({"kill", std::to_string(over)}).status, 0);
    EXPECT_TRUE(ends(over));
    advance(0);
    EXPECT_EQ(foreground_hwnd(), sheet) << status();
  }
}

// The menu bar's strip comes back to the work area however the settings end, and the Today
// screen grows back into it, also on a turned screen.
TEST_F(Phone, TheWorkAreaComesBackWhenTheSettingsAreKilled) {
  using Rect = std::vector<int>;
  for (bool by_cectl : {false, true}) {
    SCOPED_TRACE(by_cectl ? "cectl kill" : "kill -9");
    uint32_t pid = start_settings();
    ASSERT_EQ(rect_of("TodayHost"), (Rect{0, 26, 240, 294}));
    if (by_cectl) ASSERT_EQ(cectl({"kill", std::to_string(pid)}).status, 0);
    else ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    EXPECT_TRUE(ends(pid));
    // The process's end and the device's clean-up of its connection (its menu bar's strip
    // among it) are seen separately: wait for the second, with a bound.
    EXPECT_TRUE(eventually([&] {
      advance(0);
      return rect_of("TodayHost") == Rect{0, 26, 240, 320};
    })) << cectl({"windows"}).out;
    EXPECT_NE(status().find("\"navbar_title\":\"Today\""), std::string::npos) << status();
  }
  ASSERT_EQ(cectl({"display", "rotate", "90"}).status, 0);
  advance(0);
  EXPECT_EQ(rect_of("TodayHost"), (Rect{0, 26, 320, 240}));
}

// The shell comes back when it dies, with its Today screen and items.
TEST_F(Phone, TheShellIsStartedAgainWhenItDies) {
  // Killed, or its loop ended by a WM_QUIT to the Today window.
  for (bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "kill -9" : "WM_QUIT");
    long long shell = foreground_pid();
    ASSERT_GT(shell, 0);
    if (killed) ASSERT_EQ(::kill(pid_t(shell), SIGKILL), 0);
    else ASSERT_EQ(cectl({"post", hwnd_of("TodayHost"), "WM_QUIT"}).status, 0);
    ASSERT_TRUE(eventually([&] {
      advance(0);
      long long now = foreground_pid();
      return now > 0 && now != shell && status().find("\"navbar_title\":\"Today\"") != std::string::npos;
    })) << status();
    std::string code = killed ? "137" : "0";
    EXPECT_EQ(log_lines("ceemu: the shell ended with exit code " + code + "; starting it again").size(), 1u);
    EXPECT_EQ(rect_of("TodayHost"), (std::vector<int>{0, 26, 240, 320}));
    EXPECT_FALSE(rect_of("Tessaly").empty());
  }
}

// Shutting down closes the programs: the settings apply their Advanced page as they close, and
// the registry is saved after that.
TEST_F(Phone, QuittingClosesTheSettingsBeforeTheRegistryIsSaved) {
  ASSERT_EQ(cectl({"reg", "set", "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts",
                   "BattSuspendTimeout", "dword:0"}).status, 0);
  uint32_t pid = start_settings();
  auto [tab_x, tab_y] = middle_of("Advanced");
  tap(tab_x, tab_y);
  auto [box_x, box_y] = middle_of("Turn off device if not used for");
  ASSERT_GE(box_x, 0);
  tap(box_x, box_y);
  ASSERT_TRUE(quit());
  std::ifstream hive(device_dir_ + "/registry.reg");
  std::string text((std::istreambuf_iterator<char>(hive)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("\"BattSuspendTimeout\"=dword:00000000"), std::string::npos);
  EXPECT_NE(text.find("\"BattSuspendTimeout\"=dword:"), std::string::npos);
  std::ifstream log(device_dir_ + "/device.log");
  std::string lines((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(lines.find("battpanel.exe ended: 0"), std::string::npos) << lines;
  EXPECT_NE(lines.find("ceshell.exe ended: 0"), std::string::npos) << lines;
  (void)pid;
}

TEST_F(Phone, TheBatteryIconOfTheStripOpensTheSettingsAndAScreenshotShowsThem) {
  Ran today = cectl({"screenshot", folder_ + "/today.png"});
  ASSERT_EQ(today.status, 0) << today.err;
  tap(kBatterySlotX, kStripY);
  EXPECT_NE(cectl({"--json", "launches"}).out.find("{\"path\":\"\\\\windows\\\\battpanel.exe\",\"params\":\"\",\"result\":\"ok\""),
            std::string::npos)
      << cectl({"--json", "launches"}).out;
  EXPECT_NE(status().find("\"navbar_title\":\"Settings\""), std::string::npos) << status();

  Ran shot = cectl({"--json", "screenshot", folder_ + "/sheet.png"});
  ASSERT_EQ(shot.status, 0) << shot.err;
  EXPECT_EQ(shot.out, "{\"path\":\"" + folder_ + "/sheet.png\"}\n");
  Png home, sheet;
  ASSERT_TRUE(read_png(folder_ + "/today.png", home));
  ASSERT_TRUE(read_png(folder_ + "/sheet.png", sheet));
  ASSERT_EQ(sheet.width, 240);
  ASSERT_EQ(sheet.height, 320);
  EXPECT_EQ(sheet.at(2, 2), kNavBarBackground);
  // The bar's title changed with the program, and the sheet covers what the Today screen shows.
  size_t title_changed = 0, body_changed = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) (y < 26 && x < 120 ? title_changed : body_changed) += home.at(x, y) != sheet.at(x, y);
  EXPECT_GT(title_changed, 50u);
  EXPECT_GT(body_changed, 2000u);
}

TEST_F(Phone, TheAdvancedPageWriteReachesThePowerManager) {
  // No battery timeout yet, so the battery box starts unchecked.
  ASSERT_EQ(cectl({"reg", "set", "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts",
                   "BattSuspendTimeout", "dword:0"}).status, 0);
  uint32_t pid = start_settings();
  // The tab strip's parts carry their screen rectangles: tap the middle of the Advanced tab.
  auto [tab_x, tab_y] = middle_of("Advanced");
  ASSERT_GT(tab_y, 240) << "the tab strip lies at the bottom of the screen";
  tap(tab_x, tab_y);
  std::string tree = cectl({"--json", "windows"}).out;
  size_t tab = tree.find("{\"text\":\"Advanced\",\"rect\":[");
  ASSERT_NE(tab, std::string::npos) << tree;
  EXPECT_NE(tree.substr(tab, tree.find('}', tab) - tab).find("\"selected\":true"), std::string::npos) << tree;
  auto [box_x, box_y] = middle_of("Turn off device if not used for");
  ASSERT_GE(box_x, 0) << "no battery box on the Advanced page";
  size_t before = log_lines("power manager: timeouts").size();
  tap(box_x, box_y);
  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(pid));
  Ran value = cectl({"--json", "reg", "get", "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts",
                     "BattSuspendTimeout"});
  long long seconds = number_after(value.out, "\"BattSuspendTimeout\"", "data");
  EXPECT_GT(seconds, 0) << value.out;
  auto lines = log_lines("power manager: timeouts");
  ASSERT_EQ(lines.size(), before + 1);
  EXPECT_NE(lines.back().find("battery=" + std::to_string(seconds) + " ac=300"), std::string::npos) << lines.back();
  EXPECT_GE(number_after(cectl({"--json", "events"}).out, "PowerManager/ReloadActivityTimeouts", "pulses"), 1);
}

TEST_F(Phone, ABackpackAttachedWhileTheSheetIsOpenEndsItAtTheNextTick) {
  uint32_t pid = start_settings();
  ASSERT_EQ(cectl({"backpack", "attach", "--percent", "60"}).status, 0);
  EXPECT_FALSE(has_ended(pid));
  advance(1000);
  EXPECT_TRUE(ends(pid));
}

TEST_F(Phone, TheRotationSlotOfTheStripTurnsTheScreen) {
  advance(1500);  // the strip turns the screen at most once a second, counted from its start
  tap(kRotateSlotX, kStripY);
  std::string s = status();
  EXPECT_EQ(number_after(s, "{", "width"), 320) << s;
  EXPECT_EQ(number_after(s, "{", "height"), 240) << s;
  Ran shot = cectl({"screenshot", folder_ + "/turned.png"});
  ASSERT_EQ(shot.status, 0) << shot.err;
  Png turned;
  ASSERT_TRUE(read_png(folder_ + "/turned.png", turned));
  EXPECT_EQ(turned.width, 320);
  EXPECT_EQ(turned.height, 240);
}

// A turn of the screen while the sheet is open: the sheet takes the new work area with its tab
// strip at the new bottom, the menu bar stays along the bottom, everything is painted again, and
// the Today screen behind follows the work area, to its full height once the sheet has closed.
TEST_F(Phone, TheSheetAndTheTodayScreenFollowATurnedScreen) {
  uint32_t pid = start_settings();
  using Rect = std::vector<int>;
  EXPECT_EQ(rect_of("TodayHost"), (Rect{0, 26, 240, 294})) << "the menu bar's room is taken off the work area";
  ASSERT_EQ(cectl({"display", "rotate", "90"}).status, 0);
  advance(0);
  EXPECT_EQ(rect_of("PropertySheet"), (Rect{0, 26, 320, 214}));
  EXPECT_EQ(rect_of("SoftKeyBar"), (Rect{0, 214, 320, 240}));
  Rect tabs = rect_of("SysTabControl32");
  ASSERT_EQ(tabs.size(), 4u);
  EXPECT_EQ(tabs[2], 320);
  EXPECT_EQ(tabs[3], 214);
  EXPECT_EQ(rect_of("TodayHost"), (Rect{0, 26, 320, 214}));

  Ran shot = cectl({"screenshot", folder_ + "/turned-sheet.png"});
  ASSERT_EQ(shot.status, 0) << shot.err;
  Png turned;
  ASSERT_TRUE(read_png(folder_ + "/turned-sheet.png", turned));
  ASSERT_EQ(turned.width, 320);
  ASSERT_EQ(turned.height, 240);
  size_t drawn = 0;  // the page's texts and battery bar, not a blank surface
  for (int y = 26; y < tabs[1]; ++y)
    for (int x = 0; x < 320; ++x) drawn += turned.at(x, y) != 0xFFFFFF;
  EXPECT_GT(drawn, 1500u);
  // The tab strip and the menu bar reach the right edge of the turned screen.
  EXPECT_NE(turned.at(310, (tabs[1] + tabs[3]) / 2), 0xFFFFFFu);
  EXPECT_NE(turned.at(310, 230), 0xFFFFFFu);

  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(pid));
  advance(0);
  EXPECT_EQ(rect_of("TodayHost"), (Rect{0, 26, 320, 240}));
}

TEST_F(Phone, ScreenCommandsRefuseWhatTheScreenCannotDo) {
  // The Today screen has no ok button; a screenshot needs a folder that is there.
  Ran ok = cectl({"ok"});
  EXPECT_EQ(ok.status, 1);
  EXPECT_NE(ok.err.find("no ok button"), std::string::npos) << ok.err;
  Ran shot = cectl({"screenshot", folder_ + "/missing/x.png"});
  EXPECT_EQ(shot.status, 1);
  EXPECT_NE(shot.err.find("missing/x.png"), std::string::npos) << shot.err;
}

// The hardware keys on the sheet: its Main page has only texts, so the arrows work the tab
// strip and switch the pages.
TEST_F(Phone, TheArrowKeysSwitchTheSheetsPages) {
  start_settings();
  auto selected = [&](const std::string& title) {
    std::string tree = cectl({"--json", "windows"}).out;
    size_t tab = tree.find("{\"text\":\"" + title + "\",\"rect\":[");
    return tab != std::string::npos &&
           tree.substr(tab, tree.find('}', tab) - tab).find("\"selected\":true") != std::string::npos;
  };
  ASSERT_TRUE(selected("Main"));
  ASSERT_EQ(cectl({"key", "right"}).status, 0);
  advance(0);
  EXPECT_TRUE(selected("Advanced")) << cectl({"--json", "windows"}).out;
  EXPECT_NE(cectl({"windows"}).out.find("current=1 "), std::string::npos) << "the sheet did not follow its strip";
  ASSERT_EQ(cectl({"key", "left"}).status, 0);
  advance(0);
  EXPECT_TRUE(selected("Main")) << cectl({"--json", "windows"}).out;
}

// Each control's state is a set of JSON fields of its window: the sheet's current page and its
// pages, the check boxes, the combo boxes and their open list, the progress bar, and which
// window is in front and has the focus.
TEST_F(Phone, TheWindowTreeCarriesEachControlsStateAsFields) {
  ASSERT_EQ(cectl({"reg", "set", "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Power\\Timeouts",
                   "BattSuspendTimeout", "dword:0"}).status, 0);
  ASSERT_EQ(cectl({"backpack", "attach", "--percent", "60"}).status, 0);
  start_settings();
  // The whole object of the first window whose JSON holds `anchor`.
  auto node = [&](const std::string& anchor) {
    std::string json = cectl({"--json", "windows"}).out;
    size_t at = json.find(anchor);
    if (at == std::string::npos) return std::string();
    size_t start = json.rfind("{\"pid\":", at), end = json.find(",{\"pid\":", at);
    return json.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  std::string sheet = node("\"class\":\"PropertySheet\"");
  EXPECT_NE(sheet.find("\"foreground\":true"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\"current_page\":\"Main\",\"pages\":[{\"title\":\"Main\",\"created\":true,\"failed\":false},"
                       "{\"title\":\"Advanced\",\"created\":false,\"failed\":false},{\"title\":\"Backpack\""),
            std::string::npos)
      << sheet;
  EXPECT_NE(node("\"class\":\"SysTabControl32\"").find("\"selection\":0,\"items\":[{\"text\":\"Main\",\"rect\":["), std::string::npos);

  ASSERT_EQ(cectl({"key", "right"}).status, 0);
  advance(0);
  EXPECT_NE(node("\"class\":\"PropertySheet\"").find("\"current_page\":\"Advanced\""), std::string::npos);
  auto [box_x, box_y] = middle_of("Turn off device if not used for");
  std::string box = node("\"text\":\"Turn off device if not used for\"");
  EXPECT_NE(box.find("\"kind\":\"check box\",\"checked\":false"), std::string::npos) << box;
  tap(box_x, box_y);
  box = node("\"text\":\"Turn off device if not used for\"");
  EXPECT_NE(box.find("\"checked\":true"), std::string::npos) << box;

  // Tapping the first combo box opens its list: the rows it shows carry their rectangles.
  std::vector<int> combo = rect_of("COMBOBOX");
  ASSERT_EQ(combo.size(), 4u);
  tap((combo[0] + combo[2]) / 2, (combo[1] + combo[3]) / 2);
  std::string open = node("\"class\":\"COMBOBOX\"");
  EXPECT_NE(open.find("\"focused\":true"), std::string::npos) << open;
  EXPECT_NE(open.find("\"dropped\":true,\"list\":{\"rect\":["), std::string::npos) << open;
  size_t row = open.find("\"items\":[{\"text\":\"");
  ASSERT_NE(row, std::string::npos) << open;
  EXPECT_NE(open.find("\"rect\":[", row), std::string::npos) << open;
  ASSERT_EQ(cectl({"key", "escape"}).status, 0);
  advance(0);
  EXPECT_NE(node("\"class\":\"COMBOBOX\"").find("\"dropped\":false"), std::string::npos);

  ASSERT_EQ(cectl({"send", hwnd_of("PropertySheet"), "PSM_SETCURSEL", "2"}).status, 0);
  advance(0);
  std::string bar = node("\"class\":\"msctls_progress32\"");
  EXPECT_NE(bar.find("\"range\":[0,100],\"position\":"), std::string::npos) << bar;
}


// The centres of the power settings' links, top first, as a person sees them: each link is
// underlined, a run of the link colour at least 12 pixels long on one row; the label stands
// just above it.
std::vector<std::pair<int, int>> link_centres(const Png& shot) {
  constexpr uint32_t kLinkColour = 0x0000FF;
  std::vector<std::pair<int, int>> out;
  for (int y = 26; y < shot.height; ++y) {
    for (int x = 0, run = 0; x <= shot.width; ++x) {
      if (x < shot.width && shot.at(x, y) == kLinkColour) {
        ++run;
        continue;
      }
      if (run >= 12) out.push_back({x - run / 2 - 1, y - 5});
      run = 0;
    }
  }
  return out;
}

constexpr char kControlPanel[] = "\\windows\\ctlpnl.exe";
constexpr char kBacklightKey[] = "HKEY_CURRENT_USER\\ControlPanel\\Backlight";

// The power settings' "backlight" link opens the Backlight settings; a second start brings them
// forward; a timeout and a brightness changed there reach the registry on "ok" (nothing else is
// written), then the event and the emulated backlight, which shows at that level, dims after the
// timeout on the virtual clock, darkening the screenshot, and comes back at a tap.
TEST_F(Phone, TheBacklightLinkOpensTheBacklightSettingsAndTheirChangesReachTheBacklight) {
  uint32_t settings = start_settings();
  ASSERT_EQ(cectl({"screenshot", folder_ + "/power.png"}).status, 0);
  Png power;
  ASSERT_TRUE(read_png(folder_ + "/power.png", power));
  std::vector<std::pair<int, int>> links = link_centres(power);
  ASSERT_EQ(links.size(), 2u) << "the backlight and the beam link";
  tap(links[0].first, links[0].second);
  EXPECT_NE(cectl({"launches"}).out.find("\\windows\\ctlpnl.exe \"vexa,0\": ok"), std::string::npos)
      << cectl({"launches"}).out;
  std::string sheet = hwnd_of("CPL_Backlight");
  ASSERT_FALSE(sheet.empty()) << cectl({"windows"}).out;
  std::string tree = cectl({"--json", "windows"}).out;
  EXPECT_NE(tree.find("\"text\":\"Backlight\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"pages\":[{\"title\":\"Battery Power\",\"created\":true,\"failed\":false},{\"title\":\"External "
                      "Power\",\"created\":false,\"failed\":false},{\"title\":\"Brightness\""),
            std::string::npos)
      << tree;
  EXPECT_NE(status().find("\"navbar_title\":\"Settings\""), std::string::npos) << status();
  std::string backlight_sheet = foreground_hwnd();
  auto [tab_x, tab_y] = middle_of("Brightness");
  ASSERT_GT(tab_y, 240) << "the tabs lie at the bottom";

  // The power settings brought forward again, then a second start of the applet: it ends at
  // once and the open one is in front.
  ASSERT_EQ(cectl({"run", kSettings}).status, 0);
  advance(0);
  ASSERT_TRUE(eventually([&] { return foreground_hwnd() != backlight_sheet; })) << status();
  Ran again = cectl({"run", kControlPanel, "cplmain,1"});
  ASSERT_EQ(again.status, 0) << again.err;
  advance(0);
  EXPECT_TRUE(ends(uint32_t(std::stoul(again.out))));
  EXPECT_NE(cectl({"wait", again.out.substr(0, again.out.find('\n'))}).out.find("exited 0"), std::string::npos);
  ASSERT_TRUE(eventually([&] { return foreground_hwnd() == backlight_sheet; })) << status();

  // Battery Power: the box checked (the list shows 30 seconds); Brightness: a tap left of the
  // battery slider's thumb pages it down from the brightest, 10, to 8.
  auto [box_x, box_y] = middle_of("Turn off backlight if device is not used for");
  ASSERT_GE(box_x, 0);
  tap(box_x, box_y);
  tap(tab_x, tab_y);
  std::vector<int> slider = rect_of("msctls_trackbar32");
  ASSERT_EQ(slider.size(), 4u);
  tap(slider[0] + 30, (slider[1] + slider[3]) / 2 - 4);
  EXPECT_NE(cectl({"--json", "windows"}).out.find("\"position\":8,\"range\":[0,10]"), std::string::npos)
      << cectl({"--json", "windows"}).out;
  uint32_t applet = uint32_t(number_after(status(), "{", "foreground_pid"));
  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(applet));
  std::string values = cectl({"reg", "get", kBacklightKey}).out;
  EXPECT_NE(values.find("BatteryTimeout  REG_DWORD  0x1e (30)"), std::string::npos) << values;
  EXPECT_NE(values.find("BatteryBrightness  REG_DWORD  0x8 (8)"), std::string::npos) << values;
  EXPECT_EQ(values.find("AC"), std::string::npos) << "unchanged values are not written: " << values;
  EXPECT_EQ(number_after(cectl({"--json", "events"}).out, "BackLightChangeEvent", "sets"), 1);
  EXPECT_EQ(log_lines("power manager: backlight battery=30/8 ac=0/10").size(), 1u);

  // On battery: level 8 (86 %) until 30 seconds pass without input, then the lowest (30 %).
  EXPECT_NE(status().find("\"backlight\":\"on\",\"backlight_level\":8"), std::string::npos) << status();
  ASSERT_EQ(cectl({"screenshot", folder_ + "/lit.png"}).status, 0);
  advance(29999);
  EXPECT_NE(status().find("\"backlight\":\"on\""), std::string::npos) << status();
  advance(1);
  EXPECT_NE(status().find("\"backlight\":\"dimmed\",\"backlight_level\":0"), std::string::npos) << status();
  EXPECT_EQ(log_lines("power manager: backlight dimmed").size(), 1u);
  ASSERT_EQ(cectl({"screenshot", folder_ + "/dim.png"}).status, 0);
  Png lit, dim;
  ASSERT_TRUE(read_png(folder_ + "/lit.png", lit));
  ASSERT_TRUE(read_png(folder_ + "/dim.png", dim));
  EXPECT_EQ(lit.at(2, 2), 0x081E5Bu);  // the bar's 0x0A246A at 86 %
  EXPECT_EQ(dim.at(2, 2), 0x030A1Fu);  // and at 30 %
  tap(120, 150);
  EXPECT_NE(status().find("\"backlight\":\"on\",\"backlight_level\":8"), std::string::npos) << status();
  EXPECT_EQ(log_lines("power manager: backlight on").size(), 1u);

  // Opened again, with an external-power timeout the list does not have (100 seconds): the page
  // shows the nearest entry, and "ok" without a change writes nothing and leaves the event unset.
  ASSERT_EQ(cectl({"reg", "set", kBacklightKey, "ACTimeout", "dword:100"}).status, 0);
  Ran third = cectl({"run", kControlPanel, "vexa,0"});
  ASSERT_EQ(third.status, 0) << third.err;
  advance(0);
  ASSERT_TRUE(eventually([&] { return !hwnd_of("CPL_Backlight").empty(); }));
  auto [external_x, external_y] = middle_of("External Power");
  tap(external_x, external_y);
  std::string pages = cectl({"--json", "windows"}).out;
  EXPECT_NE(pages.find("\"current_page\":\"External Power\""), std::string::npos) << pages;
  // Only a list can be at entry 3 (the tab strip has three tabs).
  EXPECT_NE(pages.find("\"selection\":3"), std::string::npos) << "2 minutes, the nearest: " << pages;
  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(uint32_t(std::stoul(third.out))));
  EXPECT_NE(cectl({"reg", "get", kBacklightKey, "ACTimeout"}).out.find("0x64 (100)"), std::string::npos);
  EXPECT_EQ(number_after(cectl({"--json", "events"}).out, "BackLightChangeEvent", "sets"), 1);
  EXPECT_FALSE(has_ended(settings));
}

// The "beam" link opens the Beam settings, whose box reaches the registry and `cectl status`;
// an applet the handset does not have is refused with a message box and a non-zero exit.
// Help in the power settings opens the help viewer on the shipped help file at the power
// topic, titled by the document; a link in it moves within the file; "ok" closes it. A help file
// that is not there is refused with a message.
TEST_F(Phone, HelpInThePowerSettingsOpensTheHelpViewerAtThePowerTopic) {
  start_settings();
  std::string sheet = hwnd_of("PropertySheet");
  ASSERT_FALSE(sheet.empty());
  // PSM_PRESSBUTTON (0x471) with PSBTN_HELP (6), as the shell's Help does.
  ASSERT_EQ(cectl({"post", sheet, "0x471", "6"}).status, 0);
  advance(0);
  ASSERT_TRUE(eventually([&] {
    advance(0);
    return !hwnd_of("DISPLAYCLASS").empty();
  })) << cectl({"windows"}).out;
  EXPECT_NE(cectl({"launches"}).out.find("\\windows\\peghelp.exe \"ctpnl.htm#power\": ok"), std::string::npos)
      << cectl({"launches"}).out;
  ASSERT_TRUE(eventually([&] { return status().find("\"navbar_title\":\"Settings Help\"") != std::string::npos; }))
      << status();
  auto scroll_top = [&] { return number_after(cectl({"--json", "windows"}).out, "\"DISPLAYCLASS\"", "scroll_top"); };
  const long long at_power = scroll_top();
  EXPECT_GT(at_power, 0) << "the power topic is below the list of topics";

  // At the top, the list of topics: Power, Backlight, Beam; Beam moves to the end of the file.
  std::string html = hwnd_of("DISPLAYCLASS");  // WM_KEYDOWN (0x100), VK_HOME (0x24)
  ASSERT_EQ(cectl({"post", html, "0x100", "0x24"}).status, 0);
  advance(0);
  EXPECT_EQ(scroll_top(), 0);
  ASSERT_EQ(cectl({"screenshot", folder_ + "/help.png"}).status, 0);
  Png help;
  ASSERT_TRUE(read_png(folder_ + "/help.png", help));
  std::vector<std::pair<int, int>> links = link_centres(help);
  ASSERT_EQ(links.size(), 3u) << "power, backlight, beam";
  tap(links[2].first, links[2].second);
  EXPECT_GT(scroll_top(), at_power);

  uint32_t viewer = uint32_t(number_after(status(), "{", "foreground_pid"));
  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(viewer));
  EXPECT_TRUE(hwnd_of("DISPLAYCLASS").empty());

  Ran missing = cectl({"run", "\\windows\\peghelp.exe", "nohelp.htm#power"});
  ASSERT_EQ(missing.status, 0) << missing.err;
  advance(0);
  ASSERT_TRUE(eventually([&] {
    advance(0);
    return cectl({"windows"}).out.find("\"The help file \\\\Windows\\\\nohelp.htm cannot be opened.\"") !=
           std::string::npos;
  })) << cectl({"windows"}).out;
  ASSERT_EQ(cectl({"key", "action"}).status, 0);
  advance(0);
  EXPECT_EQ(cectl({"wait", missing.out.substr(0, missing.out.find('\n')), "--timeout", "10"}).out.rfind("exited 1", 0), 0u);
}

// A link to another help file opens it in the same window, at its anchor, even with markup
// left open; Backspace goes back; a link to a file that is not there is refused with a message
// and the file shown stays.
TEST_F(Phone, HelpLinksBetweenFilesAndBack) {
  auto push = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder_ + "/" + name) << text;
    ASSERT_EQ(cectl({"files", "push", folder_ + "/" + name, "\\Windows\\"}).status, 0);
  };
  push("first.htm", "<title>First</title><p><a href='second.htm#two'>to the second</a></p>"
                    "<p><a href='gone.htm'>to a missing one</a></p>");
  push("second.htm", "<title>Second</title><p><b>left open <table><tr><td>cell"
                     "<div style='height:600px'></div><a name='two'>Two</a><div style='height:300px'></div>");
  auto navbar = [&](const std::string& title) {
    return eventually([&] {
      advance(0);
      return status().find("\"navbar_title\":\"" + title + "\"") != std::string::npos;
    });
  };
  auto scroll_top = [&] { return number_after(cectl({"--json", "windows"}).out, "\"DISPLAYCLASS\"", "scroll_top"); };
  Ran viewer = cectl({"run", "\\windows\\peghelp.exe", "first.htm"});
  ASSERT_EQ(viewer.status, 0) << viewer.err;
  ASSERT_TRUE(navbar("First")) << status();
  ASSERT_EQ(cectl({"screenshot", folder_ + "/first.png"}).status, 0);
  Png first;
  ASSERT_TRUE(read_png(folder_ + "/first.png", first));
  std::vector<std::pair<int, int>> links = link_centres(first);
  ASSERT_EQ(links.size(), 2u);

  tap(links[0].first, links[0].second);
  ASSERT_TRUE(navbar("Second")) << status();
  EXPECT_GT(scroll_top(), 500) << "at the anchor";
  ASSERT_EQ(cectl({"type", "\\b"}).status, 0);
  ASSERT_TRUE(navbar("First")) << status();
  EXPECT_EQ(scroll_top(), 0);

  tap(links[1].first, links[1].second);
  ASSERT_TRUE(eventually([&] {
    advance(0);
    return cectl({"windows"}).out.find("\"The help file \\\\Windows\\\\gone.htm cannot be opened.\"") !=
           std::string::npos;
  })) << cectl({"windows"}).out;
  ASSERT_EQ(cectl({"key", "action"}).status, 0);
  ASSERT_TRUE(navbar("First")) << status();
  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(uint32_t(std::stoul(viewer.out))));
}

TEST_F(Phone, TheBeamLinkOpensTheBeamSettingsAndOtherAppletsAreRefused) {
  start_settings();
  ASSERT_EQ(cectl({"screenshot", folder_ + "/power.png"}).status, 0);
  Png power;
  ASSERT_TRUE(read_png(folder_ + "/power.png", power));
  std::vector<std::pair<int, int>> links = link_centres(power);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_NE(status().find("\"receive_beams\":true"), std::string::npos) << status();
  tap(links[1].first, links[1].second);
  EXPECT_NE(cectl({"launches"}).out.find("\\windows\\ctlpnl.exe \"cplmain,15\": ok"), std::string::npos);
  ASSERT_FALSE(hwnd_of("CPL_Beam").empty()) << cectl({"windows"}).out;
  EXPECT_NE(cectl({"windows"}).out.find("\"Receive all incoming beams\" style=0x50010003 visible enabled rect="),
            std::string::npos);
  auto [box_x, box_y] = middle_of("Receive all incoming beams");
  tap(box_x, box_y);
  uint32_t applet = uint32_t(number_after(status(), "{", "foreground_pid"));
  ASSERT_EQ(cectl({"ok"}).status, 0);
  advance(0);
  EXPECT_TRUE(ends(applet));
  EXPECT_NE(cectl({"reg", "get", "HKEY_CURRENT_USER\\ControlPanel\\Beam", "ReceiveAll"}).out.find("0x0 (0)"),
            std::string::npos);
  EXPECT_NE(status().find("\"receive_beams\":false"), std::string::npos) << status();
  EXPECT_NE(cectl({"status"}).out.find("beams refused"), std::string::npos);

  for (const char* line : {"cplmain,7", "vexa,1", "cplmain", "cplmain,1x", ""}) {
    SCOPED_TRACE(std::string("ctlpnl \"") + line + "\"");
    Ran r = cectl({"run", kControlPanel, line});
    ASSERT_EQ(r.status, 0) << r.err;
    advance(0);
    ASSERT_TRUE(eventually([&] {
      return cectl({"windows"}).out.find("\"This setting is not available on this handset.\"") != std::string::npos;
    })) << cectl({"windows"}).out;
    ASSERT_EQ(cectl({"key", "action"}).status, 0);
    advance(0);
    std::string pid = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(cectl({"wait", pid, "--timeout", "10"}).out.rfind("exited 2", 0), 0u);
  }
  EXPECT_EQ(cectl({"reg", "get", kBacklightKey}).status, 1) << "a refused applet writes nothing";
}
}  // namespace
}  // namespace e2e
