// A headless handset on a virtual clock, driven through cectl, with small handset programs in
// separate processes: the device's pieces are shared between them.
#include <signal.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>

#include "device/transport/socket.h"
#include "harness.h"

namespace e2e {
namespace {

// Fixture for tests that need a running handset. Each test gets its own start with default
// arguments, and a test that checks what outlives a run calls quit() and then start() again on the
// same device. The helpers read state through cectl, or through the log that the probe programs
// write to.
class Handset : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start();
  }
  // The result is returned instead of asserted, so a test can check it or ignore it. Tests use
  // advance(0) as a settling step: the virtual time stays put, but programs just started or sent a
  // message get to run until they wait again.
  Ran advance(int ms) { return cectl({"time", "advance", std::to_string(ms)}); }
  // Counts the lines logged since the start, so the number grows over a test and is not the ticks
  // of the last advance alone.
  size_t ticks(const std::string& cls) { return log_lines(cls + " tick").size(); }
  // Finds the event by its name in the JSON list and reads the count that follows it. Callers
  // waiting for a waiter to vanish compare with <= 0, so they do not depend on the event still
  // being listed.
  long long waiters(const std::string& event) {
    return number_after(cectl({"--json", "events"}).out, "\"name\":\"" + event + "\"", "waiters");
  }
  // The search is made by a probe_tool process of its own, so a hit also shows that the window is
  // visible outside the process that owns it. With --wait, the tool's exit code becomes cectl's
  // status, and 0 means found.
  bool window_exists(const std::string& cls) { return cectl({"run", bin("probe_tool"), "find", cls, "--wait"}).status == 0; }
};

TEST_F(Handset, RegistryIsSharedBetweenProcessesAndKeptAcrossRuns) {
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "regset", "Software\\E2E", "Level", "42", "--wait"}).status, 0);
  // The value read comes back as the exit code, so the number used here has to fit in the eight
  // bits of a process's exit status.
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "regget", "Software\\E2E", "Level", "--wait"}).status, 42);
  Ran got = cectl({"--json", "reg", "get", "HKLM\\Software\\E2E", "Level"});
  // JSON doubles each backslash of the key and the C++ literal doubles it again, hence four in the
  // source for one in the path.
  EXPECT_EQ(got.out, "{\"key\":\"HKLM\\\\Software\\\\E2E\",\"values\":[{\"name\":\"Level\",\"type\":\"REG_DWORD\",\"data\":42}]}\n");

  // The emulator has to end before the value is read again; otherwise the answer could come from
  // its memory and would prove nothing about what was kept.
  ASSERT_TRUE(quit());
  start();
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "regget", "Software\\E2E", "Level", "--wait"}).status, 42);
}

