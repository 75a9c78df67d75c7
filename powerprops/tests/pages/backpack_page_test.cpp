// The Backpack page made from template 516, fed through the programmable "BAT2:" driver: the
// captions for each record, what the page paints (title, separator, frame, squeezed bar and
// percentage), when it erases, and the end of the program when the battery goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "coredll/gwes/tests/msg_recorder.h"
#include "device/processes/launcher.h"
#include "page_host.h"
#include "powerprops.h"

// The page's own state, read for checks.
extern BOOL g_bBarShown;
extern int g_nBarPercent;
extern WCHAR g_szBackpackPercent[32];

using namespace pages_test;

namespace ce::device {
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height << "@" << s.dpi; }
}  // namespace ce::device

namespace {

using ce::device::make_backpack_record;

constexpr uint32_t kTitleColour = 0x00009C;  // RGB(0, 0, 156) as the surface holds it

struct Record {
  uint16_t percent, flags, type;
};

// What the page shows of a record: the four captions, the percentage text and the bar.
struct Captions {
  const char* chemistry;  // 1116
  const char* state;      // 1114
  const char* value;      // 1115
  const char* percent;    // the painted percentage text
  bool bar;               // frame, bar and percentage painted
  int bar_percent;
};

std::string format(const Captions& c) {
  return std::string("'") + c.chemistry + "' | '" + c.state + "' '" + c.value + "' | '" + c.percent + "' | bar " +
         (c.bar ? "shown at " + std::to_string(c.bar_percent) : std::string("hidden"));
}

struct Step {
  Record record;
  Captions captions;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;  // the first is the page's creation, each other one a tick
};
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

constexpr const char* R = "Battery power remaining:";

const Scenario kScenarios[] = {
    {"ChemistriesAndCharging",
     {{{40, 0x0021, 0x0040}, {"Li-ion", "State:", "Charging", "40 %", true, 40}},
      {{50, 0x0020, 0x0080}, {"NiMH", R, "", "50 %", true, 50}},
      {{60, 0x0020, 0x00C0}, {"Alkaline", R, "", "60 %", true, 60}},
      {{70, 0x0021, 0x003F}, {"Alkaline", "State:", "Charging", "70 %", true, 70}},  // code 0 keeps the text
      // Bit 4: nothing taken over, but the bar follows the record's percentage.
      {{80, 0x0030, 0x0080}, {"Alkaline", "State:", "Charging", "70 %", true, 80}},
      // 255: taken over, the bar hidden.
      {{255, 0x0020, 0x0040}, {"Li-ion", R, "", "255 %", false, 80}},
      // Not valid: nothing taken over, the bar hidden.
      {{30, 0x0001, 0x0080}, {"Li-ion", R, "", "255 %", false, 80}},
      {{30, 0x0021, 0x0080}, {"NiMH", "State:", "Charging", "30 %", true, 30}}}},
    // Before any usable record the captions show the start values.
    {"NoUsableRecordYet",
     {{{40, 0x0000, 0x0080}, {"Li-ion", R, "", "", false, 0}},
      {{40, 0x0030, 0x0080}, {"Li-ion", R, "", "", true, 40}}}},
    {"ChemistryCodeZeroFirst", {{{40, 0x0020, 0x0000}, {"", R, "", "40 %", true, 40}}}},
    // 255 from the start: taken over, but the frame, bar and percentage never show.
    {"HiddenAt255FromStart",
     {{{255, 0x0020, 0x0080}, {"NiMH", R, "", "255 %", false, 0}},
      {{255, 0x0020, 0x0080}, {"NiMH", R, "", "255 %", false, 0}},
      {{255, 0x0021, 0x0080}, {"NiMH", "State:", "Charging", "255 %", false, 0}}}},
};

struct BackpackPage : ::testing::Test {
  void start(Record r, const ce::device::Screen& screen = kPortrait) {
    HostSetup setup;
    setup.screen = screen;
    setup.pages = 3;
    setup.backpack = make_backpack_record(r.percent, r.flags, r.type);
    host.emplace(setup);
    page = host->create(IDD_BACKPACK_PAGE, BackpackDlgProc);
  }
  void feed(Record r) const { host->drivers().attach_backpack(make_backpack_record(r.percent, r.flags, r.type)); }

