// The window map behind HAL_CWndProc: its invariants (order, pairs, releasing the arrays, a failed
// growth), attaching and re-attaching objects to windows, the routing of StaticWndProc, the map's
// life with the objects, and the guarded access outside the map.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "coredll/gwes/tests/support.h"
#include "progress/bmp_progress.h"
#include "progress/wndproc.h"

// realloc can be made to fail: each armed failure refuses one call that resizes a block to a
// non-zero size, so that a test can make the growth or the shrinking of either array fail.
// Everything else goes to the C library.
namespace {
int g_failing_growths = 0;
int g_skip_growths = 0;  // growths let through before the failures start
}  // namespace

// Under AddressSanitizer every block comes from the sanitizer's allocator, which keeps its own
// realloc under another name.
#if defined(__SANITIZE_ADDRESS__)
extern "C" void* __interceptor_realloc(void*, size_t);
#define CE_NEXT_REALLOC __interceptor_realloc
#else
extern "C" void* __libc_realloc(void*, size_t);
#define CE_NEXT_REALLOC __libc_realloc
#endif

extern "C" void* realloc(void* block, size_t size) {
  if (size > 0 && g_failing_growths > 0) {
    if (g_skip_growths > 0) {
      --g_skip_growths;
    } else {
      --g_failing_growths;
      return nullptr;
    }
  }
  return CE_NEXT_REALLOC(block, size);
}