TEST_F(Handset, TheClockSettingAndTimeZoneFollowTheVirtualClockAndAreKeptAcrossRuns) {
  // One second before the change: M3.5.0/2 means the last Sunday of March at 02:00 local standard
  // time. That is 2026-03-29, and with an offset of +01:00 the change falls at 01:00:00 UTC.
  ASSERT_EQ(cectl({"time", "set", "2026-03-29", "00:59:59"}).status, 0);
  ASSERT_EQ(cectl({"time", "zone", "+01:00", "CET", "--daylight", "CEST", "M3.5.0/2", "M10.5.0/3"}).status, 0);
  EXPECT_EQ(cectl({"time", "date"}).out, "2026-03-29 00:59:59 UTC, 2026-03-29 01:59:59 local\n");
  advance(1000);  // daylight time begins
  // UTC moves by one second while local time jumps from 01:59:59 to 03:00:00, as the offset grows
  // from one hour to two.
  EXPECT_EQ(cectl({"time", "date"}).out, "2026-03-29 01:00:00 UTC, 2026-03-29 03:00:00 local\n");
  // The biases are minutes added to local time to get UTC, so their sign is opposite to the
  // offset's: +01:00 is -60, and daylight time adds another -60.
  EXPECT_EQ(cectl({"--json", "time", "zone"}).out,
            "{\"bias\":-60,\"offset\":\"+01:00\",\"name\":\"CET\",\"daylight_name\":\"CEST\",\"daylight_bias\":-60,"
            "\"daylight_start\":\"M3.5.0/2\",\"daylight_end\":\"M10.5.0/3\"}\n");
  // One fault per row: a day February lacks, a word in place of a date, an offset of a full day, a
  // month 13 and a name of 40 characters. The zone read after the restart below also shows that
  // the refused zones did not replace CET.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"time", "set", "2026-02-30", "10:00"},
           {"time", "set", "today", "10:00"},
           {"time", "zone", "+24:00"},
           {"time", "zone", "+01:00", "X", "--daylight", "Y", "M13.1.0/2", "M10.5.0/3"},
           {"time", "zone", "+01:00", std::string(40, 'n')}}) {
    Ran r = cectl(bad);
    EXPECT_EQ(r.status, 2) << bad[2];
    EXPECT_NE(r.err.find("time "), std::string::npos) << r.err;
  }
  // A date inside daylight time, so that local time after the restart must be two hours ahead:
  // 12:00 UTC reads as 14:00.
  ASSERT_EQ(cectl({"time", "set", "2026-06-01", "12:00"}).status, 0);
  ASSERT_TRUE(quit());
  start();
  EXPECT_EQ(cectl({"time", "zone"}).out, "UTC+01:00 \"CET\", daylight \"CEST\" from M3.5.0/2 to M10.5.0/3\n");
  // Only the text up to the tens digit of the minutes is compared, which leaves room for the
  // restart to take some minutes of host time.
  std::string date = cectl({"time", "date"}).out;
  // The time set, moved on by the host's clock since (what the virtual clock was advanced by is
  // not carried over).
  EXPECT_EQ(date.substr(0, 15), "2026-06-01 12:0") << date;
  EXPECT_NE(date.find("2026-06-01 14:0"), std::string::npos) << date;  // local: daylight time
}

TEST_F(Handset, APulseInOneProcessReleasesAWaiterInAnother) {
  uint32_t waiter = run("probe_tool", {"wait", "E2E/Go", "600000"});
  // A pulse releases only those waiting at that moment and leaves the event unset. Sent before the
  // waiter is registered, it would be lost and the wait below would time out.
  ASSERT_TRUE(eventually([&] { return waiters("E2E/Go") == 1; }));
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "pulse", "E2E/Go", "--wait"}).status, 0);
  Ran w = cectl({"wait", std::to_string(waiter), "--timeout", "10"});
  EXPECT_EQ(w.out, "exited 0\n") << w.err;
}

TEST_F(Handset, FindWindowAndTheForegroundReachAcrossProcesses) {
  uint32_t owner = run("probe_window", {"ProbeA", "Alpha"});
  advance(0);
  EXPECT_TRUE(window_exists("ProbeA"));
  EXPECT_FALSE(window_exists("NoSuchClass"));
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "foreground", "ProbeA", "--wait"}).status, 0);
  advance(0);
  // Searching from the first brace reads the field of the outermost object; the pid must be the
  // one run() returned for the window's owner, not that of the tool that asked for the change.
  EXPECT_EQ(number_after(cectl({"--json", "status"}).out, "{", "foreground_pid"), owner);
  Ran windows = cectl({"--json", "windows"});
  EXPECT_NE(windows.out.find("\"pid\":" + std::to_string(owner)), std::string::npos) << windows.out;
  EXPECT_NE(windows.out.find("\"class\":\"ProbeA\",\"id\":0,\"text\":\"Alpha\""), std::string::npos) << windows.out;
}

