// The registry configuration: counting the slots, the special slots' indices, the launcher icons
// and their libraries, what detach and a repeated initialisation release.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "plugin_fixture.h"

namespace {

using todayplug_test::kConfigKey;
using todayplug_test::launcher_slot;
using todayplug_test::Plugin;
using todayplug_test::Config;

// Checks how registry text becomes slots. Each test builds the text with the small helpers here,
// starts a Plugin from it, calls init and inspects the plugin's globals directly. The first group
// is a table of configurations without icon libraries, covering counts and special indices; the
// later tests load the fixture library and look at icon sizes, painted pixels and reference
// counts. The release tests take a library reference of their own, so that they can count what the
// plugin still holds.
std::string config(const std::string& values) { return "[" + std::string(kConfigKey) + "]\n" + values + "\n"; }
std::string subkey(const std::string& name) { return "[" + std::string(kConfigKey) + "\\" + name + "]\n"; }
// Names run from 0 to n - 1, matching slot indices, and the keys are left empty so that no
// launcher has a ResPath.
std::string subkeys(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += subkey(std::to_string(i));
  return text;
}

// One registry text and the globals expected from it; logged and slots differ only when the cap
// applies.
struct Counting {
  const char* name;
  std::string registry;
  int logged;  // the count in the debug line, before the cap
  DWORD slots;
  int power, rotate;
  DWORD interval;
};
// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const Counting& c, std::ostream* os) { *os << c.name; }

class Configuration : public ::testing::TestWithParam<Counting> {};

TEST_P(Configuration, CountsSlotsAndSpecials) {
  const Counting& c = GetParam();
  Config setup;
  setup.registry = c.registry;
  Plugin plugin(setup);
  EXPECT_NE(plugin.init(), nullptr) << "a window is created whatever the configuration";
  // The format string has a space after the number, hence the trailing space. Comparing the whole
  // vector also proves that the line is logged exactly once.
  EXPECT_EQ(plugin.log("Tessaly :  g_dwIconCount"),
            (std::vector<std::string>{"Tessaly :  g_dwIconCount = " + std::to_string(c.logged) + " "}));
  EXPECT_EQ(g_dwIconCount, c.slots);
  EXPECT_EQ(g_nPowerIconSlot, c.power);
  EXPECT_EQ(g_nRotateIconSlot, c.rotate);
  EXPECT_EQ(g_dwRotateInterval, c.interval);
  for (int i = 0; i < MAX_ICON_SLOTS; ++i) {
    EXPECT_EQ(g_IconSlots[i].hIcon, nullptr) << "no subkey names a library, slot " << i;
    EXPECT_EQ(g_IconSlots[i].hResLib, nullptr) << "slot " << i;
  }
}

// Special slots add to the count whatever their index. One subkey and a battery at 3 give 2 slots,
// 0 and 1, so the battery index is kept but lies outside the strip; two specials sharing index 2
// still count as 2. The dword fa is hexadecimal, an interval of 250.
INSTANTIATE_TEST_SUITE_P(
    Cases, Configuration,
    ::testing::Values(
        Counting{"NoKey", "", 0, 0, -1, -1, 1000},
        Counting{"BatterySlotSeven", config("\"PowerIconSlot\"=dword:7"), 0, 0, -1, -1, 1000},
        Counting{"BatterySlotAllOnes", config("\"PowerIconSlot\"=dword:ffffffff\n\"RotateIconSlot\"=dword:ffffffff"),
                 0, 0, -1, -1, 1000},
        Counting{"RotationSlotSeven", config("\"RotateIconSlot\"=dword:7"), 0, 0, -1, -1, 1000},
        Counting{"NineSubkeysAndBothSpecials",
                 config("\"PowerIconSlot\"=dword:0\n\"RotateIconSlot\"=dword:6") + subkeys(9), 11, 7, 0, 6, 1000},
        Counting{"BatteryOutsideTheStrip", config("\"PowerIconSlot\"=dword:3") + subkeys(1), 2, 2, 3, -1, 1000},
        Counting{"SameIndexForBoth", config("\"PowerIconSlot\"=dword:2\n\"RotateIconSlot\"=dword:2"), 2, 2, 2, 2, 1000},
        Counting{"NameNotANumber", config("") + subkey("abc"), 1, 1, -1, -1, 1000},
        Counting{"SpecialSlotAsString", config("\"PowerIconSlot\"=\"1\""), 0, 0, -1, -1, 1000},
        Counting{"RotateInterval", config("\"RotateInterval\"=dword:fa"), 0, 0, -1, -1, 250}),
    [](const ::testing::TestParamInfo<Counting>& info) { return std::string(info.param.name); });

TEST(Initialisation, NoWindowWithoutTheClass) {
  Config setup;
  setup.registry = launcher_slot("0");
  Plugin plugin(setup);
  // With the class gone CreateWindowExW fails, which comes after the registry has been read and
  // the icons loaded.
  ASSERT_TRUE(UnregisterClassW(L"Tessaly", g_hInst));
  EXPECT_EQ(plugin.init(), nullptr);
  EXPECT_EQ(g_dwIconCount, 1u) << "the configuration is read all the same";
  EXPECT_NE(g_IconSlots[0].hIcon, nullptr);
}

// The width of an icon's colour image.
int icon_width(HICON icon) {
  ICONINFO info{};
  // Returns 0 for a missing icon, so a test can expect a blank slot and a size in the same way.
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bm{};
  // An icon without a colour bitmap is measured by its mask instead.
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
  // GetIconInfo hands out new bitmaps that belong to the caller, so both are deleted.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bm.bmWidth;
}

TEST(Launchers, BatterySlotIgnoresItsSubkeyAndMissingSubkeysLeaveBlanks) {
  Config setup;
  setup.registry = config("\"PowerIconSlot\"=dword:0");
  // Five subkeys, 0 to 4, and one special slot make six slots. The battery hides subkey 0, and
  // slot 5 has no subkey to load from.
  for (int i = 0; i < 5; ++i) setup.registry += launcher_slot(std::to_string(i));
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  ASSERT_EQ(g_dwIconCount, 6u);
  EXPECT_EQ(g_IconSlots[0].hResLib, nullptr) << "the battery slot holds no resources";
  EXPECT_EQ(g_IconSlots[0].hIcon, nullptr);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NE(g_IconSlots[i].hResLib, nullptr) << "slot " << i;
    EXPECT_EQ(icon_width(g_IconSlots[i].hIcon), 24) << "slot " << i;
  }
  EXPECT_EQ(g_IconSlots[5].hResLib, nullptr) << "no subkey 5";
  EXPECT_EQ(g_IconSlots[5].hIcon, nullptr);
  // Five steps of 24 + 2 from the first edge at 2: 2 + 5 * 26 = 132.
  EXPECT_EQ(g_IconSlots[5].xLeft, 132) << "a blank slot keeps its place";
}

