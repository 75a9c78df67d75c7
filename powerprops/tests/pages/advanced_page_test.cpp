// The Advanced page made from template 514: how stored timeouts are shown, what closing writes
// (only what differs), the check boxes, a missing key, and the pulse of the power manager's event.
#include <gtest/gtest.h>

#include <thread>

#include "coredll/internal/window_manager.h"
#include "coredll/gwes/input.h"
#include "base/utf.h"
#include "device/processes/launcher.h"
#include "device/kernel/objects.h"
#include "device/power/power_manager.h"
#include "device/registry/registry.h"
#include "page_host.h"
#include "powerprops.h"

using namespace pages_test;

namespace {

constexpr char kTimeoutsKey[] = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
constexpr char16_t kReloadEvent[] = u"PowerManager/ReloadActivityTimeouts";

// A missing value leaves out its line, so with both missing the key is still made but holds
// nothing. A value of 60 becomes dword:0000003c.
std::string timeouts_reg(std::optional<uint32_t> batt, std::optional<uint32_t> ac) {
  std::string text = "[HKEY_LOCAL_MACHINE\\" + std::string(kTimeoutsKey) + "]\n";
  char line[64];
  if (batt) {
    std::snprintf(line, sizeof line, "\"BattSuspendTimeout\"=dword:%08x\n", *batt);
    text += line;
  }
  if (ac) {
    std::snprintf(line, sizeof line, "\"ACSuspendTimeout\"=dword:%08x\n", *ac);
    text += line;
  }
  return text;
}

// How one power source shows: the box, the list's selection and whether the list is enabled.
struct Shown {
  bool checked;
  // Index from zero, or -1 when nothing is selected; it is read even while the list is disabled.
  int selection;
  bool enabled;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << (s.checked ? "checked" : "unchecked") << ", entry " << s.selection << ", "
            << (s.enabled ? "enabled" : "disabled");
}

// Tests start the device with chosen registry values, work the controls through window messages,
// call ApplyAdvancedPage as closing would, then read the registry and the event's pulse count
// directly from the device rather than from the page.
class AdvancedPage : public ::testing::Test {
 protected:
  // Boots with the key (when `key` is set) and the given values, and holds the power manager's
  // event open as the power manager would, so that its pulses can be counted.
  void start(bool key, std::optional<uint32_t> batt, std::optional<uint32_t> ac, bool create_page = true,
             bool power_manager = false) {
    HostSetup setup;
    setup.power_manager = power_manager;
    if (key) setup.registry = timeouts_reg(batt, ac);
    host.emplace(setup);
    // Auto-reset and not signalled. If an event of this name exists already, CreateEventW returns
    // a handle to that one, so this also works with the device's own power manager running.
    event = CreateEventW(nullptr, FALSE, FALSE, reinterpret_cast<LPCWSTR>(kReloadEvent));
    if (create_page) page = host->create(IDD_ADVANCED_PAGE, AdvancedDlgProc);
  }
  void TearDown() override {
    // The handle is null when a test has closed it itself. This runs before the members are
    // destroyed, so the device behind the handle is still there.
    if (event) CloseHandle(event);
  }

  Shown shown(int check, int list) const {
    return {SendMessageW(host->item(check), BM_GETCHECK, 0, 0) == BST_CHECKED,
            int(SendMessageW(host->item(list), CB_GETCURSEL, 0, 0)), IsWindowEnabled(host->item(list)) != FALSE};
  }
  Shown battery() const { return shown(IDC_BATT_CHECK, IDC_BATT_LIST); }
  Shown external() const { return shown(IDC_AC_CHECK, IDC_AC_LIST); }

  // Gives nothing for a missing key, a missing value, or one that is not a four-byte DWORD, so the
  // result can be compared directly with the optional values a test started from.
  std::optional<uint32_t> stored(const char* name) const {
    ce::device::Registry& reg = host->device().registry();
    ce::device::KeyId key = 0;
    if (reg.open_key(ce::device::kLocalMachine, ce::to_utf16(kTimeoutsKey), key) != ERROR_SUCCESS) return std::nullopt;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (reg.query_value(key, ce::to_utf16(name), type, data) != ERROR_SUCCESS || type != REG_DWORD || data.size() != 4)
      return std::nullopt;
    // The bytes are little-endian: 300 is held as 2C 01 00 00, and 0x2C + (0x01 << 8) = 300. Each
    // byte is widened before its shift so that a set top bit does not land in the sign of an int.
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
  }
  // Tells a missing key from a key without values; stored() gives nothing for both.
  bool key_exists() const {
    ce::device::KeyId key = 0;
    return host->device().registry().open_key(ce::device::kLocalMachine, ce::to_utf16(kTimeoutsKey), key) ==
           ERROR_SUCCESS;
  }
  // The count belongs to the event object, so it runs on from the start of the test. Zero also
  // stands for no event of that name.
  uint64_t pulses() const {
    for (const auto& e : host->device().objects().events())
      if (e.name == ce::to_utf8(kReloadEvent)) return e.pulses;
    return 0;
  }
  void click(int id) {
    SendMessageW(host->item(id), BM_CLICK, 0, 0);
    // Handles whatever the click left in the message queue, so that the test sees the page
    // settled.
    host->pump();
  }