  std::string seen() const {
    Captions c{"", "", "", "", g_bBarShown != FALSE, g_nBarPercent};
    std::string chemistry = host->text(IDC_BACKPACK_CHEMISTRY), state = host->text(IDC_BACKPACK_STATE_LABEL),
                value = host->text(IDC_BACKPACK_STATE_VALUE), percent = utf8(g_szBackpackPercent);
    c.chemistry = chemistry.c_str();
    c.state = state.c_str();
    c.value = value.c_str();
    c.percent = percent.c_str();
    return format(c);
  }
  // A pixel of the page's client area.
  uint32_t at(int x, int y) const {
    POINT o = PageHost::client_origin(page);
    return host->pixel(o.x + x, o.y + y);
  }
  // An over-full bar runs on under the "100%" static, which lies beside the frame; to see all
  // of it the captions are put away.
  void uncover() const {
    for (int id : {IDC_BACKPACK_HEADING, IDC_BACKPACK_CHEMISTRY, IDC_BACKPACK_STATE_LABEL, IDC_BACKPACK_STATE_VALUE,
                   IDC_MAIN_SCALE_LOW, IDC_MAIN_SCALE_HIGH})
      ShowWindow(host->item(id), SW_HIDE);
    host->pump();
  }
  int count(uint32_t colour, RECT area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += at(x, y) == colour;
    return n;
  }

  std::optional<PageHost> host;
  HWND page = nullptr;
};

struct BackpackSequence : BackpackPage, ::testing::WithParamInterface<Scenario> {};

TEST_P(BackpackSequence, TakesOverUsableRecordsOnly) {
  const Scenario& sc = GetParam();
  start(sc.steps[0].record);
  EXPECT_EQ(host->text(IDC_BACKPACK_HEADING), "Backpack battery:");
  EXPECT_EQ(seen(), format(sc.steps[0].captions)) << "at the page's creation";
  for (size_t i = 1; i < sc.steps.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i));
    feed(sc.steps[i].record);
    host->tick();
    EXPECT_EQ(seen(), format(sc.steps[i].captions));
  }
  EXPECT_EQ(host->closes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, BackpackSequence, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackpackPage, CaptionsTakeTheirFonts) {
  start({40, 0x0021, 0x0040});
  auto font = [&](int id) { return reinterpret_cast<HFONT>(SendMessageW(host->item(id), WM_GETFONT, 0, 0)); };
  EXPECT_EQ(font(IDC_BACKPACK_HEADING), g_hTitleFont);
  EXPECT_EQ(font(IDC_BACKPACK_CHEMISTRY), g_hTitleFont);
  EXPECT_EQ(font(IDC_BACKPACK_STATE_LABEL), g_hTextFont);
  EXPECT_EQ(font(IDC_BACKPACK_STATE_VALUE), g_hTextFont);
  EXPECT_EQ(g_hActivePage, page);
}

// Chemistry code 0 gives control 1116 neither font nor text; the first known code gives both.
TEST_F(BackpackPage, ChemistryCodeZeroLeavesTheCaptionAlone) {
  start({40, 0x0020, 0x0000});
  auto font = [&] { return reinterpret_cast<HFONT>(SendMessageW(host->item(IDC_BACKPACK_CHEMISTRY), WM_GETFONT, 0, 0)); };
  EXPECT_NE(font(), g_hTitleFont);
  EXPECT_EQ(host->text(IDC_BACKPACK_CHEMISTRY), "");
  feed({40, 0x0020, 0x00C0});
  host->tick();
  EXPECT_EQ(font(), g_hTitleFont);
  EXPECT_EQ(host->text(IDC_BACKPACK_CHEMISTRY), "Alkaline");
}

