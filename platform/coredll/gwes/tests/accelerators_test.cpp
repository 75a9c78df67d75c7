// Accelerator tables from resources and from entries, and the keys TranslateAccelerator turns
// into commands.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "coredll/gwes/tests/support.h"

namespace {

// Holds the wParam of each WM_COMMAND in order of arrival. SetUp clears it after creating the
// window, so a test sees just its own commands.
std::vector<WPARAM> g_commands;

LRESULT CALLBACK command_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) g_commands.push_back(wp);
  return DefWindowProcW(h, m, wp, lp);
}

class Accelerators : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = command_proc;
    wc.lpszClassName = L"Commands";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, L"Commands", nullptr, WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    g_commands.clear();
  }
  int translate(HACCEL table, UINT message, WPARAM key) {
    MSG m{window, message, key, 0, 0, {0, 0}};
    return TranslateAccelerator(window, table, &m);
  }
  HWND window = nullptr;
};

TEST_F(Accelerators, KeysOfTheTableBecomeCommands) {
  HACCEL table = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(1));
  ASSERT_NE(table, nullptr);
  struct Case {
    UINT message;
    WPARAM key;
    int translated;
  } cases[] = {
      {WM_KEYDOWN, VK_F1, 1},   {WM_KEYUP, VK_F1, 0},      // only the key going down
      {WM_KEYDOWN, 'N', 0},                                 // control is not down
      {WM_CHAR, 'a', 1},        {WM_CHAR, 'A', 0},         {WM_KEYDOWN, 'A', 0},  // a character entry
      {WM_KEYDOWN, VK_F24, 1},  // the function keys' names
  };
  for (const Case& c : cases) EXPECT_EQ(translate(table, c.message, c.key), c.translated) << c.message << " " << c.key;
  // Three of the seven cases translate, in this order: F1 gives 101, 'a' gives 103 and F24 gives
  // 104. The high word 1 marks a command from an accelerator, so the first value is 0x00010065.
  // The exact match also shows that the refused keys sent nothing.
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(101, 1), MAKEWPARAM(103, 1), MAKEWPARAM(104, 1)}));
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_EQ(translate(table, WM_KEYDOWN, VK_F1), 0) << "a destroyed table translates nothing";
  EXPECT_FALSE(DestroyAcceleratorTable(table));
}

TEST_F(Accelerators, TablesMadeFromEntries) {
  // Each entry is flags, key and command. FVIRTKEY is matched against WM_KEYDOWN, no flag against
  // WM_CHAR and FALT against WM_SYSCHAR, which is why 'q' and 'x' are each tried with both
  // character messages below.
  ACCEL entries[] = {{FVIRTKEY, VK_RETURN, 7}, {0, 'q', 8}, {FALT, 'x', 9}};
  HACCEL table = CreateAcceleratorTable(entries, 3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(translate(table, WM_KEYDOWN, VK_RETURN), 1);
  EXPECT_EQ(translate(table, WM_CHAR, 'q'), 1);
  EXPECT_EQ(translate(table, WM_SYSCHAR, 'q'), 0) << "alt as the entry says";
  EXPECT_EQ(translate(table, WM_CHAR, 'x'), 0);
  EXPECT_EQ(translate(table, WM_SYSCHAR, 'x'), 1);
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(7, 1), MAKEWPARAM(8, 1), MAKEWPARAM(9, 1)}));
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_EQ(CreateAcceleratorTable(entries, 0), nullptr);
  // Key and command repeat the accepted 'q' entry, so the flag value 0x40 alone accounts for the
  // refusal.
  ACCEL bad[] = {{0x40, 'q', 8}};
  EXPECT_EQ(CreateAcceleratorTable(bad, 1), nullptr);
}

TEST_F(Accelerators, MissingOrDamagedTablesAndBadArgumentsAreRefused) {
  EXPECT_EQ(LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(9)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  // Resource 9 is reported as not found, while resource 2 is found but refused as a table, so the
  // two failures carry different error codes.
  EXPECT_EQ(LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
  HACCEL table = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(1));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(translate(nullptr, WM_KEYDOWN, VK_F1), 0);
  // A null table, window or message each yields 0, and the empty command list shows that nothing
  // was sent either.
  MSG m{window, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(nullptr, table, &m), 0);
  EXPECT_EQ(TranslateAccelerator(window, table, nullptr), 0);
  EXPECT_TRUE(g_commands.empty());
  DestroyAcceleratorTable(table);
}

}  // namespace
