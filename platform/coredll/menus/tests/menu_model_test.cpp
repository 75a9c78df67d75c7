// Menus built and changed by calls: items added, changed and removed by command and by
// position, enabled, checked and radio-checked states, item records, and bad handles.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "coredll/gwes/tests/support.h"

namespace {

// cbSize must hold the full record size, since a shorter record is refused with
// ERROR_INVALID_PARAMETER. Fields without a parameter, such as dwTypeData, cch and hSubMenu, start
// as zero, and a caller that wants text sets the first two itself.
MENUITEMINFOW info(UINT mask, UINT type = 0, UINT state = 0, UINT id = 0) {
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = mask;
  mii.fType = type;
  mii.fState = state;
  mii.wID = id;
  return mii;
}

// A menu written as text: each item "text=id" with a state mark (* checked, ~ grayed, o radio),
// "-" for a separator, "text>[...]" for a submenu.
std::string describe(HMENU menu) {
  std::string out;
  // A handle that names no menu counts as -1, so the loop is skipped and the text comes out empty.
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (i) out += " ";
    // The record is built anew for each item because GetMenuItemInfoW writes the text's length
    // into cch, which would otherwise pass for the next item's buffer size.
    MENUITEMINFOW mii = info(MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU);
    wchar_t buf[64];
    mii.dwTypeData = buf;
    mii.cch = 64;
    GetMenuItemInfoW(menu, UINT(i), TRUE, &mii);
    // Separators leave the loop body before buf is read, as the buffer is not initialised and a
    // separator has no text to put there.
    if (mii.fType & MFT_SEPARATOR) {
      out += "-";
      continue;
    }
    // Narrowing each character this way keeps plain ASCII intact, which is all that the items in
    // these tests use.
    for (wchar_t* c = buf; *c; ++c) out += char(*c);
    if (mii.hSubMenu) {
      // The recursion writes a submenu in place. A popup item's own id and state marks are left
      // out, so a check on "b" itself would not show.
      out += ">[" + describe(mii.hSubMenu) + "]";
      continue;
    }
    out += "=" + std::to_string(mii.wID);
    // The radio type matters just when the item is checked. The check mark comes before the gray
    // one, so a grayed radio choice with command 5 reads "=5o~".
    if (mii.fState & MFS_CHECKED) out += (mii.fType & MFT_RADIOCHECK) ? "o" : "*";
    if (mii.fState & MFS_GRAYED) out += "~";
  }
  return out;
}

class MenuModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    // a=1 b>[c=3 d=4] e=5
    menu = CreatePopupMenu();
    // Once appended with MF_POPUP, sub belongs to menu and is destroyed with it, which is why
    // TearDown destroys menu alone.
    sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 3, L"c");
    AppendMenuW(sub, MF_STRING, 4, L"d");
    AppendMenuW(menu, MF_STRING, 1, L"a");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"b");
    AppendMenuW(menu, MF_STRING, 5, L"e");
  }
  void TearDown() override { DestroyMenu(menu); }
  HMENU menu = nullptr;
  HMENU sub = nullptr;
};