TEST_F(Handset, RunWaitPsAndExitCodes) {
  // The two ways to get an exit code: --wait passes it on as cectl's own status, while a separate
  // wait command prints it as text.
  EXPECT_EQ(cectl({"run", bin("probe_tool"), "exit", "7", "--wait"}).status, 7);
  uint32_t pid = run("probe_tool", {"exit", "9"});
  EXPECT_EQ(cectl({"wait", std::to_string(pid)}).out, "exited 9\n");
  Ran ps = cectl({"--json", "ps"});
  // A program started from a path on the host is listed under \\host\, and its entry stays with
  // state and exit code after it has ended.
  EXPECT_NE(ps.out.find("{\"pid\":" + std::to_string(pid) + ",\"path\":\"\\\\host\\\\probe_tool.exe\",\"state\":\"exited\",\"exit_code\":9}"),
            std::string::npos)
      << ps.out;

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 1 is for a well-formed command that the device turns down, 2 for a command line that
  // cectl cannot make sense of. The kill row depends on the process above having ended.
  const std::vector<Case> refusals = {
      {{"run", "\\windows\\nothing.exe"}, 1, "no program is mapped at this path"},
      {{"run", "..\\..\\etc\\passwd"}, 1, "leaves the device's root"},
      {{"wait", "999999"}, 1, "no process 999999"},
      {{"kill", std::to_string(pid)}, 1, "has ended already"},
      {{"run"}, 2, "usage"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"key", "home"}, 2, "left, right, up, down, action, escape, tab, soft-left (softkey1) or soft-right (softkey2)"},
      {{"tap", "1"}, 2, "tap X Y"},
  };
  for (const Case& c : refusals) {
    Ran r = cectl(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // A launch that fails is recorded too, with the error in place of a successful result.
  Ran launches = cectl({"--json", "launches"});
  EXPECT_NE(launches.out.find("{\"path\":\"\\\\windows\\\\nothing.exe\",\"params\":\"\",\"result\":\"error 2: no program is mapped at this path\""),
            std::string::npos)
      << launches.out;
}

// reg set takes bytes as a .reg file writes them, and refuses what is not a list of bytes.
TEST_F(Handset, RegSetReadsHexBytesAsARegFileDoes) {
  // Commas separate bytes of one or two digits, and a lone digit gains a leading zero. A run
  // without commas is split into pairs, so 0102 gives two bytes while 123 is refused. Nothing
  // after the colon is a valid value of no bytes, but an empty place between commas is not.
  struct Case {
    const char* given;
    const char* stored;  // the hex text reg get shows; null: refused as bad usage
  } cases[] = {
      {"hex:1,2", "01,02"}, {"hex:01,ff,2", "01,ff,02"}, {"hex:01, 02", "01,02"}, {"hex:0102", "01,02"},
      {"hex:1", "01"},      {"hex:", ""},                 {"hex:123", nullptr},  {"hex:1,,2", nullptr},
      {"hex:1,234", nullptr}, {"hex:zz", nullptr},
  };
  for (const Case& c : cases) {
    Ran set = cectl({"reg", "set", "HKCU\\E2E", "Bytes", c.given});
    if (!c.stored) {
      EXPECT_EQ(set.status, 2) << c.given;
      EXPECT_NE(set.err.find("is not a list of bytes"), std::string::npos) << set.err;
      continue;
    }
    ASSERT_EQ(set.status, 0) << c.given << ": " << set.err;
    // Every accepted row overwrites the same value, so the exact comparison also shows that no
    // bytes of a longer earlier row remain.
    EXPECT_EQ(cectl({"--json", "reg", "get", "HKCU\\E2E", "Bytes"}).out,
              std::string("{\"key\":\"HKCU\\\\E2E\",\"values\":[{\"name\":\"Bytes\",\"type\":\"REG_BINARY\",\"data\":\"") +
                  c.stored + "\"}]}\n")
        << c.given;
  }
}

// Bad input is refused before anything happens, with the exit code of its kind and a message
// that names what was wrong once.
TEST_F(Handset, BadInputIsRefusedWithItsExitCodeAndAMessageNamingItOnce) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
    std::string named_once;  // a text the message holds exactly once (none when empty)
  };
  // This folder is never created. Its path serves as a bad target in the rows below, and the check
  // after the loop makes sure that no refused command created it.
  const std::string missing = folder_ + "/missing";
  // A coordinate that is a number but lies off the screen gives 1; text that is no number, or has
  // too many digits for a 64-bit integer, gives 2. Bounds are exclusive at the far edge: 239 is
  // the last X of 240, so 240 is refused.
  const std::vector<Case> cases = {
      {{"tap", "1000", "1000"}, 1, "X 1000 is out of range: the screen is 240x320 (X from 0 to 239)", ""},
      {{"tap", "-5", "10"}, 1, "X -5 is out of range: the screen is 240x320", ""},
      {{"down", "240", "0"}, 1, "X 240 is out of range", ""},
      {{"move", "0", "-1"}, 1, "Y -1 is out of range: the screen is 240x320 (Y from 0 to 319)", ""},
      {{"up", "10", "320"}, 1, "Y 320 is out of range", ""},
      {{"tap", "99999999999999999999", "1"}, 2, "X 99999999999999999999 is out of range", ""},
      {{"tap", "1x", "1"}, 2, "X \"1x\" is not a number", ""},
      {{"tap", "-", "1"}, 2, "X \"-\" is not a number", ""},
      {{"wait", "-3"}, 2, "PID -3 is out of range: it cannot be negative", ""},
      {{"time", "advance", "-1"}, 2, "MS -1 is out of range: it cannot be negative", ""},
      {{"power", "set", "--percent", "-1"}, 2, "--percent -1 is out of range: it cannot be negative", ""},
      {{"power", "set", "--percent", "256"}, 2, "--percent 256 is out of range: it is above 255", ""},
      {{"screenshot", missing + "/x.png"}, 1, "No such file or directory", missing + "/x.png"},
      {{"run", missing + "/prog"}, 1, "No such file or directory (error 2)", missing + "/prog"},
      {{"run", "\\windows\\nothing.exe"}, 1, "cannot start \\windows\\nothing.exe: no program is mapped at this path (error 2)",
       "nothing.exe"},
  };
  for (const Case& c : cases) {
    Ran r = cectl(c.args);
    std::string command = c.args[0] + " " + c.args[1];
    EXPECT_EQ(r.status, c.status) << command << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << command << ": " << r.err;
    if (!c.named_once.empty()) {
      size_t first = r.err.find(c.named_once);
      EXPECT_NE(first, std::string::npos) << r.err;
      // The second search starts one past the first hit, so it finds a repetition. If the first
      // search found nothing, first + 1 wraps to 0 and this check passes, leaving the one above to
      // report the failure.
      EXPECT_EQ(r.err.find(c.named_once, first + 1), std::string::npos) << "named twice: " << r.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(missing));

  // The screen's bounds turn with it.
  ASSERT_EQ(cectl({"display", "rotate", "90"}).status, 0);
  // The far corner of the turned screen; X 319 would have been off the 240 wide screen before. The
  // next tap is the reverse, as Y 300 fitted only while the height was 320.
  EXPECT_EQ(cectl({"tap", "319", "239"}).status, 0);
  Ran turned = cectl({"tap", "10", "300"});
  EXPECT_EQ(turned.status, 1);
  EXPECT_NE(turned.err.find("Y 300 is out of range: the screen is 320x240 (Y from 0 to 239)"), std::string::npos) << turned.err;
}

