// The battery status page made from template 335: sequences of power-status samples set through
// the power driver, one timer tick each on the virtual clock, with what the page shows after the
// page's creation and after every tick; then the page's answers to its other messages.
#include <gtest/gtest.h>

#include <sstream>

#include "bar_fields.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "device/processes/launcher.h"
#include "page_host.h"
#include "status/status.h"

using namespace pages_test;

namespace {

// The bytes of the power record the page reads.
struct Power {
  uint8_t ac, flag, percent;
  uint8_t chemistry = 4;
  uint8_t backup_flag = 128;
  uint8_t reserved2 = 0;

  ce::device::PowerStatus status() const {
    ce::device::PowerStatus s;
    s.ac_line_status = ac;
    s.battery_flag = flag;
    s.battery_life_percent = percent;
    s.battery_chemistry = chemistry;
    s.backup_battery_flag = backup_flag;
    s.reserved2 = reserved2;
    return s;
  }
};

// What the main-battery part of the page shows. Each label is its text, in brackets when the
// control is hidden; " " is the blank text.
struct View {
  const char* chemistry;  // 2202
  const char* remaining;  // 2203, the upper control of the left cell
  const char* value;      // 2204, the upper control of the right cell
  const char* state;      // 2240, under 2203
  const char* charging;   // 2241, under 2204
  bool scale;             // 2208 and 2210
  bool bar;               // 1118
  int pos;                // g_MainBar's position
  bool text_hidden = false;
  int second_pos = 0;            // g_SecondBar's position
  const char* second_shown = "";  // controls of the second-battery group that are visible
};

std::string format(const View& v) {
  std::ostringstream os;
  os << "chemistry '" << v.chemistry << "' | '" << v.remaining << "' '" << v.value << "' | '" << v.state << "' '"
     << v.charging << "' | scale " << (v.scale ? "shown" : "hidden") << " | bar " << (v.bar ? "shown" : "hidden")
     << " at " << v.pos << (v.text_hidden ? " without text" : "") << " | second bar at " << v.second_pos
     << " | second group shown: [" << v.second_shown << "]";
  return os.str();
}

const int kSecondGroup[] = {IDC_SECOND_HEADING,     IDC_SECOND_CHEMISTRY,   IDC_SECOND_REMAINING,
                            IDC_SECOND_STATE_LABEL, IDC_SECOND_VALUE,       IDC_SECOND_STATE_VALUE,
                            IDC_SECOND_SCALE_LOW,   IDC_SECOND_BAR,         IDC_SECOND_SCALE_HIGH};

std::string seen(const PageHost& host) {
  auto label = [&](int id) {
    std::string t = host.text(id);
    return host.visible(id) ? t : "[" + t + "]";
  };
  std::string second;
  for (int id : kSecondGroup)
    if (host.visible(id)) second += (second.empty() ? "" : " ") + std::to_string(id);
  std::string chemistry = label(IDC_MAIN_CHEMISTRY), remaining = label(IDC_MAIN_REMAINING),
              value = label(IDC_MAIN_VALUE), state = label(IDC_MAIN_STATE_LABEL),
              charging = label(IDC_MAIN_STATE_VALUE);
  bool scale = host.visible(IDC_MAIN_SCALE_LOW);
  if (scale != host.visible(IDC_MAIN_SCALE_HIGH)) return "the two scale labels differ in visibility";
  View v{chemistry.c_str(), remaining.c_str(), value.c_str(), state.c_str(), charging.c_str(), scale,
         host.visible(IDC_MAIN_BAR), BarFields::pos(g_MainBar), g_MainBar.m_bHideText != 0,
         BarFields::pos(g_SecondBar), second.c_str()};
  return format(v);
}

constexpr const char* R = "Battery power remaining:";
constexpr const char* B = " ";
constexpr const char* HB = "[ ]";

struct Step {
  Power power;
  View view;
  bool failing = false;  // the power driver fails (in a tick, the tick's result is FALSE)
};

struct Scenario {
  const char* name;
  DWORD hidden_unknown_bar;     // registry switch, 0: absent
  DWORD moving_charge_bar;      // registry switch, 0: absent
  std::vector<Step> steps;      // the first is the page's creation, each other one a tick
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

std::string switches(const Scenario& s) {
  std::string text;
  if (s.hidden_unknown_bar || s.moving_charge_bar) text = "[HKEY_LOCAL_MACHINE\\Software\\OEM\\Power]\n";
  char line[64];
  if (s.hidden_unknown_bar) {
    std::snprintf(line, sizeof line, "\"HiddenUnknownBar\"=dword:%08x\n", s.hidden_unknown_bar);
    text += line;
  }
  if (s.moving_charge_bar) {
    std::snprintf(line, sizeof line, "\"ShowMovingChargeBar\"=dword:%08x\n", s.moving_charge_bar);
    text += line;
  }
  return text;
}

// The views of the four battery states, as a state change leaves them.
View level(const char* chemistry, int pos) { return {chemistry, R, B, B, B, true, true, pos}; }
View charging(const char* chemistry, int pos, bool text_hidden = false) {
  return {chemistry, HB, HB, "State:", "Charging", true, true, pos, text_hidden};
}
View other(const char* chemistry, int pos) { return {chemistry, R, "Unknown", B, B, false, true, pos}; }
View unknown(int pos) { return {"Unknown", R, "[Unknown]", HB, HB, false, true, pos}; }
View ac_only(int pos) { return {"Unknown", B, HB, HB, HB, false, true, pos}; }
View hidden_unknown(const char* remaining, const char* value, int pos) {
  return {"Unknown", remaining, value, HB, HB, false, false, pos};
}

// The charge animation with the switch on: 10, 20 ... 100 and 10 again, one step a tick.
std::vector<Step> sweep() {
  std::vector<Step> steps;
  for (int pos = 10; pos <= 100; pos += 10) steps.push_back({{1, 8, 50}, charging("Li-ion", pos, true)});
  steps.push_back({{1, 8, 50}, charging("Li-ion", 10, true)});
  // Charged: the text comes back and the bar shows the percentage in the same tick.
  steps.push_back({{1, 1, 95}, level("Li-ion", 95)});
  // Charging again: the sweep starts again from 10.
  steps.push_back({{1, 8, 95}, charging("Li-ion", 10, true)});
  return steps;
}

View with_second(View v, int second_pos) {
  v.second_pos = second_pos;
  return v;
}

const Scenario kScenarios[] = {
    // The first update compares with the zeroed record: every documented flag is a change.
    {"High", 0, 0, {{{0, 1, 87}, level("Li-ion", 87)}, {{0, 1, 87}, level("Li-ion", 87)}}},
    {"Low", 0, 0, {{{0, 2, 15}, level("Li-ion", 15)}, {{0, 2, 15}, level("Li-ion", 15)}}},
    {"Critical", 0, 0, {{{0, 4, 3}, level("Li-ion", 3)}, {{0, 4, 3}, level("Li-ion", 3)}}},
    {"Charging", 0, 0, {{{1, 8, 40}, charging("Li-ion", 40)}, {{1, 8, 41}, charging("Li-ion", 41)}}},
    {"NoBatteryOnExternalPower", 0, 0, {{{1, 128, 255}, ac_only(0)}, {{1, 128, 255}, ac_only(0)}}},
    {"NoBatteryOffExternalPower", 0, 0, {{{0, 128, 255}, unknown(0)}, {{0, 128, 255}, unknown(0)}}},
    {"UnknownBattery", 0, 0, {{{0, 255, 255, 255}, unknown(0)}, {{0, 255, 255, 255}, unknown(0)}}},
    {"FlagThree", 0, 0, {{{0, 3, 60}, other("Li-ion", 60)}, {{0, 3, 60}, other("Li-ion", 60)}}},
    // Charging and high together is no charging: no sweep even with the switch on.
    {"FlagNine", 0, 1, {{{1, 9, 60}, other("Li-ion", 60)}, {{1, 9, 60}, other("Li-ion", 60)}}},
    // A first sample of line 0 and flag 0 matches the zeroed record: only the bar moves, and step 7
    // shows the whole state line with the template's texts.
    {"MatchesTheZeroedRecord",
     0,
     0,
     {{{0, 0, 50}, {"_Li-ion", "_Battery power remaining:", "_Charging", "_Event", "_State", true, true, 50}},
      {{0, 0, 50}, {"_Li-ion", "_Battery power remaining:", "_Charging", "_Event", "_State", true, true, 50}},
      {{0, 1, 50}, level("Li-ion", 50)}}},
    {"ChemistryAtEachStateChange",
     0,
     0,
     {{{0, 1, 80, 1}, level("Alkaline", 80)},
      {{0, 2, 80, 2}, level("NiCd", 80)},
      {{0, 1, 80, 3}, level("NiMH", 80)},
      {{0, 2, 80, 4}, level("Li-ion", 80)},
      {{0, 1, 80, 5}, level("Li-ion", 80)},
      {{0, 2, 80, 255}, level("Unknown", 80)},
      {{0, 1, 80, 0}, level(" ", 80)},
      {{0, 2, 80, 6}, level(" ", 80)},
      {{0, 2, 80, 1}, level(" ", 80)}}},  // no state change: the label stays
    {"OnlyThePercentageChanges",
     0,
     0,
     {{{0, 1, 87}, level("Li-ion", 87)}, {{0, 1, 86}, level("Li-ion", 86)}, {{0, 2, 19}, level("Li-ion", 19)}}},
    {"AboveAHundred", 0, 0, {{{0, 1, 120}, level("Li-ion", 120)}, {{0, 1, 120}, level("Li-ion", 120)}}},
    {"ChargeAnimation", 0, 1, [] {
       std::vector<Step> s = sweep();
       return s;
     }()},
    {"ChargingWithUnknownPercentage", 0, 0, {{{1, 8, 255}, charging("Li-ion", 255)}, {{1, 8, 255}, charging("Li-ion", 255)}}},
    // Unplugging with no battery is a change; the 255 the last tick kept becomes the position.
    {"UnpluggingWithNoBattery",
     0,
     0,
     {{{1, 128, 255}, ac_only(0)}, {{1, 128, 255}, ac_only(0)}, {{0, 128, 255}, unknown(255)}}},
    // Line status 255 at a state change stops the update; the tick's own sample still moves the bar
    // and, while charging, sets the charging texts. Known again without a state change (the last
    // record is still line 0, flag 1), step 7 shows all four cells with what they hold.
    {"UnknownLineStatus",
     0,
     0,
     {{{0, 1, 80}, level("Li-ion", 80)},
      {{255, 255, 255, 255}, level("Li-ion", 80)},
      {{255, 8, 60, 3}, charging("Li-ion", 60)},
      {{255, 1, 70}, charging("Li-ion", 70)},
      {{0, 1, 70}, {"Li-ion", B, B, "State:", "Charging", true, true, 70}},
      {{0, 2, 70}, level("Li-ion", 70)}}},
    // The first update stops at once: the template's state stays, the second bar included.
    {"UnknownLineStatusAtTheStart",
     0,
     0,
     {{{255, 1, 80}, {"_Li-ion", "_Battery power remaining:", "_Charging", "[_Event]", "[_State]", true, true, 0, false, 0, "1119"}},
      {{255, 1, 80}, {"_Li-ion", "_Battery power remaining:", "_Charging", "[_Event]", "[_State]", true, true, 80, false, 0, "1119"}},
      {{0, 1, 80}, level("Li-ion", 80)}}},
    {"HiddenUnknownBar",
     1,
     0,
     {{{1, 128, 255}, hidden_unknown(HB, HB, 0)},
      {{0, 128, 255}, hidden_unknown("[Battery power remaining:]", "[Unknown]", 0)},
      {{0, 255, 255}, hidden_unknown("[Battery power remaining:]", "[Unknown]", 255)},
      {{0, 1, 50}, level("Li-ion", 50)}}},
    {"HiddenUnknownBarTwoIsOff", 2, 0, {{{1, 128, 255}, ac_only(0)}, {{0, 255, 255}, unknown(0)}}},
    // Only 1 turns the animation on: at 2 a charging battery's bar shows its percentage, text included.
    {"MovingChargeBarTwoIsOff", 0, 2, {{{1, 8, 40}, charging("Li-ion", 40)}, {{1, 8, 41}, charging("Li-ion", 41)}}},
    // The second battery's percentage goes to the second bar, capped at 100, on ticks whose main
    // percentage is known, while a second battery is reported; its controls stay hidden.
    {"SecondBattery",
     0,
     0,
     {{{0, 1, 80, 4, 1, 150}, level("Li-ion", 80)},
      {{0, 1, 80, 4, 1, 150}, with_second(level("Li-ion", 80), 100)},
      {{0, 1, 255, 4, 1, 30}, with_second(level("Li-ion", 80), 100)},
      {{0, 1, 80, 4, 1, 30}, with_second(level("Li-ion", 80), 30)},
      {{0, 1, 80, 4, 128, 60}, with_second(level("Li-ion", 80), 30)}}},
    // A failing sample when the page is made: the template's state stays, the animation is not
    // started (its first step on the next tick is 10) and the timer runs.
    {"FailingSampleAtCreation",
     0,
     1,
     {{{1, 8, 50}, {"_Li-ion", "_Battery power remaining:", "_Charging", "[_Event]", "[_State]", true, true, 0, false, 0, "1119"}, true},
      {{1, 8, 50}, charging("Li-ion", 10, true)},
      {{1, 8, 50}, charging("Li-ion", 20, true)}}},
    // A failing sample changes nothing and the tick answers FALSE; the next tick goes on.
    {"FailingSample",
     0,
     0,
     {{{0, 1, 80}, level("Li-ion", 80)}, {{0, 2, 10}, level("Li-ion", 80), true}, {{0, 2, 10}, level("Li-ion", 10)}}},
};

class StatusSequence : public ::testing::TestWithParam<Scenario> {};

TEST_P(StatusSequence, ShowsEachSampleAsTheStateTableSays) {
  const Scenario& sc = GetParam();
  HostSetup setup;
  setup.registry = switches(sc);
  setup.power = sc.steps[0].power.status();
  PageHost host(setup);
  host.drivers().set_power_failing(sc.steps[0].failing);
  HWND page = host.create(IDD_STATUS_PAGE, StatusPageProc);
  host.drivers().set_power_failing(false);
  EXPECT_EQ(seen(host), format(sc.steps[0].view)) << "at the page's creation";
  for (size_t i = 1; i < sc.steps.size(); ++i) {
    const Step& step = sc.steps[i];
    SCOPED_TRACE("tick " + std::to_string(i));
    host.set_power(step.power.status());
    host.drivers().set_power_failing(step.failing);
    uint64_t requests = host.hal_requests();
    if (step.failing) {
      EXPECT_FALSE(StatusPageProc(page, WM_TIMER, 100, 0));
    } else {
      host.tick();
    }
    host.drivers().set_power_failing(false);
    EXPECT_EQ(host.hal_requests(), requests + 1) << "one tick";
    EXPECT_EQ(seen(host), format(step.view));
  }
  EXPECT_EQ(host.closes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, StatusSequence, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class StatusPage : public ::testing::Test {
 protected:
  HWND create(const HostSetup& setup = {}) {
    host.emplace(setup);
    return page = host->create(IDD_STATUS_PAGE, StatusPageProc);
  }
  LRESULT notify(UINT code) {
    NMHDR nm{GetParent(page), 0, code};
    return StatusPageProc(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  }
  std::string text(int id) const { return host->text(id); }
  HFONT font(int id) const {
    return reinterpret_cast<HFONT>(SendMessageW(host->item(id), WM_GETFONT, 0, 0));
  }
  std::optional<PageHost> host;
  HWND page = nullptr;
};

TEST_F(StatusPage, InitialisationSetsTitlesFontsAndTheActivePage) {
  create();
  EXPECT_EQ(g_hActivePage, page);
  EXPECT_EQ(text(IDC_PAGE_TITLE), "Power");
  EXPECT_EQ(text(IDC_MAIN_HEADING), "Main battery:");
  EXPECT_EQ(font(IDC_PAGE_TITLE), g_hTitleFont);
  EXPECT_EQ(font(IDC_MAIN_HEADING), g_hTitleFont);
  EXPECT_EQ(font(IDC_MAIN_CHEMISTRY), g_hTitleFont);  // with its first text
  for (int id : {IDC_MAIN_REMAINING, IDC_MAIN_VALUE, IDC_MAIN_STATE_LABEL, IDC_MAIN_STATE_VALUE, IDC_MAIN_SCALE_LOW,
                 IDC_MAIN_SCALE_HIGH})
    EXPECT_EQ(font(id), g_hTextFont) << id;
  EXPECT_EQ(text(IDC_MAIN_SCALE_LOW), "0");
  EXPECT_EQ(text(IDC_MAIN_SCALE_HIGH), "100%");
  EXPECT_EQ(g_MainBar.GetHwnd(), host->item(IDC_MAIN_BAR));
  EXPECT_EQ(g_SecondBar.GetHwnd(), host->item(IDC_SECOND_BAR));
}

TEST_F(StatusPage, TheChemistryLabelKeepsTheDialogFontUntilItsFirstText) {
  HostSetup setup;
  setup.power.ac_line_status = 0;
  setup.power.battery_flag = 0;  // the zeroed record's state: no state change
  create(setup);
  HFONT dialog_font = reinterpret_cast<HFONT>(SendMessageW(page, WM_GETFONT, 0, 0));
  EXPECT_EQ(font(IDC_MAIN_CHEMISTRY), dialog_font);
  EXPECT_NE(font(IDC_MAIN_CHEMISTRY), g_hTitleFont);
}

TEST_F(StatusPage, TicksWithoutAStateChangeSendNoText) {
  create();
  ce::test::MessageRecorder rec;
  for (int id : {IDC_MAIN_CHEMISTRY, IDC_MAIN_REMAINING, IDC_MAIN_VALUE, IDC_MAIN_STATE_LABEL, IDC_MAIN_STATE_VALUE})
    rec.subclass(host->item(id));
  ce::device::PowerStatus s = host->drivers().power_status();
  host->tick();  // unchanged
  s.battery_life_percent = 79;
  host->set_power(s);
  host->tick();  // only the percentage
  for (const auto& m : rec.messages()) EXPECT_NE(m.message, UINT(WM_SETTEXT)) << "to control " << GetDlgCtrlID(m.hwnd);
  EXPECT_EQ(BarFields::pos(g_MainBar), 79);
}

// The switches under "\Software\OEM\Power": the value as stored when it is a REG_DWORD that fits
// the 4-byte buffer, else 0; the key is only read, never made.
struct SwitchCase {
  const char* name;
  const char* registry;  // .reg lines under the key; nullptr: no key
  DWORD want;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class StatusSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(StatusSwitches, ReadOemPowerFlagTakesOnlyADwordValue) {
  const SwitchCase& c = GetParam();
  HostSetup setup;
  if (c.registry) setup.registry = std::string("[HKEY_LOCAL_MACHINE\\Software\\OEM\\Power]\n") + c.registry;
  PageHost host(setup);
  EXPECT_EQ(ReadOemPowerFlag(L"HiddenUnknownBar"), c.want);
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\OEM\\Power", 0, KEY_QUERY_VALUE, &key);
  EXPECT_EQ(opened == ERROR_SUCCESS, c.registry != nullptr) << "the key is never made";
  if (opened == ERROR_SUCCESS) RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StatusSwitches,
    ::testing::Values(SwitchCase{"NoKey", nullptr, 0},
                      SwitchCase{"NoValue", "\"ShowMovingChargeBar\"=dword:00000001\n", 0},
                      SwitchCase{"One", "\"HiddenUnknownBar\"=dword:00000001\n", 1},
                      SwitchCase{"TwoAsStored", "\"HiddenUnknownBar\"=dword:00000002\n", 2},
                      SwitchCase{"String", "\"HiddenUnknownBar\"=\"1\"\n", 0},
                      SwitchCase{"FourBinaryBytes", "\"HiddenUnknownBar\"=hex:01,00,00,00\n", 0},
                      SwitchCase{"EightBinaryBytes", "\"HiddenUnknownBar\"=hex:01,00,00,00,00,00,00,00\n", 0},
                      SwitchCase{"DwordTypeWithEightBytes", "\"HiddenUnknownBar\"=hex(4):01,00,00,00,02,00,00,00\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Strings 4134 and 4135, and 4119 and 4158, ship with the same texts; with the slots told apart,
// each label shows the slot of its table, and the chemistry label takes the title font before
// each of its texts: at a state change, and again in every update of an absent or unknown battery.
TEST_F(StatusPage, EachTextComesFromItsOwnSlotAndTheChemistryLabelGetsTheTitleFontFirst) {
  HostSetup setup;
  setup.power.ac_line_status = 0;
  setup.power.battery_flag = 1;
  setup.power.battery_chemistry = 4;
  host.emplace(setup);
  auto put = [](WCHAR* slot, const char* text) {
    size_t i = 0;
    for (; text[i]; ++i) slot[i] = WCHAR(text[i]);
    slot[i] = 0;
  };
  put(g_szLiIon, "Li-ion#4134");
  put(g_szLiIon2, "Li-ion#4135");
  put(g_szUnknown, "Unknown#4119");
  put(g_szUnknownBattery, "Unknown#4158");
  page = host->create(IDD_STATUS_PAGE, StatusPageProc);
  ASSERT_EQ(text(IDC_MAIN_CHEMISTRY), "Li-ion#4134");

  HWND chemistry = host->item(IDC_MAIN_CHEMISTRY);
  std::string log;
  ce::test::MessageRecorder rec;
  rec.subclass(chemistry);
  rec.on(WM_SETFONT, [&](HWND h, UINT, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (h == chemistry) log += reinterpret_cast<HFONT>(wp) == g_hTitleFont && lp == TRUE ? "F " : "F? ";
    return std::nullopt;
  });
  rec.on(WM_SETTEXT, [&](HWND h, UINT, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h == chemistry) log += "'" + utf8(reinterpret_cast<const WCHAR*>(lp)) + "' ";
    return std::nullopt;
  });
  const struct {
    Power power;
    const char* chemistry_messages;
    const char* value;  // 2204, in brackets when hidden
  } ticks[] = {
      {{0, 2, 80, 5}, "F 'Li-ion#4135' ", " "},
      {{0, 1, 80, 255}, "F 'Unknown#4119' ", " "},
      {{0, 128, 255, 4}, "F 'Li-ion#4134' F 'Unknown#4158' ", "[Unknown#4119]"},
      {{0, 128, 255, 4}, "F 'Unknown#4158' ", "[Unknown#4119]"},  // no state change
      {{0, 255, 255, 4}, "F 'Li-ion#4134' F 'Unknown#4119' ", "[Unknown#4119]"},
      {{0, 3, 60, 1}, "F 'Alkaline' ", "Unknown#4119"},
      {{0, 3, 61, 2}, "", "Unknown#4119"},  // no state change
      {{1, 128, 255, 0}, "F ' ' F 'Unknown#4158' ", "[ ]"},
  };
  for (size_t i = 0; i < std::size(ticks); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i + 1));
    log.clear();
    host->set_power(ticks[i].power.status());
    host->tick();
    EXPECT_EQ(log, ticks[i].chemistry_messages);
    std::string value = text(IDC_MAIN_VALUE);
    EXPECT_EQ(host->visible(IDC_MAIN_VALUE) ? value : "[" + value + "]", ticks[i].value);
  }
}

// The two cells of the state line as painted: where both controls of a cell are visible, the
// upper one (2203 over 2240, 2204 over 2241) is what is seen, a blank one included.
TEST_F(StatusPage, TheUpperControlOfEachCellIsWhatIsSeen) {
  HostSetup setup;
  setup.power.ac_line_status = 0;
  setup.power.battery_flag = 3;  // any other value: all four shown, 2203 and 2204 with texts
  create(setup);
  auto inked = [&](int id) {
    RECT r;
    GetWindowRect(host->item(id), &r);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t p = host->pixel(x, y);
        if ((p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60) return true;
      }
    return false;
  };
  auto all_visible = [&] {
    for (int id : {IDC_MAIN_REMAINING, IDC_MAIN_VALUE, IDC_MAIN_STATE_LABEL, IDC_MAIN_STATE_VALUE})
      if (!host->visible(id)) return false;
    return true;
  };
  ASSERT_TRUE(all_visible());
  ASSERT_EQ(text(IDC_MAIN_REMAINING), R);
  ASSERT_EQ(text(IDC_MAIN_STATE_LABEL), B);
  EXPECT_TRUE(inked(IDC_MAIN_STATE_LABEL)) << "the remaining label shows over the blank state label";
  EXPECT_TRUE(inked(IDC_MAIN_STATE_VALUE)) << "\"Unknown\" shows over the blank state value";

  // The charging texts left under blank upper controls: an unknown line status at a change to
  // charging, then the line known again with the last state, so step 7 shows all four.
  ce::device::PowerStatus s = host->drivers().power_status();
  s.battery_flag = 1;
  host->set_power(s);
  host->tick();
  s.ac_line_status = 255;
  s.battery_flag = 8;
  host->set_power(s);
  host->tick();
  s.ac_line_status = 0;
  s.battery_flag = 1;
  host->set_power(s);
  host->tick();
  ASSERT_TRUE(all_visible());
  ASSERT_EQ(text(IDC_MAIN_REMAINING), B);
  ASSERT_EQ(text(IDC_MAIN_STATE_LABEL), "State:");
  ASSERT_EQ(text(IDC_MAIN_STATE_VALUE), "Charging");
  EXPECT_FALSE(inked(IDC_MAIN_STATE_LABEL)) << "the blank remaining label covers \"State:\"";
  EXPECT_FALSE(inked(IDC_MAIN_STATE_VALUE)) << "the blank remaining value covers \"Charging\"";

  // Charging: the upper controls are hidden and the state line shows.
  s.battery_flag = 8;
  host->set_power(s);
  host->tick();
  EXPECT_TRUE(inked(IDC_MAIN_STATE_LABEL));
  EXPECT_TRUE(inked(IDC_MAIN_STATE_VALUE));
}

TEST_F(StatusPage, NotificationsOtherThanTheFourListedRunATick) {
  HostSetup setup;
  setup.registry = "[HKEY_LOCAL_MACHINE\\Software\\OEM\\Power]\n\"ShowMovingChargeBar\"=dword:00000001\n";
  setup.power.ac_line_status = 1;
  setup.power.battery_flag = 8;
  create(setup);
  ASSERT_EQ(BarFields::pos(g_MainBar), 10);
  struct Case {
    const char* name;
    UINT code;
    int ticks;   // each advances the sweep one step
    int closes;  // WM_CLOSE posted to the main window, so far
    size_t helps;
  };
  const Case cases[] = {
      {"PSN_KILLACTIVE", UINT(PSN_KILLACTIVE), 1, 0, 0}, {"PSN_SETACTIVE", UINT(PSN_SETACTIVE), 0, 0, 0},
      {"NM_CLICK", UINT(NM_CLICK), 1, 0, 0},             {"PSN_APPLY", UINT(PSN_APPLY), 0, 1, 0},
      {"PSN_RESET", UINT(PSN_RESET), 0, 2, 0},           {"PSN_HELP", UINT(PSN_HELP), 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t requests = host->hal_requests();
    int pos = BarFields::pos(g_MainBar);
    EXPECT_EQ(notify(c.code), TRUE);
    host->pump();
    EXPECT_EQ(host->hal_requests() - requests, uint64_t(c.ticks));
    EXPECT_EQ(BarFields::pos(g_MainBar), pos + 10 * c.ticks);
    EXPECT_EQ(host->closes(), c.closes);
    EXPECT_EQ(host->device().launcher().launches().size(), c.helps);
  }
  auto launches = host->device().launcher().launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].params, "ctpnl.htm#power");
  // WM_CLOSE is answered FALSE and changes nothing.
  EXPECT_FALSE(StatusPageProc(page, WM_CLOSE, 0, 0));
  host->pump();
  EXPECT_EQ(host->closes(), 2);
  EXPECT_EQ(BarFields::pos(g_MainBar), 30);
}

TEST_F(StatusPage, AnyTimerIdentifierTicksAndActivationStopsAndRestartsTimer100) {
  create();
  uint64_t n = host->hal_requests();
  SendMessageW(page, WM_TIMER, 7, 0);
  EXPECT_EQ(host->hal_requests(), n + 1);

  host->tick();
  EXPECT_EQ(host->hal_requests(), n + 2);
  SendMessageW(page, WM_ACTIVATE, WA_INACTIVE, 0);
  host->tick();
  host->tick();
  EXPECT_EQ(host->hal_requests(), n + 2) << "stopped";
  for (WPARAM state : {WPARAM(WA_ACTIVE), WPARAM(WA_CLICKACTIVE)}) {
    SendMessageW(page, WM_ACTIVATE, WA_INACTIVE, 0);
    uint64_t before = host->hal_requests();
    SendMessageW(page, WM_ACTIVATE, state, 0);
    host->advance(999);
    EXPECT_EQ(host->hal_requests(), before) << "the first tick comes 1000 ms after the restart";
    host->advance(1);
    EXPECT_EQ(host->hal_requests(), before + 1);
  }
  DestroyWindow(page);
  uint64_t before = host->hal_requests();
  host->tick();
  EXPECT_EQ(host->hal_requests(), before) << "destroyed";
}

TEST_F(StatusPage, TheTitleIsInTheActiveCaptionColour) {
  create();
  HDC dc = GetDC(page);
  SetTextColor(dc, RGB(1, 2, 3));
  EXPECT_TRUE(StatusPageProc(page, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(host->item(IDC_PAGE_TITLE))));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_ACTIVECAPTION));
  SetTextColor(dc, RGB(1, 2, 3));
  EXPECT_FALSE(StatusPageProc(page, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(host->item(IDC_MAIN_HEADING))));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  ReleaseDC(page, dc);

  // As painted: the title has pixels of that colour, the heading has none.
  const COLORREF c = GetSysColor(COLOR_ACTIVECAPTION);
  const uint32_t caption = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  auto has_colour = [&](int id) {
    RECT r;
    GetWindowRect(host->item(id), &r);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (host->pixel(x, y) == caption) return true;
    return false;
  };
  EXPECT_TRUE(has_colour(IDC_PAGE_TITLE));
  EXPECT_FALSE(has_colour(IDC_MAIN_HEADING));
}

TEST_F(StatusPage, APageSetChangeClosesTheProgramAndTheTickGoesOn) {
  create();
  host->drivers().attach_backpack(ce::device::make_backpack_record(50, 0x0020, 0x0040));
  ce::device::PowerStatus s = host->drivers().power_status();
  s.battery_life_percent = 33;
  host->set_power(s);
  host->tick();
  EXPECT_EQ(host->closes(), 1);
  EXPECT_EQ(BarFields::pos(g_MainBar), 33);
}

TEST_F(StatusPage, WithTheBackpackPageActiveTheTicksStillActOnTheirOwnPage) {
  HostSetup setup;
  setup.pages = 3;
  setup.backpack = ce::device::make_backpack_record(40, 0x0020, 0x0040);
  create(setup);
  HWND backpack = CreateDialogParamW(g_hInstance, MAKEINTRESOURCEW(IDD_BACKPACK_PAGE), host->host(), BackpackDlgProc, 0);
  ASSERT_NE(backpack, nullptr);
  ASSERT_EQ(g_hActivePage, backpack);
  ce::device::PowerStatus s = host->drivers().power_status();
  s.ac_line_status = 1;
  s.battery_flag = 8;
  s.battery_chemistry = 3;
  host->set_power(s);
  host->tick();
  EXPECT_EQ(text(IDC_MAIN_CHEMISTRY), "NiMH");
  EXPECT_EQ(text(IDC_MAIN_STATE_VALUE), "Charging");
  EXPECT_TRUE(IsWindowVisible(host->item(IDC_MAIN_STATE_VALUE)));
  // Controls of the same ids on the backpack page keep what that page gave them.
  WCHAR other[64] = {};
  GetWindowTextW(GetDlgItem(backpack, IDC_MAIN_STATE_VALUE), other, 64);
  EXPECT_EQ(utf8(other), "");
  EXPECT_FALSE(GetWindowLongW(GetDlgItem(backpack, IDC_MAIN_STATE_VALUE), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(host->closes(), 0);
  DestroyWindow(backpack);
}

struct ScreenBitmaps {
  const char* name;
  ce::device::Screen screen;
  int main_bitmap, second_bitmap;
};
void PrintTo(const ScreenBitmaps& s, std::ostream* os) { *os << s.name; }

class StatusBitmaps : public ::testing::TestWithParam<ScreenBitmaps> {};

// The bitmap a bar holds, read back from its memory context.
BitmapPixels bar_bitmap(const BB_CBmpProgress& bar) {
  BITMAP bm{};
  GetObjectW(BarFields::bitmap(bar), sizeof bm, &bm);
  BitmapPixels out{bm.bmWidth, bm.bmHeight, {}};
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) {
      COLORREF c = GetPixel(BarFields::mem_dc(bar), x, y);
      out.pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c));
    }
  return out;
}

TEST_P(StatusBitmaps, TheBarsTakeTheBitmapsOfTheScreenSize) {
  PageHost host(on_screen(GetParam().screen));
  host.create(IDD_STATUS_PAGE, StatusPageProc);
  for (auto [bar, id] : {std::pair{&g_MainBar, GetParam().main_bitmap}, std::pair{&g_SecondBar, GetParam().second_bitmap}}) {
    SCOPED_TRACE(id);
    BitmapPixels want = load_bitmap_pixels(id);
    BitmapPixels got = bar_bitmap(*bar);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_TRUE(got.pixels == want.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StatusBitmaps,
                         ::testing::Values(ScreenBitmaps{"Portrait", kPortrait, 555, 556},
                                           ScreenBitmaps{"Square", kSquare, 555, 556},
                                           ScreenBitmaps{"PortraitTall", {320, 480, 96, 0}, 555, 556},
                                           ScreenBitmaps{"Vga", kVga, 557, 558},
                                           ScreenBitmaps{"Landscape", kLandscape, 557, 558}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