TEST_F(MenuModel, EditsByCommandAndByPosition) {
  struct Case {
    const char* what;
    // Both handles are passed in at the call, so an edit works on the menus just rebuilt for its
    // case.
    std::function<BOOL(HMENU, HMENU)> edit;
    const char* after;
  } cases[] = {
      {"insert by position", [](HMENU m, HMENU) { return InsertMenuW(m, 1, MF_BYPOSITION, 9, L"x"); },
       "a=1 x=9 b>[c=3 d=4] e=5"},
      {"insert past the end appends", [](HMENU m, HMENU) { return InsertMenuW(m, 77, MF_BYPOSITION, 9, L"x"); },
       "a=1 b>[c=3 d=4] e=5 x=9"},
      {"insert before a command of a submenu", [](HMENU m, HMENU) { return InsertMenuW(m, 4, MF_BYCOMMAND, 9, L"x"); },
       "a=1 b>[c=3 x=9 d=4] e=5"},
      {"insert a separator", [](HMENU m, HMENU) { return InsertMenuW(m, 5, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr); },
       "a=1 b>[c=3 d=4] - e=5"},
      {"modify by command", [](HMENU m, HMENU) { return ModifyMenuW(m, 3, MF_BYCOMMAND | MF_GRAYED, 8, L"z"); },
       "a=1 b>[z=8~ d=4] e=5"},
      {"modify by position", [](HMENU m, HMENU) { return ModifyMenuW(m, 0, MF_BYPOSITION | MF_CHECKED, 1, L"A"); },
       "A=1* b>[c=3 d=4] e=5"},
      {"delete by command", [](HMENU m, HMENU) { return DeleteMenu(m, 4, MF_BYCOMMAND); }, "a=1 b>[c=3] e=5"},
      {"delete by position", [](HMENU m, HMENU) { return DeleteMenu(m, 2, MF_BYPOSITION); }, "a=1 b>[c=3 d=4]"},
      {"remove a popup", [](HMENU m, HMENU) { return RemoveMenu(m, 1, MF_BYPOSITION); }, "a=1 e=5"},
      {"set item info", [](HMENU m, HMENU) {
         // The item is looked up by command 5 and its id, state and text change together, so "e=5"
         // becomes "f=6~" and keeps its place.
         MENUITEMINFOW mii = info(MIIM_ID | MIIM_STATE | MIIM_TYPE, MFT_STRING, MFS_GRAYED, 6);
         mii.dwTypeData = const_cast<LPWSTR>(L"f");
         return SetMenuItemInfoW(m, 5, FALSE, &mii);
       },
       "a=1 b>[c=3 d=4] f=6~"},
      {"insert item info", [](HMENU m, HMENU) {
         // Without MIIM_STATE the new item takes the default state and so shows no mark. TRUE
         // makes the 0 a position, which puts it ahead of "a".
         MENUITEMINFOW mii = info(MIIM_ID | MIIM_TYPE, MFT_STRING, 0, 7);
         mii.dwTypeData = const_cast<LPWSTR>(L"g");
         return InsertMenuItemW(m, 0, TRUE, &mii);
       },
       "g=7 a=1 b>[c=3 d=4] e=5"},
  };
  for (const Case& c : cases) {
    // The fixture has already built one menu, and each case leaves an edited one. Destroying it
    // before SetUp overwrites the handles gives each case the same starting tree.
    TearDown();
    SetUp();
    EXPECT_TRUE(c.edit(menu, sub)) << c.what;
    EXPECT_EQ(describe(menu), c.after) << c.what;
  }
}

TEST_F(MenuModel, EditsOfMissingItemsFailAndChangeNothing) {
  // One description serves for all cases, since each edit must fail and leave the same menu as it
  // was.
  const std::string before = describe(menu);
  struct Case {
    const char* what;
    std::function<BOOL()> edit;
    DWORD error;
  } cases[] = {
      {"insert before no command", [&] { return InsertMenuW(menu, 42, MF_BYCOMMAND, 9, L"x"); }, ERROR_MENU_ITEM_NOT_FOUND},
      {"modify past the end", [&] { return ModifyMenuW(menu, 3, MF_BYPOSITION, 9, L"x"); }, ERROR_MENU_ITEM_NOT_FOUND},
      {"delete no command", [&] { return DeleteMenu(menu, 42, MF_BYCOMMAND); }, ERROR_MENU_ITEM_NOT_FOUND},
      {"a menu as its own submenu", [&] { return AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), L"loop"); },
       ERROR_INVALID_PARAMETER},
      {"a submenu that is no menu", [&] { return AppendMenuW(menu, MF_POPUP, 0x1234, L"x"); }, ERROR_INVALID_MENU_HANDLE},
      {"owner-drawn items", [&] { return AppendMenuW(menu, MF_OWNERDRAW, 9, nullptr); }, ERROR_NOT_SUPPORTED},
      {"a record too small", [&] {
         MENUITEMINFOW mii = info(MIIM_ID);
         // Four bytes short of the full record, with a mask and command that would otherwise be
         // valid, so the size alone causes the refusal.
         mii.cbSize -= 4;
         return SetMenuItemInfoW(menu, 1, FALSE, &mii);
       },
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Clearing the error first keeps a code left by the case before from passing as this one's.
    SetLastError(0);
    EXPECT_FALSE(c.edit()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    EXPECT_EQ(describe(menu), before) << c.what;
  }
}