// Fields not given take the pack the desktop panel attaches (70 %, valid, lithium-ion), whatever
// was attached before; a field given, zero included, is kept as given.
TEST_F(Handset, BackpackAttachFillsTheFieldsNotGivenWithAValidPack) {
  struct Case {
    std::vector<std::string> options;
    long long percent, flags, type;
  };
  // The order matters. The last row gives no options right after a row that attached 0xFFFF and
  // 0x80, so values left from the earlier pack would show. The second row gives zeros, which must
  // not be taken for fields left out.
  const std::vector<Case> cases = {
      {{"--percent", "40"}, 40, 0x20, 0x40},
      {{"--flags", "0", "--type", "0"}, 70, 0, 0},
      {{"--type", "0x80", "--percent", "0xFFFF"}, 0xFFFF, 0x20, 0x80},
      {{}, 70, 0x20, 0x40},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"backpack", "attach"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Ran attached = cectl(args);
    ASSERT_EQ(attached.status, 0) << attached.err;
    std::string got = cectl({"--json", "backpack", "get"}).out;
    EXPECT_NE(got.find("{\"attached\":true,"), std::string::npos) << got;
    EXPECT_EQ(number_after(got, "{", "percent"), c.percent) << got;
    EXPECT_EQ(number_after(got, "{", "flags"), c.flags) << got;
    EXPECT_EQ(number_after(got, "{", "type"), c.type) << got;
  }
}