  std::optional<PageHost> host;
  HWND page = nullptr;
  HANDLE event = nullptr;
};

// The two written values are set together or not at all: the test looks at batt_written alone to
// decide whether a write is expected.
struct Mapping {
  const char* name;
  bool key;
  std::optional<uint32_t> batt, ac;  // stored
  Shown batt_shown, ac_shown;
  std::optional<uint32_t> batt_written, ac_written;  // at closing; nothing: no write, no pulse
};
void PrintTo(const Mapping& m, std::ostream* os) { *os << m.name; }

// A zero or missing timeout still selects entry 2 in the disabled list. Checking the box therefore
// offers 3 minutes (180) on battery and 5 minutes (300) on external power.
constexpr Shown Off{false, 2, false};

// The entries stand for 60, 120, 180, 240, 300 seconds on battery and 60, 120, 300, 600, 900, 1800
// on external power. The first entry not below the stored value is shown, else the last: 200 gives
// 240 and 301 gives 600. The comparison must be unsigned, or 0x80000000 would count as negative
// and show the first entry.
const Mapping kMappings[] = {
    {"Exact", true, 60, 900, {true, 0, true}, {true, 4, true}, std::nullopt, std::nullopt},
    {"Smallest", true, 1, 1, {true, 0, true}, {true, 0, true}, 60, 60},
    {"BetweenTwoShowsTheLarger", true, 200, 301, {true, 3, true}, {true, 3, true}, 240, 600},
    {"UpperEdges", true, 240, 300, {true, 3, true}, {true, 2, true}, std::nullopt, std::nullopt},
    {"AboveTheLargest", true, 7200, 7200, {true, 4, true}, {true, 5, true}, 300, 1800},
    {"TopBitSetIsLargest", true, 0x80000000u, 0xFFFFFFFFu, {true, 4, true}, {true, 5, true}, 300, 1800},
    {"BothZero", true, 0, 0, Off, Off, std::nullopt, std::nullopt},
    {"OneZero", true, 0, 120, Off, {true, 1, true}, std::nullopt, std::nullopt},
    {"ValuesMissing", true, std::nullopt, std::nullopt, Off, Off, std::nullopt, std::nullopt},
    {"KeyMissing", false, std::nullopt, std::nullopt, Off, Off, std::nullopt, std::nullopt},
};

class AdvancedMapping : public AdvancedPage, public ::testing::WithParamInterface<Mapping> {};

TEST_P(AdvancedMapping, ShowsTheStoredValuesAndClosingWritesOnlyWhatDiffers) {
  const Mapping& m = GetParam();
  start(m.key, m.batt, m.ac);
  EXPECT_EQ(battery(), m.batt_shown);
  EXPECT_EQ(external(), m.ac_shown);
  ApplyAdvancedPage();
  if (m.batt_written) {
    EXPECT_EQ(stored("BattSuspendTimeout"), m.batt_written);
    EXPECT_EQ(stored("ACSuspendTimeout"), m.ac_written);
    // Two changed values share a single pulse.
    EXPECT_EQ(pulses(), 1u);
  } else {
    // Values that were missing must still be missing, not written as zero.
    EXPECT_EQ(stored("BattSuspendTimeout"), m.batt);
    EXPECT_EQ(stored("ACSuspendTimeout"), m.ac);
    EXPECT_EQ(pulses(), 0u);
  }
  EXPECT_EQ(key_exists(), m.key);
  // What was written is what was read: a second close writes nothing more.
  ApplyAdvancedPage();
  EXPECT_EQ(pulses(), m.batt_written ? 1u : 0u);
}

// The row names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Values, AdvancedMapping, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvancedPage, TextsFontsAndListEntries) {
  start(true, 180, 300);
  EXPECT_EQ(host->text(IDC_PAGE_TITLE), "Power");
  EXPECT_EQ(host->text(IDC_ON_BATTERY_LABEL), "On battery power:");
  EXPECT_EQ(host->text(IDC_ON_EXTERNAL_LABEL), "On external power:");
  EXPECT_EQ(host->text(IDC_BATT_CHECK), "Turn off device if not used for");
  EXPECT_EQ(host->text(IDC_AC_CHECK), "Turn off device if not used for");
  auto font = [&](int id) { return reinterpret_cast<HFONT>(SendMessageW(host->item(id), WM_GETFONT, 0, 0)); };
  EXPECT_EQ(font(IDC_PAGE_TITLE), g_hTitleFont);
  EXPECT_EQ(font(IDC_ON_BATTERY_LABEL), g_hTitleFont);
  EXPECT_EQ(font(IDC_ON_EXTERNAL_LABEL), g_hTitleFont);
  EXPECT_EQ(font(IDC_BATT_CHECK), g_hTextFont);
  EXPECT_EQ(font(IDC_AC_CHECK), g_hTextFont);
  EXPECT_EQ(font(IDC_BATT_LIST), g_hListFont);
  EXPECT_EQ(font(IDC_AC_LIST), g_hListFont);
  // Compares texts, order and number of entries at once; an error result of -1 for the count runs
  // the loop zero times and gives an empty list.
  auto entries = [&](int id) {
    std::vector<std::string> out;
    HWND list = host->item(id);
    LRESULT n = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      WCHAR text[80] = {};
      SendMessageW(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
      out.push_back(utf8(text));
    }
    return out;
  };
  EXPECT_EQ(entries(IDC_BATT_LIST),
            (std::vector<std::string>{"1 minute", "2 minutes", "3 minutes", "4 minutes", "5 minutes"}));
  EXPECT_EQ(entries(IDC_AC_LIST), (std::vector<std::string>{"1 minute", "2 minutes", "5 minutes", "10 minutes",
                                                            "15 minutes", "30 minutes"}));
  // The Advanced page does not take the dialog keys.
  EXPECT_NE(g_hActivePage, page);
}