namespace {

HWND h(uintptr_t n) { return reinterpret_cast<HWND>(n); }
HAL_CWndProc* obj(uintptr_t n) { return reinterpret_cast<HAL_CWndProc*>(n); }

// The map's entries as (key, value) pairs, in order.
std::vector<std::pair<HWND, HAL_CWndProc*>> entries(const HAL_CWndMap& m) {
  std::vector<std::pair<HWND, HAL_CWndProc*>> out;
  for (int i = 0; i < m.count; ++i) out.emplace_back(m.keys[i], m.values[i]);
  return out;
}

using Entries = std::vector<std::pair<HWND, HAL_CWndProc*>>;

TEST(WndMap, AddKeepsOrderAndPairsAndAllowsRepeatedKeys) {
  HAL_CWndMap m{};
  EXPECT_EQ(WndMapFind(&m, h(1)), -1);
  ASSERT_TRUE(WndMapAdd(&m, h(1), obj(10)));
  ASSERT_TRUE(WndMapAdd(&m, h(2), obj(20)));
  ASSERT_TRUE(WndMapAdd(&m, h(1), obj(30)));
  EXPECT_EQ(entries(m), (Entries{{h(1), obj(10)}, {h(2), obj(20)}, {h(1), obj(30)}}));
  EXPECT_EQ(WndMapFind(&m, h(1)), 0);  // the first of two equal keys
  EXPECT_EQ(WndMapFind(&m, h(2)), 1);
  EXPECT_EQ(WndMapFind(&m, h(3)), -1);
  EXPECT_EQ(WndMapValueAt(&m, 2), obj(30));
  WndMapRemoveAll(&m);
  EXPECT_EQ(m.keys, nullptr);
  EXPECT_EQ(m.values, nullptr);
  EXPECT_EQ(m.count, 0);
}

TEST(WndMap, RemovingKeepsTheOthersInOrderAndPaired) {
  struct Case {
    int index;
    Entries left;
  };
  const Case cases[] = {
      {0, {{h(2), obj(20)}, {h(3), obj(30)}}},
      {1, {{h(1), obj(10)}, {h(3), obj(30)}}},
      {2, {{h(1), obj(10)}, {h(2), obj(20)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("removing index " + std::to_string(c.index));
    HAL_CWndMap m{};
    for (uintptr_t i = 1; i <= 3; ++i) ASSERT_TRUE(WndMapAdd(&m, h(i), obj(i * 10)));
    ASSERT_TRUE(WndMapRemoveAt(&m, c.index));
    EXPECT_EQ(entries(m), c.left);
    WndMapRemoveAll(&m);
  }
}

TEST(WndMap, RemovingOutsideTheMapChangesNothing) {
  HAL_CWndMap m{};
  EXPECT_FALSE(WndMapRemoveAt(&m, 0));
  ASSERT_TRUE(WndMapAdd(&m, h(1), obj(10)));
  for (int index : {-1, 1, 5}) EXPECT_FALSE(WndMapRemoveAt(&m, index)) << index;
  EXPECT_EQ(entries(m), (Entries{{h(1), obj(10)}}));
  WndMapRemoveAll(&m);
}

TEST(WndMap, RemovingTheOnlyEntryReleasesBothArraysAndTheNextAddStartsAfresh) {
  HAL_CWndMap m{};
  ASSERT_TRUE(WndMapAdd(&m, h(1), obj(10)));
  ASSERT_TRUE(WndMapRemoveAt(&m, 0));
  EXPECT_EQ(m.keys, nullptr);
  EXPECT_EQ(m.values, nullptr);
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(WndMapFind(&m, h(1)), -1);
  ASSERT_TRUE(WndMapAdd(&m, h(2), obj(20)));
  EXPECT_EQ(entries(m), (Entries{{h(2), obj(20)}}));
  WndMapRemoveAll(&m);
}

TEST(WndMap, AFailedGrowthOfEitherArrayLeavesTheCountUnchanged) {
  for (int skip : {0, 1}) {  // 0: the keys array fails; 1: the keys grow, the values fail
    SCOPED_TRACE(skip == 0 ? "keys" : "values");
    HAL_CWndMap m{};
    ASSERT_TRUE(WndMapAdd(&m, h(1), obj(10)));
    g_skip_growths = skip;
    g_failing_growths = 1;
    EXPECT_FALSE(WndMapAdd(&m, h(2), obj(20)));
    g_failing_growths = 0;
    g_skip_growths = 0;
    EXPECT_EQ(entries(m), (Entries{{h(1), obj(10)}}));
    EXPECT_EQ(WndMapFind(&m, h(2)), -1);
    // The map goes on working after the failure.
    ASSERT_TRUE(WndMapAdd(&m, h(3), obj(30)));
    EXPECT_EQ(entries(m), (Entries{{h(1), obj(10)}, {h(3), obj(30)}}));
    WndMapRemoveAll(&m);
  }
}

TEST(WndMap, AFailedShrinkKeepsTheLargerBlockAndStillDropsTheEntry) {
  struct Case {
    const char* name;
    int skip, failures;
    bool keys_kept, values_kept;
  };
  const Case cases[] = {
      {"both", 0, 2, true, true},
      {"keys", 0, 1, true, false},
      {"values", 1, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HAL_CWndMap m{};
    for (uintptr_t i = 1; i <= 3; ++i) ASSERT_TRUE(WndMapAdd(&m, h(i), obj(i * 10)));
    HWND* keys = m.keys;
    HAL_CWndProc** values = m.values;
    g_skip_growths = c.skip;
    g_failing_growths = c.failures;
    ASSERT_TRUE(WndMapRemoveAt(&m, 0));
    g_failing_growths = 0;
    g_skip_growths = 0;
    if (c.keys_kept) {
      EXPECT_EQ(m.keys, keys);
    }
    if (c.values_kept) {
      EXPECT_EQ(m.values, values);
    }
    EXPECT_EQ(entries(m), (Entries{{h(2), obj(20)}, {h(3), obj(30)}}));
    ASSERT_TRUE(WndMapAdd(&m, h(4), obj(40)));
    EXPECT_EQ(entries(m), (Entries{{h(2), obj(20)}, {h(3), obj(30)}, {h(4), obj(40)}}));
    WndMapRemoveAll(&m);
  }
}

TEST(WndMapDeathTest, AccessOutsideTheMapEndsTheProcessWithArrayBoundsExceeded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HAL_CWndMap m{};
  ASSERT_TRUE(WndMapAdd(&m, h(1), obj(10)));
  for (int index : {-1, 1}) {
    EXPECT_EXIT(WndMapValueAt(&m, index), ::testing::ExitedWithCode(0x8C),
                "0xC000008C \\(array bounds exceeded\\), non-continuable")
        << index;
  }
  WndMapRemoveAll(&m);
}

// Windows of a class whose own procedure answers a private message, so that a test sees whose
// procedure a message reached.
constexpr UINT kWhoAreYou = WM_APP + 1;
constexpr LRESULT kClassAnswer = 0x5151;
constexpr LRESULT kObjectAnswer = 0x0B0B;

LRESULT CALLBACK class_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kWhoAreYou) return kClassAnswer;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class Probe : public HAL_CWndProc {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    last_hwnd_seen = m_hWnd;
    if (msg == kWhoAreYou) return kObjectAnswer;
    return HAL_CWndProc::WindowProc(msg, wp, lp);
  }
  WNDPROC old_proc() const { return m_pfnOldProc; }
  HWND last_hwnd_seen = nullptr;
};

class Subclassing : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = class_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MapProbe";
    RegisterClassW(&wc);
    for (HWND& w : windows_)
      w = CreateWindowExW(0, L"MapProbe", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  }
  void TearDown() override {
    for (HWND w : windows_)
      if (w) DestroyWindow(w);
  }
  static WNDPROC proc_of(HWND w) { return reinterpret_cast<WNDPROC>(GetWindowLongW(w, GWL_WNDPROC)); }
  static LRESULT ask(HWND w) { return SendMessageW(w, kWhoAreYou, 0, 0); }

  HWND windows_[2] = {};
};

TEST_F(Subclassing, AttachedWindowsReachTheObjectAndDetachingPutsTheProcedureBack) {
  HWND a = windows_[0];
  const int before = HAL_CWndProc::s_pWndMap->count;  // the program's two bars are alive too
  {
    Probe p;
    EXPECT_EQ(p.Subclass(a), reinterpret_cast<LONG_PTR>(class_proc));
    EXPECT_EQ(proc_of(a), &HAL_CWndProc::StaticWndProc);
    EXPECT_EQ(p.GetHwnd(), a);
    EXPECT_EQ(ask(a), kObjectAnswer);
    EXPECT_EQ(p.last_hwnd_seen, a);
    EXPECT_EQ(HAL_CWndProc::s_pWndMap->count, before + 1);

    p.Unsubclass();
    EXPECT_EQ(proc_of(a), class_proc);
    EXPECT_EQ(p.GetHwnd(), nullptr);
    EXPECT_EQ(p.old_proc(), nullptr);
    EXPECT_EQ(HAL_CWndProc::s_pWndMap->count, before);
    EXPECT_EQ(ask(a), kClassAnswer);

    p.Unsubclass();  // detached: nothing to do
    EXPECT_EQ(HAL_CWndProc::s_pWndMap->count, before);

    p.Subclass(a);
  }
  // The destructor detaches as well.
  EXPECT_EQ(proc_of(a), class_proc);
  EXPECT_EQ(WndMapFind(HAL_CWndProc::s_pWndMap, a), -1);
}

TEST_F(Subclassing, SubclassingAnotherWindowDetachesTheFirst) {
  HWND a = windows_[0], b = windows_[1];
  Probe p;
  p.Subclass(a);
  p.Subclass(b);
  EXPECT_EQ(proc_of(a), class_proc);
  EXPECT_EQ(proc_of(b), &HAL_CWndProc::StaticWndProc);
  EXPECT_EQ(WndMapFind(HAL_CWndProc::s_pWndMap, a), -1);
  int index = WndMapFind(HAL_CWndProc::s_pWndMap, b);
  ASSERT_GE(index, 0);
  EXPECT_EQ(WndMapValueAt(HAL_CWndProc::s_pWndMap, index), &p);
  EXPECT_EQ(ask(a), kClassAnswer);
  EXPECT_EQ(ask(b), kObjectAnswer);
  EXPECT_EQ(p.old_proc(), class_proc);
}

TEST_F(Subclassing, AWindowOutsideTheMapGetsTheDefaultProcedure) {
  HWND a = windows_[0];
  SetWindowLongW(a, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HAL_CWndProc::StaticWndProc));
  // The class's own answer is gone; the default procedure answers 0, and real work such as the
  // window text is done as DefWindowProcW does it.
  EXPECT_EQ(ask(a), 0);
  SetWindowTextW(a, L"plain");
  WCHAR text[16] = {};
  GetWindowTextW(a, text, 16);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), u"plain");

  // An entry without an object, and no map at all, are answered the same way.
  ASSERT_TRUE(WndMapAdd(HAL_CWndProc::s_pWndMap, a, nullptr));
  EXPECT_EQ(ask(a), 0);
  WndMapRemoveAt(HAL_CWndProc::s_pWndMap, WndMapFind(HAL_CWndProc::s_pWndMap, a));
  HAL_CWndMap* map = HAL_CWndProc::s_pWndMap;
  HAL_CWndProc::s_pWndMap = nullptr;
  EXPECT_EQ(ask(a), 0);
  HAL_CWndProc::s_pWndMap = map;
  SetWindowLongW(a, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(class_proc));
}

