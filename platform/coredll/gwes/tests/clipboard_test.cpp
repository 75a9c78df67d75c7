// The clipboard calls in one process: what needs the clipboard open, the handles handed in and
// out, the text formats made from each other, and the formats listed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "coredll/gwes/tests/support.h"

namespace {

HLOCAL block(const void* data, size_t size) {
  HLOCAL h = LocalAlloc(LMEM_MOVEABLE, UINT(size));
  std::memcpy(LocalLock(h), data, size);
  LocalUnlock(h);
  return h;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override { ce::test::boot_virtual_device(); }
};

TEST_F(Clipboard, CallsThatNeedItOpenFailWithTheReason) {
  HLOCAL h = block(u"x", 4);
  struct Call {
    const char* name;
    bool (*run)(HLOCAL);
  };
  const Call calls[] = {
      {"empty", [](HLOCAL) { return EmptyClipboard() != FALSE; }},
      {"set", [](HLOCAL h) { return SetClipboardData(CF_UNICODETEXT, h) != nullptr; }},
      {"get", [](HLOCAL) { return GetClipboardData(CF_UNICODETEXT) != nullptr; }},
      {"enumerate", [](HLOCAL) { return EnumClipboardFormats(0) != 0; }},
      {"close", [](HLOCAL) { return CloseClipboard() != FALSE; }},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_FALSE(c.run(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
  }
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);  // nothing to render later with
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetClipboardData(0, h), nullptr);
  EXPECT_TRUE(CloseClipboard());
  LocalFree(h);
}

TEST_F(Clipboard, TextComesInBothFormatsAndOutlivesTheOpen) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), owner);
  // Unterminated text is terminated; what follows a terminator is dropped.
  HLOCAL wide = block(u"caf\u00e9", 8);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, wide), wide);
  EXPECT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));  // made from it
  EXPECT_FALSE(IsClipboardFormatAvailable(2));
  EXPECT_EQ(CountClipboardFormats(), 2);

  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE got = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), got);  // the same handle while open
  EXPECT_EQ(LocalSize(got), 10u);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(LocalLock(got))), u"caf\u00e9");
  LocalUnlock(got);
  HANDLE ansi = GetClipboardData(CF_TEXT);
  ASSERT_NE(ansi, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(LocalLock(ansi))), "caf\xe9");  // the code page's
  LocalUnlock(ansi);
  EXPECT_EQ(EnumClipboardFormats(0), UINT(CF_UNICODETEXT));
  EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), UINT(CF_TEXT));
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);

  // ANSI text put there gives the wide text too; data of other formats is kept as it is.
  const char bytes[] = {1, 0, 2, 0};
  EXPECT_TRUE(SetClipboardData(CF_TEXT, block("hi", 3)));
  EXPECT_TRUE(SetClipboardData(7, block(bytes, 4)));
  EXPECT_TRUE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(LocalLock(GetClipboardData(CF_UNICODETEXT)))), u"hi");
  HANDLE raw = GetClipboardData(7);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(LocalSize(raw), 4u);
  EXPECT_EQ(std::memcmp(LocalLock(raw), bytes, 4), 0);
  EXPECT_TRUE(CloseClipboard());
  DestroyWindow(owner);
}

}  // namespace