TEST_F(AdvancedPage, EntryTextsLongerThanTheirBufferAreCut) {
  // The page is not created yet, because its entries are built from the unit words at creation and
  // the slots must be overwritten before that.
  start(true, 60, 60, false);
  // Translated unit words that fill their slots: each entry keeps 79 characters.
  for (WCHAR* slot : {g_szMinute, g_szMinutes}) {
    // The capital M marks the singular word, so the entries show which slot each was built from.
    // 79 characters and the zero fill the 80 of the slot.
    for (int i = 0; i < 79; ++i) slot[i] = WCHAR(i == 0 && slot == g_szMinute ? 'M' : 'm');
    slot[79] = 0;
  }
  page = host->create(IDD_ADVANCED_PAGE, AdvancedDlgProc);
  auto entry = [&](int id, int index) {
    HWND list = host->item(id);
    EXPECT_EQ(SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(index), 0), 79);
    // Larger than the expected 79 characters, so that an entry that was not cut would be reported
    // rather than overrun this array.
    WCHAR text[200] = {};
    SendMessageW(list, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return utf8(text);
  };
  // "1 " and the 79-character word make 81 characters, of which 79 stay: the three shown here and
  // 76 more. The two-digit "10 " also leaves room for 76.
  EXPECT_EQ(entry(IDC_BATT_LIST, 0), "1 M" + std::string(76, 'm'));
  EXPECT_EQ(entry(IDC_BATT_LIST, 4), "5 " + std::string(77, 'm'));
  EXPECT_EQ(entry(IDC_AC_LIST, 3), "10 " + std::string(76, 'm'));
  EXPECT_EQ(battery(), (Shown{true, 0, true}));
}