TEST_F(MenuModel, EnableCheckAndRadioReturnTheStateBefore) {
  EXPECT_EQ(EnableMenuItem(menu, 3, MF_BYCOMMAND | MF_GRAYED), DWORD(MF_ENABLED));
  // The second call reports the gray state set by the first and undoes it, so "c" carries no mark
  // in the description below.
  EXPECT_EQ(EnableMenuItem(menu, 3, MF_BYCOMMAND | MF_ENABLED), DWORD(MF_GRAYED));
  // Position 2 is "e", which stays grayed for the rest of the test.
  EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYPOSITION | MF_GRAYED), DWORD(MF_ENABLED));
  EXPECT_EQ(CheckMenuItem(menu, 1, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 1, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_CHECKED));
  // A missing item gives 0xFFFFFFFF, which can't be confused with MF_ENABLED or MF_UNCHECKED, both
  // zero.
  EXPECT_EQ(EnableMenuItem(menu, 42, MF_BYCOMMAND), 0xFFFFFFFF);
  EXPECT_EQ(CheckMenuItem(menu, 7, MF_BYPOSITION), 0xFFFFFFFF);
  EXPECT_EQ(describe(menu), "a=1* b>[c=3 d=4] e=5~");

  // A radio group by command lies in the menu holding the item checked.
  EXPECT_TRUE(CheckMenuRadioItem(menu, 3, 4, 4, MF_BYCOMMAND));
  EXPECT_EQ(describe(menu), "a=1* b>[c=3 d=4o] e=5~");
  // Choosing 3 also clears 4, as a radio group keeps one choice within its range.
  EXPECT_TRUE(CheckMenuRadioItem(menu, 3, 4, 3, MF_BYCOMMAND));
  EXPECT_EQ(describe(menu), "a=1* b>[c=3o d=4] e=5~");
  // By position, in the menu given; the check outside the range is refused.
  EXPECT_TRUE(CheckMenuRadioItem(menu, 0, 2, 2, MF_BYPOSITION));
  // Positions 0 to 2 cover "a", "b" and "e": "a" loses its check, and "e" gains the radio mark
  // while staying grayed. The mark on "c" survives because the submenu is outside the range.
  EXPECT_EQ(describe(menu), "a=1 b>[c=3o d=4] e=5o~");
  EXPECT_FALSE(CheckMenuRadioItem(menu, 0, 1, 2, MF_BYPOSITION));
}

TEST_F(MenuModel, DestroyedHandlesNameNothing) {
  HMENU other = CreatePopupMenu();
  AppendMenuW(other, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"inner");
  // The inner menu's handle was never stored, so it is fetched before the edit that destroys it.
  HMENU inner = GetSubMenu(other, 0);
  EXPECT_TRUE(ModifyMenuW(other, 0, MF_BYPOSITION, 2, L"plain")) << "the submenu it opened goes";
  EXPECT_FALSE(IsMenu(inner));
  EXPECT_TRUE(DestroyMenu(other));
  EXPECT_FALSE(DestroyMenu(other));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
  // Creating a menu right after the destruction lets it take the freed slot, the case in which an
  // old handle could reach a new menu.
  HMENU reused = CreatePopupMenu();
  EXPECT_NE(reused, other) << "a slot taken again has a new generation";
  EXPECT_EQ(GetMenuItemCount(other), -1);
  EXPECT_FALSE(AppendMenuW(other, MF_STRING, 1, L"x"));
  // The append through the old handle must not have landed in the new menu.
  EXPECT_EQ(GetMenuItemCount(reused), 0);
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(uintptr_t{5})));
  DestroyMenu(reused);
  // RemoveMenu leaves the submenu to the caller.
  EXPECT_TRUE(RemoveMenu(menu, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));
  // After the removal, TearDown's DestroyMenu no longer reaches sub, so the test destroys it here.
  EXPECT_TRUE(DestroyMenu(sub));
}

TEST_F(MenuModel, ItemInfoTellsTheTextLengthAndCutsItToTheBuffer) {
  MENUITEMINFOW mii = info(MIIM_TYPE);
  // With no buffer given, the call still succeeds and reports the length of "b", which is 1.
  EXPECT_TRUE(GetMenuItemInfoW(menu, 1, TRUE, &mii));
  EXPECT_EQ(mii.cch, 1u);
  AppendMenuW(menu, MF_STRING, 6, L"longer text");
  wchar_t buf[4];
  mii.dwTypeData = buf;
  // Four characters of room hold three letters and the terminator, so "longer text" is cut to
  // "lon", while cch comes back as the full length, 11.
  mii.cch = 4;
  EXPECT_TRUE(GetMenuItemInfoW(menu, 6, FALSE, &mii));
  EXPECT_EQ(std::wstring(buf), L"lon");
  EXPECT_EQ(mii.cch, 11u);
  EXPECT_EQ(GetMenuStringW(menu, 6, nullptr, 0, MF_BYCOMMAND), 11);
  EXPECT_EQ(GetMenuItemID(menu, 1), 0xFFFFFFFF) << "a popup has no command";
  // For a popup, the item count of its submenu sits above the low byte of flags: two items give
  // 0x200, and with MF_POPUP 0x210.
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), UINT(2 << 8 | MF_POPUP));
}

}  // namespace