TEST_F(BackpackPage, ProcedureResults) {
  start({40, 0x0021, 0x0040});
  auto opens = [&] { return host->drivers().stream_counters("BAT2:").opens; };
  EXPECT_EQ(opens(), 1u) << "initialisation asks the device once";
  SetWindowTextW(page, L"Backpack");
  struct Case {
    const char* what;
    UINT msg;
    WPARAM wParam;
    BOOL result;
    uint64_t opens;  // a refresh asks the device twice
  };
  const Case cases[] = {
      {"WM_TIMER of another id", WM_TIMER, 7, TRUE, 2},
      {"WM_PAINT", WM_PAINT, 0, TRUE, 0},
      {"WM_ACTIVATE inactive", WM_ACTIVATE, WA_INACTIVE, TRUE, 0},
      {"WM_ACTIVATE active", WM_ACTIVATE, WA_ACTIVE, TRUE, 0},
      {"WM_CLOSE", WM_CLOSE, 0, FALSE, 0},
      {"WM_GETTEXTLENGTH (the default's result)", WM_GETTEXTLENGTH, 0, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t before = opens();
    EXPECT_EQ(BackpackDlgProc(page, c.msg, c.wParam, 0), c.result);
    EXPECT_EQ(opens() - before, c.opens);
  }
  EXPECT_EQ(host->closes(), 0);
  EXPECT_FALSE(BackpackDlgProc(page, WM_DESTROY, 0, 0));
  EXPECT_FALSE(KillTimer(page, 106)) << "WM_DESTROY stopped timer 106";
}

class BackpackPaint : public BackpackPage, public ::testing::WithParamInterface<ce::device::Screen> {};

// Charging at 40 %, on each screen as the page shows it: the title "Power" once and whole, the
// separator across the page, the frame, bitmap 520 squeezed into 161 * 40 / 100 = 64 columns at
// (32, 67) and the percentage. Every length is given at 96 DPI and scaled to the screen's with
// rounding, so nothing of the page's own statics (laid out in dialog units) lies over them.
TEST_P(BackpackPaint, PaintsTitleSeparatorFrameBarAndPercentage) {
  const ce::device::Screen& screen = GetParam();
  start({40, 0x0021, 0x0040}, screen);
  auto s = [&](int n) { return MulDiv(n, screen.dpi, 96); };
  const BitmapPixels bar = load_bitmap_pixels(IDB_BACKPACK_BAR);
  ASSERT_EQ(bar.width, 161);
  ASSERT_EQ(bar.height, 10);
  RECT client;
  GetClientRect(page, &client);

  // The template's placeholder title and underscore line are put away.
  EXPECT_FALSE(host->visible(IDC_PAGE_TITLE));
  EXPECT_FALSE(host->visible(IDC_SEPARATOR));
  // The title: the title rows hold "Power" in the title font and colour, 8 pixels in and
  // centred in the top 24 rows, and nothing else.
  {
    const int width = client.right, rows = s(24);
    HDC screen_dc = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen_dc);
    HBITMAP bitmap = CreateCompatibleBitmap(screen_dc, width, rows);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, width, rows};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old_font = SelectObject(dc, g_hTitleFont);
    SetTextColor(dc, RGB(0, 0, 156));
    RECT title{s(8), 0, width, rows};
    DrawTextW(dc, L"Power", -1, &title, DT_SINGLELINE | DT_VCENTER);
    int differing = 0, ink = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x) {
        COLORREF c = GetPixel(dc, x, y);
        uint32_t expected = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        differing += at(x, y) != expected;
        ink += expected == kTitleColour;
      }
    EXPECT_EQ(differing, 0) << "the title rows show \"Power\" alone";
    EXPECT_GT(ink, 10 * s(1) * s(1));
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen_dc);
  }
  // The separator: row 24 across the page (to 240 at least, the end point not drawn).
  for (int x = 0; x < client.right; ++x) ASSERT_EQ(at(x, s(24)), 0u) << x;
  EXPECT_EQ(at(0, s(24) + 1), 0xFFFFFFu);
  // The frame through (30, 65), (194, 65), (194, 78), (30, 78).
  for (int x = s(30); x <= s(194); ++x) {
    ASSERT_EQ(at(x, s(65)), 0u) << x;
    ASSERT_EQ(at(x, s(78)), 0u) << x;
  }
  for (int y = s(65); y <= s(78); ++y) {
    ASSERT_EQ(at(s(30), y), 0u) << y;
    ASSERT_EQ(at(s(194), y), 0u) << y;
  }
  // The bar: 64 columns and the bitmap's 10 rows, scaled; each pixel one of the bitmap's, picked
  // by the squeeze.
  const int columns = s(64), rows = s(10);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      int sx = ((2 * x + 1) * 161) / (2 * columns), sy = ((2 * y + 1) * 10) / (2 * rows);
      ASSERT_EQ(at(s(32) + x, s(67) + y), bar.at(sx, sy)) << x << "," << y;
    }
    ASSERT_EQ(at(s(32) - 1, s(67) + y), 0xFFFFFFu);
    ASSERT_EQ(at(s(32) + columns, s(67) + y), 0xFFFFFFu) << "the bar ends after its columns";
  }
  // The percentage in the title colour, inside its rectangle (98, 66)-(140, 77) only.
  EXPECT_GT(count(kTitleColour, {s(98), s(66), s(140), s(77)}), 10 * s(1) * s(1));
  EXPECT_EQ(count(kTitleColour, {s(31), s(66), s(98), s(78)}) + count(kTitleColour, {s(140), s(66), s(194), s(78)}), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackpackPaint,
                         ::testing::Values(kPortrait, kSquare, kVga, kLandscape, ce::device::Screen{320, 240, 96, 0},
                                           ce::device::Screen{240, 240, 96, 0}, ce::device::Screen{480, 480, 192, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "at" +
                                  std::to_string(info.param.dpi);
                         });

TEST_F(BackpackPage, HidingTheBarClearsTheFrame) {
  start({40, 0x0021, 0x0040});
  ASSERT_EQ(at(30, 70), 0u);
  feed({255, 0x0020, 0x0040});
  host->tick();
  for (int y = 65; y <= 78; ++y)
    for (int x = 30; x <= 194; ++x) ASSERT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;
  // The title and the separator stay.
  EXPECT_EQ(at(100, 24), 0u);
  EXPECT_GT(count(kTitleColour, {8, 0, 120, 24}), 10);
}

// The percentage is not clamped: 150 stretches the bar to 241 columns, past the frame's right
// edge at 194, up to where the page ends.
TEST_F(BackpackPage, OverFullPercentageRunsPastTheFrame) {
  start({150, 0x0020, 0x0040});
  uncover();
  EXPECT_EQ(utf8(g_szBackpackPercent), "150 %");
  for (int y = 0; y < 10; ++y) {
    for (int x : {32, 195, 230}) ASSERT_NE(at(x, 67 + y), 0xFFFFFFu) << x << "," << y;
  }
}

TEST_F(BackpackPage, ErasesOnlyWhenThePercentageChangesOrTheBarGoes) {
  start({40, 0x0021, 0x0040});
  ce::test::MessageRecorder rec;
  rec.subclass(page);
  struct Case {
    const char* what;
    Record record;
    int erases;
  };
  const Case cases[] = {
      {"same percentage", {40, 0x0021, 0x0040}, 0}, {"new percentage", {41, 0x0021, 0x0040}, 1},
      {"same again", {41, 0x0021, 0x0040}, 0},      {"hidden", {255, 0x0020, 0x0040}, 1},
      {"still hidden", {255, 0x0020, 0x0040}, 0},   {"not valid", {50, 0x0000, 0x0040}, 0},
      {"shown again", {50, 0x0020, 0x0040}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    feed(c.record);
    rec.clear();
    host->tick();
    int paints = 0, erases = 0;
    for (const auto& m : rec.messages()) {
      paints += m.message == WM_PAINT;
      erases += m.message == WM_ERASEBKGND;
    }
    EXPECT_EQ(paints, 1) << "every refresh repaints the page";
    EXPECT_EQ(erases, c.erases);
  }
}

TEST_F(BackpackPage, RemovingTheBatteryClosesTheProgram) {
  start({40, 0x0021, 0x0040});
  struct Case {
    const char* what;
    void (*act)(ce::device::Drivers&);
  };
  const Case cases[] = {
      {"absent bit", [](ce::device::Drivers& d) { d.attach_backpack(make_backpack_record(40, 0x0060, 0x0040)); }},
      {"failing driver", [](ce::device::Drivers& d) {
         d.attach_backpack(make_backpack_record(40, 0x0021, 0x0040));
         d.set_backpack_failing(true);
       }},
      {"detached", [](ce::device::Drivers& d) {
         d.set_backpack_failing(false);
         d.detach_backpack();
       }},
  };
  int closes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act(host->drivers());
    host->tick();
    EXPECT_EQ(host->closes(), ++closes);
    // The page keeps showing what it last took over.
    EXPECT_EQ(seen(), format({"Li-ion", "State:", "Charging", "40 %", true, 40}));
  }
}

TEST_F(BackpackPage, NotificationsActivationAndTheTimer) {
  start({40, 0x0021, 0x0040});
  auto opens = [&] { return host->drivers().stream_counters("BAT2:").opens; };
  auto notify = [&](UINT code) {
    NMHDR nm{GetParent(page), 0, code};
    BOOL r = BackpackDlgProc(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    host->pump();
    return r;
  };
  struct Case {
    const char* name;
    UINT code;
    uint64_t opens;  // a refresh asks the device twice
    int closes;
    size_t helps;
  };
  const Case cases[] = {
      {"PSN_KILLACTIVE", UINT(PSN_KILLACTIVE), 2, 0, 0}, {"PSN_SETACTIVE", UINT(PSN_SETACTIVE), 0, 0, 0},
      {"PSN_APPLY", UINT(PSN_APPLY), 0, 1, 0},           {"PSN_RESET", UINT(PSN_RESET), 0, 2, 0},
      {"PSN_HELP", UINT(PSN_HELP), 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t before = opens();
    EXPECT_TRUE(notify(c.code));
    EXPECT_EQ(opens() - before, c.opens);
    EXPECT_EQ(host->closes(), c.closes);
    EXPECT_EQ(host->device().launcher().launches().size(), c.helps);
  }
  EXPECT_EQ(host->device().launcher().launches().at(0).params, "ctpnl.htm#power");

  uint64_t before = opens();
  host->tick();
  EXPECT_EQ(opens() - before, 2u);
  SendMessageW(page, WM_ACTIVATE, WA_INACTIVE, 0);
  host->tick();
  EXPECT_EQ(opens() - before, 2u) << "stopped";
  SendMessageW(page, WM_ACTIVATE, WA_ACTIVE, 0);
  host->tick();
  EXPECT_EQ(opens() - before, 4u) << "restarted";
  EXPECT_FALSE(BackpackDlgProc(page, WM_CLOSE, 0, 0));
  DestroyWindow(page);
  host->tick();
  EXPECT_EQ(opens() - before, 4u) << "destroyed";
}

}  // namespace