TEST_F(Subclassing, AWindowDestroyedWhileAttachedKeepsItsEntryUntilUnsubclass) {
  HWND a = windows_[0];
  Probe p;
  p.Subclass(a);
  DestroyWindow(a);
  windows_[0] = nullptr;
  int index = WndMapFind(HAL_CWndProc::s_pWndMap, a);
  ASSERT_GE(index, 0);
  EXPECT_EQ(WndMapValueAt(HAL_CWndProc::s_pWndMap, index), &p);
  EXPECT_EQ(p.GetHwnd(), a);

  p.Unsubclass();
  EXPECT_EQ(WndMapFind(HAL_CWndProc::s_pWndMap, a), -1);
  EXPECT_EQ(p.GetHwnd(), nullptr);
  EXPECT_EQ(p.old_proc(), nullptr);
}

TEST_F(Subclassing, AFailedGrowthStillReplacesTheProcedureAndTheWindowGetsDefaultBehaviour) {
  HWND a = windows_[0];
  Probe p;
  g_failing_growths = 1;
  p.Subclass(a);
  g_failing_growths = 0;
  EXPECT_EQ(proc_of(a), &HAL_CWndProc::StaticWndProc);
  EXPECT_EQ(WndMapFind(HAL_CWndProc::s_pWndMap, a), -1);
  EXPECT_EQ(ask(a), 0);
  p.Unsubclass();
  EXPECT_EQ(proc_of(a), class_proc);
}

