// DPI scaling and the slot geometry: the rounding of MulDivRound, and where the slots, their
// cells and the item's height fall at the handset's screen densities.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "plugin_fixture.h"

namespace {

// This test program's GetDC stands in front of coredll's: it counts the requests for the screen's
// device context and can refuse them, and passes every call on otherwise.
struct ScreenDcRequests {
  int count = 0;
  bool refuse = false;
};
ScreenDcRequests& screen_dc_requests() {
  static ScreenDcRequests requests;
  return requests;
}

}  // namespace

extern "C" HDC WINAPI GetDC(HWND hWnd) {
  static auto real = reinterpret_cast<HDC(WINAPI*)(HWND)>(dlsym(RTLD_NEXT, "GetDC"));
  if (!real) throw std::runtime_error("no GetDC after the test program's");
  if (!hWnd) {
    ++screen_dc_requests().count;
    if (screen_dc_requests().refuse) return nullptr;
  }
  return real(hWnd);
}

namespace {

using todayplug_test::Plugin;
using todayplug_test::Config;

TEST(MulDivRound, RoundsTheMagnitudeHalfUp) {
  struct Row {
    int a, b, c, expected;
  };
  for (const Row& r : {Row{1, 144, 96, 2}, Row{-1, 144, 96, -2}, Row{-3, 144, 96, -5}, Row{3, 144, 96, 5},
                       Row{24, 131, 96, 33}, Row{24, 192, 96, 48}, Row{26, 131, 96, 35}, Row{0, 192, 96, 0},
                       Row{1, 47, 96, 0}, Row{1, 48, 96, 1}, Row{-1, 48, 96, -1}, Row{7, 96, 96, 7}}) {
    EXPECT_EQ(MulDivRound(r.a, r.b, r.c), r.expected) << r.a << " * " << r.b << " / " << r.c;
  }
}

struct Density {
  int dpi;
  std::vector<int> lefts;  // the seven slots' left edges
  int cell, top, height;
};
void PrintTo(const Density& d, std::ostream* os) { *os << d.dpi << " DPI"; }

class SlotGeometry : public ::testing::TestWithParam<Density> {};

// Nine launcher subkeys fill the strip; every slot's cell, and the height reported to the host.
TEST_P(SlotGeometry, SlotsCellsAndHeightScaleWithTheScreen) {
  const Density& d = GetParam();
  todayplug_test::Config setup;
  setup.dpi = d.dpi;
  for (int i = 0; i < 9; ++i) setup.registry += "[" + std::string(todayplug_test::kConfigKey) + "\\" + std::to_string(i) + "]\n";
  Plugin plugin(setup);
  ASSERT_NE(plugin.init(), nullptr);
  ASSERT_EQ(g_dwIconCount, 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(g_IconSlots[i].xLeft, d.lefts[size_t(i)]) << "slot " << i;
    EXPECT_EQ(GetSlotRect(i), (RECT{d.lefts[size_t(i)], d.top, d.lefts[size_t(i)] + d.cell, d.top + d.cell})) << "slot " << i;
  }
  plugin.tli.cyp = 0;
  EXPECT_TRUE(plugin.query());
  EXPECT_EQ(plugin.tli.cyp, DWORD(d.height));
  EXPECT_EQ(plugin.log("Tessaly : 0 == ptliItem->cyp").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Densities, SlotGeometry,
                         ::testing::Values(Density{96, {2, 28, 54, 80, 106, 132, 158}, 24, 1, 26},
                                           Density{131, {3, 39, 75, 111, 147, 183, 219}, 33, 1, 35},
                                           Density{144, {3, 42, 81, 120, 159, 198, 237}, 36, 2, 39},
                                           Density{192, {4, 56, 108, 160, 212, 264, 316}, 48, 2, 52}),
                         [](const ::testing::TestParamInfo<Density>& info) { return std::to_string(info.param.dpi) + "dpi"; });

// Each density is read from the screen once per load, on its first use.
TEST(ScreenDensity, ReadOnceAndKept) {
  Config setup;
  setup.dpi = 131;
  Plugin plugin(setup);
  screen_dc_requests() = {};
  EXPECT_EQ(GetScreenCaps(LOGPIXELSX), 131);
  EXPECT_EQ(screen_dc_requests().count, 1);
  screen_dc_requests() = {};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(GetLogPixelsX(), 131);
    EXPECT_EQ(GetLogPixelsY(), 131);
    EXPECT_EQ(ScaleX(24), 33);
    EXPECT_EQ(ScaleY(24), 33);
  }
  EXPECT_EQ(screen_dc_requests().count, 2) << "one read per axis";
}

// Without a screen device context the density is -1, kept for the rest of the load, and every
// length scaled with it is 0.
TEST(ScreenDensity, FailedFirstReadIsKept) {
  Plugin plugin;
  screen_dc_requests() = {};
  screen_dc_requests().refuse = true;
  EXPECT_EQ(GetScreenCaps(LOGPIXELSY), -1);
  EXPECT_EQ(GetLogPixelsX(), -1);
  EXPECT_EQ(GetLogPixelsY(), -1);
  screen_dc_requests().refuse = false;
  EXPECT_EQ(GetLogPixelsX(), -1) << "the failed read is not repeated";
  EXPECT_EQ(GetLogPixelsY(), -1);
  EXPECT_EQ(screen_dc_requests().count, 3);
  for (int n : {1, 2, 16, 24, 26}) {
    EXPECT_EQ(ScaleX(n), 0) << n;
    EXPECT_EQ(ScaleY(n), 0) << n;
  }
  EXPECT_EQ(GetSlotRect(0), (RECT{0, 0, 0, 0}));
  EXPECT_EQ(GetScreenCaps(LOGPIXELSX), 96) << "the screen itself answers again";
}

TEST(SlotGeometry, SlotsOutsideTheTableHaveAnEmptyRectangle) {
  Plugin plugin;
  for (int slot : {-1, 7, 1000}) EXPECT_EQ(GetSlotRect(slot), (RECT{0, 0, 0, 0})) << slot;
}

}  // namespace