TEST_F(AdvancedPage, SheetNotificationsOtherThanHelpNeitherCloseNorWrite) {
  start(true, 180, 600);
  click(IDC_AC_CHECK);  // a change that a write would show
  struct Case {
    const char* name;
    UINT code;
    BOOL result;
    size_t helps;
  };
  const Case cases[] = {
      {"PSN_APPLY", UINT(PSN_APPLY), FALSE, 0},          {"PSN_RESET", UINT(PSN_RESET), FALSE, 0},
      {"PSN_KILLACTIVE", UINT(PSN_KILLACTIVE), FALSE, 0}, {"PSN_SETACTIVE", UINT(PSN_SETACTIVE), FALSE, 0},
      {"PSN_HELP", UINT(PSN_HELP), TRUE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NMHDR nm{GetParent(page), 0, c.code};
    // Calling the procedure directly gives its own return value.
    EXPECT_EQ(AdvancedDlgProc(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)), c.result);
    host->pump();
    EXPECT_EQ(host->closes(), 0);
    // Launches add up over the loop, so the help case has to come last.
    EXPECT_EQ(host->device().launcher().launches().size(), c.helps);
    EXPECT_EQ(stored("ACSuspendTimeout"), 600u);
    EXPECT_EQ(pulses(), 0u);
  }
  EXPECT_EQ(host->device().launcher().launches().at(0).params, "ctpnl.htm#power");
  // IDOK closes whatever its notification code.
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDOK, BN_SETFOCUS), 0);
  host->pump();
  EXPECT_EQ(host->closes(), 1);
}

TEST_F(AdvancedPage, WithoutTheEventTheValuesAreStillWritten) {
  start(true, 180, 600);
  click(IDC_BATT_CHECK);
  // Every handle of the process in use: the event cannot be opened.
  std::vector<HANDLE> held;
  // Runs until the handle table is full and CreateEventW returns null. The fixture's own event
  // stays open, so the zero pulse count below is read from a live object.
  for (HANDLE h; (h = CreateEventW(nullptr, FALSE, FALSE, nullptr)) != nullptr;) held.push_back(h);
  ASSERT_FALSE(held.empty());
  ApplyAdvancedPage();
  for (HANDLE h : held) CloseHandle(h);
  EXPECT_EQ(stored("BattSuspendTimeout"), 0u);
  EXPECT_EQ(stored("ACSuspendTimeout"), 600u);
  EXPECT_EQ(pulses(), 0u);
}

TEST_F(AdvancedPage, TappingTheBatteryBoxEnablesItsListAndClosingWrites180) {
  start(true, 0, 0);
  RECT r;
  GetWindowRect(host->item(IDC_BATT_CHECK), &r);
  // Goes through touch input instead of BM_CLICK, so the tap must also find the box by its
  // position: 6 pixels in from the left edge, halfway down.
  ce::gwes::input::tap(r.left + 6, (r.top + r.bottom) / 2);
  host->pump();
  EXPECT_EQ(battery(), (Shown{true, 2, true}));
  EXPECT_EQ(external(), Off);
  ApplyAdvancedPage();
  EXPECT_EQ(stored("BattSuspendTimeout"), 180u);
  EXPECT_EQ(stored("ACSuspendTimeout"), 0u);
  EXPECT_EQ(pulses(), 1u);
}

TEST_F(AdvancedPage, ClickingTheBoxesTogglesTheListsAndUncheckingWritesZero) {
  start(true, 180, 600);
  click(IDC_AC_CHECK);
  // Unchecking disables the list but keeps its entry 3; the box alone decides that zero is
  // written.
  EXPECT_EQ(external(), (Shown{false, 3, false}));
  click(IDC_BATT_CHECK);
  click(IDC_BATT_CHECK);  // and back: the same as stored
  EXPECT_EQ(battery(), (Shown{true, 2, true}));
  ApplyAdvancedPage();
  EXPECT_EQ(stored("BattSuspendTimeout"), 180u);
  EXPECT_EQ(stored("ACSuspendTimeout"), 0u);
  EXPECT_EQ(pulses(), 1u);
}

TEST_F(AdvancedPage, ACheckedBoxWithoutASelectionTakesEntryTwo) {
  start(true, 60, 60);
  // Clears the selection while the box stays checked. Entry 2 then gives 180 and 300, both
  // different from the stored 60, so a write must happen.
  SendMessageW(host->item(IDC_BATT_LIST), CB_SETCURSEL, WPARAM(-1), 0);
  SendMessageW(host->item(IDC_AC_LIST), CB_SETCURSEL, WPARAM(-1), 0);
  ASSERT_EQ(SendMessageW(host->item(IDC_BATT_LIST), CB_GETCURSEL, 0, 0), CB_ERR);
  ApplyAdvancedPage();
  EXPECT_EQ(stored("BattSuspendTimeout"), 180u);
  EXPECT_EQ(stored("ACSuspendTimeout"), 300u);
}

TEST_F(AdvancedPage, AMissingKeyIsNotCreatedButTheEventIsPulsedAllTheSame) {
  start(false, std::nullopt, std::nullopt);
  click(IDC_BATT_CHECK);
  ApplyAdvancedPage();
  EXPECT_FALSE(key_exists());
  EXPECT_EQ(pulses(), 1u);
  // The new values count as written: closing again does nothing.
  ApplyAdvancedPage();
  EXPECT_EQ(pulses(), 1u);
}