// The map lives from the first object to the last. The program's two static bars exist in this
// process from the start, so they are destroyed here as they would be at exit, and made again.
TEST(WndMapLife, TheLastObjectFreesTheMapAndTheNextMakesANewOne) {
  ASSERT_EQ(HAL_CWndProc::s_nInstanceCount, 2);
  ASSERT_NE(HAL_CWndProc::s_pWndMap, nullptr);
  g_SecondBar.~BB_CBmpProgress();
  EXPECT_EQ(HAL_CWndProc::s_nInstanceCount, 1);
  EXPECT_NE(HAL_CWndProc::s_pWndMap, nullptr);  // the second-last keeps it
  g_MainBar.~BB_CBmpProgress();
  EXPECT_EQ(HAL_CWndProc::s_nInstanceCount, 0);
  EXPECT_EQ(HAL_CWndProc::s_pWndMap, nullptr);

  {
    HAL_CWndProc fresh;
    ASSERT_NE(HAL_CWndProc::s_pWndMap, nullptr);
    EXPECT_EQ(HAL_CWndProc::s_pWndMap->count, 0);
    EXPECT_EQ(HAL_CWndProc::s_pWndMap->keys, nullptr);
    EXPECT_EQ(HAL_CWndProc::s_nInstanceCount, 1);
  }
  EXPECT_EQ(HAL_CWndProc::s_pWndMap, nullptr);

  // Back as they were, for the destructors that run at exit.
  new (&g_MainBar) BB_CBmpProgress();
  new (&g_SecondBar) BB_CBmpProgress();
  EXPECT_EQ(HAL_CWndProc::s_nInstanceCount, 2);
  EXPECT_NE(HAL_CWndProc::s_pWndMap, nullptr);
}

}  // namespace