TEST(Launchers, IconIndexChoosesTheIconByItsLowWord) {
  // The row's position in the table is its slot number; library and width tell a loaded library
  // without a usable icon from one that has it.
  struct Row {
    const char* extra;
    bool library;
    int width;  // 0: no icon
  };
  const Row rows[] = {
      {"", true, 24},                               // absent: 101
      {"\"iconIndex\"=dword:00010065", true, 24},   // low 16 bits: 101
      {"\"iconIndex\"=dword:00000066", true, 16},   // 24 pixels fail, 16 pixels stored
      {"\"iconIndex\"=dword:00000067", true, 0},    // no such group: a blank slot
      {"\"iconIndex\"=\"101\"", true, 24},          // not a DWORD: 101
  };
  Config setup;
  for (size_t i = 0; i < std::size(rows); ++i) setup.registry += launcher_slot(std::to_string(i), rows[i].extra);
  // Slot 5 has a ResPath that cannot be loaded, so here the library handle is NULL too, unlike the
  // missing icon in slot 3.
  setup.registry += subkey("5") + "\"ResPath\"=\"/nonexistent/icons.dll\"\n";
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  ASSERT_EQ(g_dwIconCount, 6u);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].extra);
    EXPECT_EQ(g_IconSlots[i].hResLib != nullptr, rows[i].library);
    EXPECT_EQ(icon_width(g_IconSlots[i].hIcon), rows[i].width);
  }
  EXPECT_EQ(g_IconSlots[5].hResLib, nullptr) << "a library that does not load";
  EXPECT_EQ(g_IconSlots[5].hIcon, nullptr);
}

