// The soft-key menu bar built from resources: its keys' texts, commands and menus, the keys
// pressed by the stylus and by the hardware soft keys, the bar's messages, and damaged bars.
#include <windows.h>
#include <aygshell.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/support.h"

namespace {

namespace input = ce::gwes::input;

struct Seen {
  std::vector<WPARAM> commands;
  std::vector<UINT> keys;               // WM_KEYDOWN the window itself got
  std::vector<UINT> while_menu_opens;  // keys pressed when the menu opens
};
Seen g_seen;

LRESULT CALLBACK owner_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_COMMAND:
      g_seen.commands.push_back(wp);
      return 0;
    case WM_KEYDOWN:
      g_seen.keys.push_back(UINT(wp));
      return 0;
    case WM_INITMENUPOPUP:
      for (UINT vk : g_seen.while_menu_opens) input::key(vk);
      return 0;
  }
  return DefWindowProcW(h, m, wp, lp);
}

class SoftKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = owner_proc;
    wc.lpszClassName = L"Owner";
    RegisterClassW(&wc);
    owner = CreateWindowExW(0, L"Owner", L"notes", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    SetFocus(owner);
    g_seen = Seen{};
  }
  HWND bar(UINT id, DWORD flags = 0) {
    SHMENUBARINFO mb{};
    mb.cbSize = sizeof mb;
    mb.hwndParent = owner;
    mb.dwFlags = flags;
    mb.nToolBarId = id;
    mb.hInstRes = GetModuleHandleW(nullptr);
    return SHCreateMenuBar(&mb) ? mb.hwndMB : nullptr;
  }
  static std::wstring key_text(HWND bar, int index) {
    wchar_t text[32] = {};
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = text;
    info.cchText = 32;
    SendMessageW(bar, TB_GETBUTTONINFOW, WPARAM(index), reinterpret_cast<LPARAM>(&info));
    return text;
  }
  static void tap_key(HWND bar, bool right) {
    RECT r{};
    GetWindowRect(bar, &r);
    input::tap(right ? r.right - 20 : r.left + 20, (r.top + r.bottom) / 2);
    ce::test::pump_messages();
  }
  static void press(UINT vk) {
    input::key(vk);
    ce::test::pump_messages();
  }
  HWND owner = nullptr;
};

TEST_F(SoftKeys, ABarResourceNamesTheKeysAndTheirMenus) {
  HWND mb = bar(200);
  ASSERT_NE(mb, nullptr);
  EXPECT_EQ(key_text(mb, 0), L"New");
  EXPECT_EQ(key_text(mb, 1), L"Menu");
  auto menu = reinterpret_cast<HMENU>(SendMessageW(mb, SHCMBM_GETMENU, 0, 0));
  auto key_menu = reinterpret_cast<HMENU>(SendMessageW(mb, SHCMBM_GETSUBMENU, 0, 102));
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(key_menu, GetSubMenu(menu, 0));
  EXPECT_EQ(SendMessageW(mb, SHCMBM_GETSUBMENU, 0, 101), 0) << "a command key opens no menu";
  EXPECT_EQ(GetMenuItemCount(key_menu), 4);

  // The command key sends its command at once, by the stylus and by the left soft key, which
  // the bar takes from its window.
  tap_key(mb, false);
  press(VK_F1);
  EXPECT_EQ(g_seen.commands, (std::vector<WPARAM>{101, 101}));
  EXPECT_TRUE(g_seen.keys.empty());

  // The menu key opens its menu above it; the item chosen reaches the owner.
  g_seen = Seen{};
  g_seen.while_menu_opens = {VK_DOWN, VK_RETURN};
  press(VK_F2);
  EXPECT_EQ(g_seen.commands, (std::vector<WPARAM>{201}));
  g_seen.commands.clear();
  g_seen.while_menu_opens = {VK_UP, VK_RETURN};
  tap_key(mb, true);
  EXPECT_EQ(g_seen.commands, (std::vector<WPARAM>{203}));

  // Items are enabled through the bar's menu; a grayed one is not chosen.
  EnableMenuItem(key_menu, 201, MF_BYCOMMAND | MF_GRAYED);
  g_seen.commands.clear();
  g_seen.while_menu_opens = {VK_DOWN, VK_RETURN, VK_ESCAPE};
  press(VK_F2);
  EXPECT_TRUE(g_seen.commands.empty());

  // With the bar gone the soft keys are the window's again, and its menus go with it.
  DestroyWindow(mb);
  EXPECT_FALSE(IsMenu(menu));
  press(VK_F1);
  EXPECT_EQ(g_seen.keys, (std::vector<UINT>{VK_F1}));
}