// Plain output quotes texts with their quotes and backslashes escaped, so that a title holding
// a quote still reads as one text.
TEST_F(Handset, PlainStatusEscapesTheNavigationBarTitle) {
  run("probe_window", {"ProbeQ", "Say\"hi"});  // the command line quotes it: "Say\"hi"
  advance(0);
  ASSERT_EQ(cectl({"run", bin("probe_tool"), "foreground", "ProbeQ", "--wait"}).status, 0);
  advance(0);
  Ran plain = cectl({"status"});
  // The title itself is "Say\"hi" with its outer quotes. Plain output puts a backslash before each
  // quote and each backslash, then wraps the whole in quotes; the literal here escapes all that
  // once more for C++.
  EXPECT_NE(plain.out.find("navigation bar \"\\\"Say\\\\\\\"hi\\\"\"\n"), std::string::npos) << plain.out;
  EXPECT_NE(cectl({"--json", "status"}).out.find("\"navbar_title\":\"\\\"Say\\\\\\\"hi\\\"\""), std::string::npos);
}

TEST_F(Handset, TimeAdvanceFiresAOneSecondTimerOncePerSecondAdvanced) {
  run("probe_window", {"ProbeT", "Timer"});
  // Lets the window come up and set its timer while the clock is still at 0, so that the ticks
  // fall on whole seconds.
  EXPECT_EQ(advance(0).status, 0);
  EXPECT_EQ(ticks("ProbeT"), 0u);
  advance(1000);
  EXPECT_EQ(ticks("ProbeT"), 1u);
  // From 1000 to 3500 ms the clock passes 2000 and 3000. Both ticks must arrive, not one for the
  // whole jump.
  advance(2500);
  EXPECT_EQ(ticks("ProbeT"), 3u);
  // Stops at 3999 ms, one short of the fourth tick; the next advance of 1 ms reaches it.
  advance(499);
  EXPECT_EQ(ticks("ProbeT"), 3u);
  advance(1);
  EXPECT_EQ(ticks("ProbeT"), 4u);
  // The sum of the advances, 1000 + 2500 + 499 + 1: host time spent between the commands adds
  // nothing.
  EXPECT_EQ(cectl({"time"}).out, "4000 ms (virtual clock)\n");
}

TEST_F(Handset, AMessageBoxIsListedWithItsButtonsAndAnswersWhatAScriptPresses) {
  // The window tree names each button; a script clicks one by its handle, or uses the keys.
  auto button = [&](const std::string& text) {
    std::string tree = cectl({"windows"}).out;
    size_t at = tree.find("BUTTON id=");
    for (; at != std::string::npos; at = tree.find("BUTTON id=", at + 1)) {
      // Cuts out the whole row around the match. If the row is the first of the tree, rfind gives
      // npos and adding 1 wraps it to 0, the start of the text.
      size_t line = tree.rfind('\n', at) + 1;
      std::string row = tree.substr(line, tree.find('\n', at) - line);
      size_t hwnd = row.find("0x");
      // The text is compared with its quotes, so a label that merely contains the wanted one does
      // not match. The handle runs from 0x to the next space; when no row matches, the caller gets
      // an empty string.
      if (row.find("\"" + text + "\"") != std::string::npos) return row.substr(hwnd, row.find(' ', hwnd) - hwnd);
    }
    return std::string();
  };
  uint32_t pid = run("probe_tool", {"box", "35"});  // MB_YESNOCANCEL | MB_ICONQUESTION
  advance(0);  // the program runs until its box waits for input
  ASSERT_FALSE(button("Cancel").empty());
  std::string tree = cectl({"windows"}).out;
  EXPECT_NE(tree.find("\"Backpack\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"The backpack battery is low. Charge it now?\""), std::string::npos) << tree;
  EXPECT_EQ(cectl({"post", button("No"), "BM_CLICK"}).status, 0);
  // The program ends with the box's answer as its exit code; 7 is IDNO.
  EXPECT_EQ(cectl({"wait", std::to_string(pid), "--timeout", "10"}).out, "exited 7\n");

  pid = run("probe_tool", {"box", "257"});  // MB_OKCANCEL | MB_DEFBUTTON2
  advance(0);
  ASSERT_FALSE(button("OK").empty());
  cectl({"key", "left"});  // from the default (cancel) to OK
  cectl({"key", "action"});
  // 1 is IDOK. Without the move to the left, the action key would have pressed the default button,
  // Cancel, and given 2.
  EXPECT_EQ(cectl({"wait", std::to_string(pid), "--timeout", "10"}).out, "exited 1\n");

  pid = run("probe_tool", {"box", "5"});  // MB_RETRYCANCEL
  advance(0);
  ASSERT_FALSE(button("Retry").empty());
  cectl({"key", "escape"});
  // Escape counts as Cancel, so the box answers IDCANCEL, which is 2.
  EXPECT_EQ(cectl({"wait", std::to_string(pid), "--timeout", "10"}).out, "exited 2\n");
}

