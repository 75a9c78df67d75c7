// Menus loaded from MENU resources, and damaged templates refused with the reason.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "coredll/gwes/tests/support.h"
#include "coredll/menus/menu_template.h"

namespace {

// The zeroed buffer makes the result empty if the call writes nothing. The cast relies on wchar_t
// being 16 bits wide, and text beyond 63 characters would be cut.
std::u16string text_at(HMENU menu, int pos) {
  wchar_t buf[64] = {};
  GetMenuStringW(menu, UINT(pos), buf, 64, MF_BYPOSITION);
  return reinterpret_cast<char16_t*>(buf);
}

TEST(MenuResource, LoadsTheTreeOfPopupsItemsAndStates) {
  ce::test::boot_virtual_device();
  HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100));
  ASSERT_NE(bar, nullptr);
  // The counts are asserted, not just expected, because the positions used below depend on them.
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(text_at(bar, 0), u"&File");
  EXPECT_EQ(text_at(bar, 1), u"&View");
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(GetMenuItemCount(file), 5);
  // Position 3 is missing from the table because it is a popup, which is fetched as a submenu
  // further down.
  struct Case {
    int pos;
    UINT id;
    UINT state;
    const char16_t* text;
  } cases[] = {
      {0, 101, MF_ENABLED, u"&New"},    {1, 102, MF_GRAYED, u"&Open..."},
      {2, 0, MF_SEPARATOR, u""},        {4, 103, MF_ENABLED, u"E&xit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetMenuItemID(file, c.pos), c.id) << c.pos;
    EXPECT_EQ(GetMenuState(file, UINT(c.pos), MF_BYPOSITION), c.state) << c.pos;
    EXPECT_EQ(text_at(file, c.pos), c.text) << c.pos;
  }
  HMENU recent = GetSubMenu(file, 3);
  ASSERT_NE(recent, nullptr);
  // Command 111 is looked up from the bar, though it lies in a menu below it.
  EXPECT_EQ(GetMenuState(bar, 111, MF_BYCOMMAND), UINT(MF_CHECKED)) << "commands are found in nested submenus";
  EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 1), 0), 201u);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file)) << "destroying the bar destroys its submenus";
  EXPECT_FALSE(IsMenu(recent));
}

TEST(MenuResource, DamagedOrMissingResourcesAreRefused) {
  ce::test::boot_virtual_device();
  // These three ids give ERROR_BAD_FORMAT, while the unknown id 999 below gives a different error,
  // so a caller can tell damage from absence.
  for (int id : {200, 201, 202}) {
    SetLastError(0);
    EXPECT_EQ(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)), nullptr) << id;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT)) << id;
  }
  EXPECT_EQ(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// The reader names what is wrong and where.
TEST(MenuTemplate, ErrorsSayWhatAndWhere) {
  struct Case {
    std::vector<uint16_t> words;
    const char* error;
  } cases[] = {
      {{0}, "has no header"},
      {{1, 4, 0, 0}, "version 1"},
      {{0, 40}, "header size 40"},
      {{0, 0, 0x0080, 7, 'A'}, "runs past the end"},
      {{0, 0, 0x0010, 'A', 0}, "ends inside a menu at byte 10"},
      {{0, 0, 0x8080, 7, 'A', 0}, "flags 0x8000 unknown at byte 4"},
  };
  for (const Case& c : cases) {
    std::vector<ce::menus::TemplateItem> items;
    std::string error;
    // The words are viewed as bytes, so offsets in the messages are twice the word index. Flags
    // after the two header words are at byte 4, and a template of five words ends at byte 10.
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(c.words.data()), c.words.size() * 2);
    EXPECT_FALSE(ce::menus::parse_menu_template(bytes, items, error)) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // Nesting deeper than the reader follows.
  std::vector<uint16_t> deep{0, 0};
  // Each round opens a popup named "P" and none is ever closed. The data also ends too early, so
  // the message is checked to make sure that the depth limit was what stopped the reader.
  for (int i = 0; i < 40; ++i) deep.insert(deep.end(), {0x0010, 'P', 0});
  std::vector<ce::menus::TemplateItem> items;
  std::string error;
  EXPECT_FALSE(ce::menus::parse_menu_template(std::span(reinterpret_cast<const uint8_t*>(deep.data()), deep.size() * 2),
                                              items, error));
  EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
}

}  // namespace