TEST(Launchers, SixteenPixelIconFillsTheWholeCell) {
  Config setup;
  // Hexadecimal 66 is icon 102, which the loader gets only on its second try, at 16 pixels.
  setup.registry = launcher_slot("0", "\"iconIndex\"=dword:66");
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  // Makes sure the small image is really in use; a 24-pixel one would reach the far edge without
  // stretching.
  ASSERT_EQ(icon_width(g_IconSlots[0].hIcon), 16);
  InvalidateRect(plugin.item, nullptr, TRUE);
  plugin.pump();
  // The picture reaches the cell's far edges (2 + 24 = 26), not the 16-pixel image's (18).
  int right = 0;
  // Scans the strip's height of 26 and a little past the cell's right edge, keeping the rightmost
  // pixel that is not watermark.
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 30; ++x)
      if (plugin.pixel(x, y) != todayplug_test::kWatermark) right = std::max(right, x);
  // The cell's last column is 25. An unstretched image would end at 17, so 22 leaves room for a
  // transparent margin and still tells the two apart.
  EXPECT_GE(right, 22);
  EXPECT_LE(right, 25);
}

// Another reference to the fixture library, and how many FreeLibrary calls it takes to drop it.
int references_left(HMODULE probe) {
  // Uses up the references it counts, the caller's own included, so the handle must not be used
  // afterwards. The limit of 20 ends the loop if FreeLibrary keeps succeeding.
  int n = 0;
  while (n < 20 && FreeLibrary(probe)) ++n;
  return n;
}

HMODULE load_fixture() {
  std::u16string path = ce::to_utf16(todayplug_test::fixture_library());
  // WCHAR has 16 bits on this platform, so the UTF-16 string can be passed through a pointer cast.
  return LoadLibraryExW(reinterpret_cast<LPCWSTR>(path.c_str()), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

TEST(Launchers, DetachReleasesExactlyTheLauncherResources) {
  Config setup;
  // Subkey 0 is given resources on purpose: the battery slot hides it, so only slots 1 and 2 hold
  // references.
  setup.registry = config("\"PowerIconSlot\"=dword:0") + launcher_slot("0") + launcher_slot("1") + launcher_slot("2");
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  HMODULE mine = load_fixture();
  // Loading the same file again yields the same handle with a higher count, which is what makes
  // the counting below possible.
  ASSERT_EQ(mine, g_IconSlots[1].hResLib) << "the data file is shared";
  HICON icons[] = {g_IconSlots[1].hIcon, g_IconSlots[2].hIcon};
  ASSERT_NE(icons[0], nullptr);
  ASSERT_NE(icons[1], nullptr);
  int battery_left = g_IconSlots[0].xLeft;

  // The window has to go before the detach, because a class cannot be unregistered while a window
  // of it exists.
  DestroyWindow(plugin.item);
  plugin.item = nullptr;
  plugin.detach();
  // Slots 1 and 2 and this test make three references; the detach drops two and leaves the test's
  // own.
  EXPECT_EQ(references_left(mine), 1) << "two of the three references were released";
  // DestroyIcon fails on a handle that has already been destroyed, which shows that the detach did
  // it.
  for (HICON icon : icons) EXPECT_FALSE(DestroyIcon(icon)) << "already destroyed";
  for (int i = 0; i < MAX_ICON_SLOTS; ++i) {
    EXPECT_EQ(g_IconSlots[i].hIcon, nullptr);
    EXPECT_EQ(g_IconSlots[i].hResLib, nullptr);
  }
  EXPECT_EQ(g_IconSlots[0].xLeft, battery_left) << "the battery slot is not touched";
  WNDCLASSW wc{};
  EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), L"Tessaly", &wc)) << "the class is unregistered";
  EXPECT_EQ(g_hInst, nullptr);
}

TEST(Launchers, RepeatedInitialisationReleasesTheEarlierOnesResources) {
  Config setup;
  setup.registry = launcher_slot("0") + launcher_slot("1");
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  HMODULE mine = load_fixture();
  HICON first[] = {g_IconSlots[0].hIcon, g_IconSlots[1].hIcon};
  // Set to values other than the initial ones, so the checks below can tell whether the second
  // call resets them.
  g_nSelected = 1;
  g_bHighlight = TRUE;

  HWND second = InitializeCustomItem(&plugin.tli, plugin.host);
  ASSERT_NE(second, nullptr);
  for (HICON icon : first) EXPECT_FALSE(DestroyIcon(icon)) << "the earlier icons are gone";
  EXPECT_NE(g_IconSlots[0].hIcon, nullptr) << "and new ones loaded";
  EXPECT_EQ(g_nSelected, 1) << "the selection survives";
  EXPECT_TRUE(g_bHighlight);
  // The second call holds two references again, beside this test's own.
  EXPECT_EQ(references_left(mine), 3);
  // The count above has already dropped the plugin's references, so the handles are cleared to
  // keep a later release from freeing them again.
  g_IconSlots[0].hResLib = g_IconSlots[1].hResLib = nullptr;
  DestroyWindow(second);
}

}  // namespace