TEST_F(SoftKeys, KeysAreDisabledAndRenamedThroughTheBar) {
  HWND mb = bar(200);
  ASSERT_NE(mb, nullptr);
  EXPECT_TRUE(SendMessageW(mb, TB_ENABLEBUTTON, 101, MAKELONG(FALSE, 0)));
  EXPECT_FALSE(SendMessageW(mb, TB_ENABLEBUTTON, 999, MAKELONG(FALSE, 0))) << "no such key";
  tap_key(mb, false);
  press(VK_F1);
  EXPECT_TRUE(g_seen.commands.empty()) << "a disabled key does nothing";

  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_TEXT | TBIF_STATE;
  info.pszText = const_cast<LPWSTR>(L"Send");
  info.fsState = TBSTATE_ENABLED;
  EXPECT_TRUE(SendMessageW(mb, TB_SETBUTTONINFOW, 101, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(key_text(mb, 0), L"Send");
  press(VK_F1);
  EXPECT_EQ(g_seen.commands, (std::vector<WPARAM>{101}));

  // Another menu for the menu key.
  HMENU other = CreatePopupMenu();
  AppendMenuW(other, MF_STRING, 77, L"Only");
  auto old = reinterpret_cast<HMENU>(SendMessageW(mb, SHCMBM_SETSUBMENU, 102, reinterpret_cast<LPARAM>(other)));
  EXPECT_TRUE(IsMenu(old));
  g_seen.commands.clear();
  g_seen.while_menu_opens = {VK_DOWN, VK_RETURN};
  press(VK_F2);
  EXPECT_EQ(g_seen.commands, (std::vector<WPARAM>{77}));
  DestroyMenu(other);
}

TEST_F(SoftKeys, AnAcceleratorOfAGrayedItemDoesNothing) {
  HWND mb = bar(200);
  ASSERT_NE(mb, nullptr);
  ACCEL keys[] = {{FVIRTKEY, VK_F5, 201}, {FVIRTKEY, VK_F6, 999}};
  HACCEL table = CreateAcceleratorTableW(keys, 2);
  auto translate = [&](UINT vk) {
    MSG m{owner, WM_KEYDOWN, vk, 0, 0, {0, 0}};
    return TranslateAcceleratorW(owner, table, &m);
  };
  EXPECT_EQ(translate(VK_F5), 1);
  EXPECT_EQ(translate(VK_F6), 1) << "a command no menu holds";
  auto key_menu = reinterpret_cast<HMENU>(SendMessageW(mb, SHCMBM_GETSUBMENU, 0, 102));
  EnableMenuItem(key_menu, 201, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(translate(VK_F5), 1) << "still the accelerator's key";
  EXPECT_EQ(g_seen.commands, (std::vector<WPARAM>{MAKEWPARAM(201, 1), MAKEWPARAM(999, 1)}));
  DestroyAcceleratorTable(table);
}

TEST_F(SoftKeys, AMenuResourceMakesTheKeys) {
  HWND mb = bar(300, SHCMBF_HMENU);
  ASSERT_NE(mb, nullptr);
  EXPECT_EQ(key_text(mb, 0), L"Done");
  EXPECT_EQ(key_text(mb, 1), L"Tools");
  press(VK_F1);
  g_seen.while_menu_opens = {VK_DOWN, VK_RETURN};
  press(VK_F2);
  EXPECT_EQ(g_seen.commands, (std::vector<WPARAM>{301, 311}));
}

TEST_F(SoftKeys, DamagedOrMissingBarsAreRefused) {
  struct Case {
    UINT id;
    DWORD flags;
    DWORD error;
  } cases[] = {
      {401, 0, ERROR_BAD_FORMAT},                  // fewer buttons than it says
      {402, 0, ERROR_BAD_FORMAT},                  // a popup the menu lacks
      {403, 0, ERROR_BAD_FORMAT},                  // a menu that does not exist
      {999, 0, ERROR_RESOURCE_NAME_NOT_FOUND},     // no such bar
      {999, SHCMBF_HMENU, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(bar(c.id, c.flags), nullptr) << c.id;
    EXPECT_EQ(GetLastError(), c.error) << c.id;
  }
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.bottom, 320) << "a refused bar takes no room";
}

}  // namespace
