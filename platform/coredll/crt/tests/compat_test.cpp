// A handset unit that includes the C++ library's wide headers next to <windows.h> still
// compiles, and its calls (through std:: or not) reach the handset's 16-bit functions: the C
// library's 32-bit versions would give other answers for these strings.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "wide.h"

namespace {

TEST(Compat, StandardHeadersResolveToTheHandsetFunctions) {
  const wchar_t* text = L"Battery power remaining";
  EXPECT_EQ(std::wcslen(text), 23u);
  EXPECT_EQ(::wcslen(text), 23u);
  EXPECT_EQ(std::wcscmp(L"b", L"a"), 1);
  EXPECT_EQ(std::wcschr(text, L'p'), text + 8);  // the const overload of <cwchar>
  EXPECT_EQ(std::wcsstr(text, L"remaining"), text + 14);

  wchar_t buffer[16];
  EXPECT_EQ(std::swprintf(buffer, 16, L"%d %%", 40), 4);
  EXPECT_EQ(u8(buffer), "40 %");
  EXPECT_EQ(swprintf(buffer, L"%d", 7), 1);
  EXPECT_EQ(u8(buffer), "7");

  // The 16-bit strings of the handset: std::u16string and friends work beside them.
  std::map<std::u16string, int> names{{u"BAT2:", 2}};
  std::u16string key(reinterpret_cast<const char16_t*>(L"BAT2:"), std::wcslen(L"BAT2:"));
  EXPECT_EQ(names.at(key), 2);
  std::vector<int> v{3, 1, 2};
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v.front(), 1);
}

}  // namespace