TEST_F(Handset, SendAndPostReachAWindowOfAnotherProcess) {
  uint32_t pid = run("probe_window", {"ProbeS", "Sender"});
  advance(0);
  auto lines = log_lines("ProbeS hwnd ");
  // Must hold before lines[0] is read, and rules out a second window whose handle could be taken
  // by mistake.
  ASSERT_EQ(lines.size(), 1u);
  std::string hwnd = lines[0].substr(lines[0].find("0x"));
  // The reply travels back from the window in the other process: 42 for the parameters 6 and 7,
  // printed as a decimal number.
  Ran sent = cectl({"send", hwnd, "WM_APP+1", "6", "7"});
  EXPECT_EQ(sent.out, "42\n") << sent.err;
  // WM_SETTEXT carries a pointer to text, which two bare numbers cannot supply, so the command has
  // to fail. The next line does the same for a handle that belongs to no window.
  EXPECT_EQ(cectl({"send", hwnd, "WM_SETTEXT", "0", "0"}).status, 1);
  EXPECT_EQ(cectl({"send", "0x7f000004", "0x10"}).status, 1);
  EXPECT_EQ(cectl({"post", hwnd, "WM_CLOSE"}).status, 0);
  EXPECT_EQ(cectl({"wait", std::to_string(pid), "--timeout", "10"}).out, "exited 5\n");
}