TEST_F(AdvancedPage, APageNeverCreatedWritesNothing) {
  // A created page would show these as 240 and 1800 and write them at closing, so finding them
  // unchanged proves that nothing was written.
  start(true, 200, 7200, false);
  ApplyAdvancedPage();
  EXPECT_EQ(stored("BattSuspendTimeout"), 200u);
  EXPECT_EQ(stored("ACSuspendTimeout"), 7200u);
  EXPECT_EQ(pulses(), 0u);
}

TEST_F(AdvancedPage, ThePulseReleasesAThreadWaitingOnTheEvent) {
  start(true, 0, 0);
  CloseHandle(event);  // the waiting thread holds the event instead
  event = nullptr;
  // Starts as a failure, so only a wait that really ended by the event gives WAIT_OBJECT_0. It is
  // read after the join, when the thread no longer touches it.
  DWORD waited = WAIT_FAILED;
  std::thread power_manager([&] {
    HANDLE e = CreateEventW(nullptr, FALSE, FALSE, reinterpret_cast<LPCWSTR>(kReloadEvent));
    waited = WaitForSingleObject(e, INFINITE);
    CloseHandle(e);
  });
  auto waiters = [&] {
    for (const auto& e : host->device().objects().events())
      if (e.name == ce::to_utf8(kReloadEvent)) return e.waiters;
    return 0u;
  };
  // A pulse releases only threads already waiting and is then lost. Pulsing too early would leave
  // the thread in its endless wait and the join below would never return, so the waiter is awaited
  // first, for 2000 rounds of a millisecond at most.
  for (int i = 0; i < 2000 && waiters() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(waiters(), 1u);
  click(IDC_AC_CHECK);
  ApplyAdvancedPage();
  power_manager.join();
  EXPECT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_EQ(stored("ACSuspendTimeout"), 300u);
}

TEST_F(AdvancedPage, TheDevicesPowerManagerReloadsWhatWasWritten) {
  start(true, 180, 600, true, true);
  ce::device::PowerManager* pm = host->device().power_manager();
  ASSERT_NE(pm, nullptr);  // it read the registry at boot, before the test's values were put there
  click(IDC_BATT_CHECK);
  // CB_SETCURSEL sends the page no selection notice, so the 1800 of entry 5 reaches the registry
  // only because closing reads the list itself.
  SendMessageW(host->item(IDC_AC_LIST), CB_SETCURSEL, 5, 0);
  ApplyAdvancedPage();
  const ce::device::SuspendTimeouts want{0, 1800};
  // The reload happens outside this thread some time after the pulse, so the result is polled, for
  // 5000 rounds at most, instead of being checked at once.
  for (int i = 0; i < 5000 && pm->timeouts() != want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(pm->timeouts(), want);
}

TEST_F(AdvancedPage, OkPostsCloseAndTheTimerMakesThePageSetCheck) {
  start(true, 60, 60);
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  // Cancel adds no close: the count after the pump is the one from OK.
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  host->pump();
  EXPECT_EQ(host->closes(), 1);
  host->tick();
  EXPECT_EQ(host->closes(), 1);
  // With a backpack battery present the set of pages is no longer the one the program started
  // with, so the next tick closes it; the tick before, with nothing changed, did not.
  host->drivers().attach_backpack(ce::device::make_backpack_record(50, 0x0020, 0x0040));
  host->tick();
  EXPECT_EQ(host->closes(), 2);
  // The timer keeps running: nothing stops it but the page's end.
  SendMessageW(page, WM_ACTIVATE, WA_INACTIVE, 0);
  host->tick();
  EXPECT_EQ(host->closes(), 3);
}

TEST_F(AdvancedPage, TheTitleIsInTheActiveCaptionColour) {
  start(true, 60, 60);
  HDC dc = GetDC(page);
  for (int id : {IDC_PAGE_TITLE, IDC_ON_BATTERY_LABEL}) {
    // A marker colour, set anew for each control: the battery label must leave it as it is, while
    // the title must replace it.
    SetTextColor(dc, RGB(1, 2, 3));
    EXPECT_TRUE(AdvancedDlgProc(page, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(host->item(id))));
    EXPECT_EQ(GetTextColor(dc), id == IDC_PAGE_TITLE ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(1, 2, 3)) << id;
  }
  ReleaseDC(page, dc);
}

}  // namespace