TEST_F(Handset, TurningTheDisplayTellsTheWindowsOfEveryProcess) {
  run("probe_window", {"ProbeR1", "One"});
  run("probe_window", {"ProbeR2", "Two"});
  // Both windows must exist before the display turns, or they would miss the message. The advance
  // after the turn lets them handle it before the log is read.
  advance(0);
  ASSERT_EQ(cectl({"display", "rotate", "90"}).status, 0);
  advance(0);
  // Exactly one line per window: a message sent twice would fail here as much as one that never
  // came.
  EXPECT_EQ(log_lines("ProbeR1 setting change 0x3002").size(), 1u);
  EXPECT_EQ(log_lines("ProbeR2 setting change 0x3002").size(), 1u);
  EXPECT_EQ(cectl({"--json", "display", "get"}).out, "{\"orientation\":90,\"width\":320,\"height\":240,\"dpi\":96,\"refusing\":false}\n");
  ASSERT_EQ(cectl({"display", "refuse", "on"}).status, 0);
  Ran refused = cectl({"display", "rotate", "0"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("refused"), std::string::npos);
}

TEST_F(Handset, AProcessKilledWhileHoldingWindowsAndAWaitLeavesNothingBehind) {
  uint32_t pid = run("probe_window", {"ProbeK", "Killed", "wait", "E2E/Hold"});
  advance(0);
  // These two checks make sure that the window and the wait existed before the kill; without them,
  // their absence afterwards would prove nothing.
  ASSERT_TRUE(window_exists("ProbeK"));
  ASSERT_EQ(waiters("E2E/Hold"), 1);
  ::kill(pid_t(pid), SIGKILL);
  // The death is noticed some time after the signal, so the count is polled. The window is looked
  // for only once the wait has gone.
  EXPECT_TRUE(eventually([&] { return waiters("E2E/Hold") <= 0; }));
  EXPECT_FALSE(window_exists("ProbeK"));
  // A process ended by a signal is reported as 128 plus the signal's number: 128 + 9 for SIGKILL.
  EXPECT_EQ(cectl({"wait", std::to_string(pid), "--timeout", "10"}).out, "exited 137\n");
  EXPECT_EQ(cectl({"status"}).status, 0);
  // The clock is not held up by what is left of it.
  EXPECT_EQ(advance(1000).status, 0);
}

TEST_F(Handset, AClientSendingGarbageIsClosedAndTheDeviceGoesOn) {
  std::string error;
  // Connects to the device's socket directly, since cectl would send only well-formed requests.
  ce::device::transport::Fd fd = ce::device::transport::connect_to(socket_, error);
  ASSERT_TRUE(fd) << error;
  std::string garbage = "GET / HTTP/1.1\r\nHost: handset\r\n\r\n";
  ce::device::transport::write_all(fd.get(), {reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size()});
  char buf[256];
  ssize_t n;
  // Discards anything the device answers and stops at 0, an orderly close, or at -1, an error. The
  // check below accepts only the close.
  while ((n = ::recv(fd.get(), buf, sizeof buf, 0)) > 0) {
  }
  EXPECT_EQ(n, 0);  // closed by the device
  EXPECT_EQ(cectl({"status"}).status, 0);
  EXPECT_EQ(log_lines("socket: refused a connection").size(), 1u);
}

TEST_F(Handset, AMalformedImportIsRefusedWithItsLineAndChangesNothing) {
  ASSERT_EQ(cectl({"reg", "set", "HKLM\\Software\\E2E", "Kept", "dword:1"}).status, 0);
  std::string before = cectl({"reg", "export"}).out;
  std::string bad = folder_ + "/bad.reg";
  std::ofstream(bad) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\E2E]\n\"Kept\"=dword:00000002\n\"Broken\"=dword:zz\n";
  Ran r = cectl({"reg", "import", bad});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
  // The whole export is compared, not just Kept, so a stray change elsewhere in the registry fails
  // as well.
  EXPECT_EQ(cectl({"reg", "export"}).out, before);

  // ceemu refuses to start with it, naming the line, even after a good file: nothing of either
  // is kept, and no device folder is made.
  std::string good = folder_ + "/good.reg";
  std::ofstream(good) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\E2E]\n\"Good\"=dword:00000001\n";
  Ran refused = run_program(bin("ceemu"), {"--device", folder_ + "/other", "--import", good, "--import", bad});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("line 5"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/other"));
}

// One ceemu serves a device: a second one on its folder, or on its socket, is refused and the
// first goes on serving.
TEST_F(Handset, ASecondEmulatorOnTheSameDeviceIsRefused) {
  // Each row shares one thing with the running emulator and leaves out the other: first its device
  // folder, then its socket. This way each conflict is detected on its own.
  struct Second {
    std::vector<std::string> args;
    const char* says;
  } seconds[] = {
      {{"--device", device_dir_, "--headless"}, "is served by another ceemu already"},
      {{"--socket", socket_, "--headless"}, "another device is served at"},
  };
  for (const Second& s : seconds) {
    Ran r = run_program(bin("ceemu"), s.args);
    EXPECT_EQ(r.status, 1) << s.args[0];
    EXPECT_NE(r.err.find(s.says), std::string::npos) << r.err;
    // Asked after every attempt, as a refused emulator must not take away the first one's socket
    // on its way out.
    EXPECT_EQ(cectl({"status"}).status, 0) << "the first device is no longer served after " << s.args[0];
  }
}

}  // namespace
}  // namespace e2e
