// MultiByteToWideChar and WideCharToMultiByte: the three code pages, sizes and errors.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "base/utf.h"

namespace {

// Checks both conversion calls against fixed byte and text pairs. Two helpers convert in the usual
// two steps, asking for the size with no buffer and then converting into exactly that much room,
// and expect both steps to give the same count. The page table runs each row in both directions
// through them. The later tests cover what the table cannot: NUL counting, default characters,
// glyph forms, ill-formed input and refused arguments, several of them by calling the functions
// directly.
std::u16string to_wide(UINT cp, const std::string& bytes, DWORD flags = 0) {
  int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(n, u'\0');
  EXPECT_EQ(MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()),
                                reinterpret_cast<LPWSTR>(out.data()), n),
            n);
  return out;
}

// The default character and the flag pointer go into the sizing call as well, so both calls work
// under the same conditions. After the return, `used_default` holds what the second call wrote.
std::string to_bytes(UINT cp, const std::u16string& text, BOOL* used_default = nullptr, LPCSTR default_char = nullptr) {
  auto w = reinterpret_cast<LPCWSTR>(text.data());
  int n = WideCharToMultiByte(cp, 0, w, static_cast<int>(text.size()), nullptr, 0, default_char, used_default);
  std::string out(n, '\0');
  EXPECT_EQ(WideCharToMultiByte(cp, 0, w, static_cast<int>(text.size()), out.data(), n, default_char, used_default), n);
  return out;
}

struct PageCase {
  UINT code_page;
  std::string bytes;
  std::u16string text;
};

class CodePages : public ::testing::TestWithParam<PageCase> {};

// Both directions of each page, including the Western page's 0x80-0x9F block (and its five
// unassigned bytes, which stand for the control characters of the same value) and the OEM
// page's box drawing and Greek.
TEST_P(CodePages, ConvertBothWays) {
  const PageCase& c = GetParam();
  EXPECT_EQ(to_wide(c.code_page, c.bytes), c.text);
  // Starts as TRUE so that the check below passes only if the call itself writes FALSE.
  BOOL used = TRUE;
  // UTF-8 gets no flag pointer because the call refuses one for that page, as ErrorsSayWhy checks.
  EXPECT_EQ(to_bytes(c.code_page, c.text, c.code_page == CP_UTF8 ? nullptr : &used), c.bytes);
  if (c.code_page != CP_UTF8) {
    EXPECT_FALSE(used);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePages,
    ::testing::Values(PageCase{CP_ACP, "caf\xE9 \x80 5", u"café € 5"},
                      PageCase{1252, "\x82\x83\x84\x85\x8A\x8C\x91\x92\x93\x94\x96\x97\x99\x9C\x9F",
                               u"‚ƒ„…ŠŒ‘’“”–—™œŸ"},
                      PageCase{CP_ACP, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
                      PageCase{CP_OEMCP, "\x80\x81\xB0\xC9\xCD\xBB\xE0\xE1\xE3\xFF", u"Çü░╔═╗αßπ\u00A0"},
                      PageCase{437, "\xFB\xFC\xFD\xFE", u"√ⁿ²■"},
                      PageCase{CP_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"aé€\U0001F600"}));

TEST(Conversions, MinusOneCountsTheTerminatingNul) {
  WCHAR wide[8] = {};
  // With a length of -1 the NUL is converted and counted too: three letters give 4.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8), 4);
  EXPECT_EQ(ce::view16(wide), u"abc");
  // The x filler shows whether a NUL was written: without one the text would read on as "abcx" and
  // the string comparison would fail.
  char bytes[8] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, bytes, 8, nullptr, nullptr), 4);
  EXPECT_STREQ(bytes, "abc");
  // Two bytes make one character, and the NUL makes the size 2.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", -1, nullptr, 0), 2);
}

TEST(Conversions, UnmappableCharactersTakeTheDefault) {
  BOOL used = FALSE;
  EXPECT_EQ(to_bytes(CP_ACP, u"a\u0100b\U0001F600", &used), "a?b?");  // a pair is one character
  EXPECT_TRUE(used);
  EXPECT_EQ(to_bytes(CP_OEMCP, u"€", &used, "#"), "#");
  EXPECT_TRUE(used);
  // The Western page has its own byte for the euro sign, so the default is not needed and the
  // flag, still TRUE from the call before, must go back to FALSE.
  EXPECT_EQ(to_bytes(CP_ACP, u"€", &used, "#"), "\x80");
  EXPECT_FALSE(used);
}

TEST(Conversions, GlyphCharactersOfTheOemPage) {
  // Without the flag these bytes stay control characters; MB_USEGLYPHCHARS turns the same bytes
  // into the page's pictures.
  EXPECT_EQ(to_wide(CP_OEMCP, "\x01\x0D\x7F"), u"\x01\x0D\x7F");
  EXPECT_EQ(to_wide(CP_OEMCP, "\x01\x0D\x7F", MB_USEGLYPHCHARS), u"☺♪⌂");
}

TEST(Conversions, IllFormedUtf8) {
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  // The stray byte and the cut-off sequence at the end each become one U+FFFD, and the "b" between
  // them survives.
  EXPECT_EQ(to_wide(CP_UTF8, "a\xFF" "b\xC3"), u"a\uFFFDb\uFFFD");
  SetLastError(0);
  // Strict mode refuses bad input even when only the size is asked for.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  // U+FFFD written out is well formed.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xEF\xBF\xBD", 3, nullptr, 0), 1);
  // A lone surrogate: U+FFFD, or refused when asked.
  const std::u16string lone = u"a\xD800";
  EXPECT_EQ(to_bytes(CP_UTF8, lone), "a\xEF\xBF\xBD");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, reinterpret_cast<LPCWSTR>(lone.data()), 2, nullptr, 0,
                                nullptr, nullptr),
            0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(Conversions, ErrorsSayWhy) {
  // Two units of room: too little for the three letters of the "too small" rows and enough for the
  // one-letter sources, so those fail for the reason their row names.
  WCHAR wide[2];
  char bytes[2];
  BOOL used;
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
  // A row is a call that must return 0 and the error it must leave. The calls are lambdas so that
  // they run inside the loop, after the last error has been cleared.
  const Case cases[] = {
      {"too small", [&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2); }, ERROR_INSUFFICIENT_BUFFER},
      {"too small back", [&] { return WideCharToMultiByte(CP_ACP, 0, L"abc", 3, bytes, 2, nullptr, nullptr); },
       ERROR_INSUFFICIENT_BUFFER},
      {"unknown page", [&] { return MultiByteToWideChar(932, 0, "a", 1, wide, 2); }, ERROR_INVALID_PARAMETER},
      {"no source", [&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 2); }, ERROR_INVALID_PARAMETER},
      {"zero count", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 2); }, ERROR_INVALID_PARAMETER},
      {"count below -1", [&] { return WideCharToMultiByte(CP_ACP, 0, L"a", -2, bytes, 2, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"size without buffer", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 2); },
       ERROR_INVALID_PARAMETER},
      {"same buffer", [&] { return MultiByteToWideChar(CP_ACP, 0, bytes, 2, reinterpret_cast<LPWSTR>(bytes), 1); },
       ERROR_INVALID_PARAMETER},
      {"default char with UTF-8", [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", 1, bytes, 2, "?", nullptr); },
       ERROR_INVALID_PARAMETER},
      {"used default with UTF-8", [&] { return WideCharToMultiByte(CP_UTF8, 0, L"a", 1, bytes, 2, nullptr, &used); },
       ERROR_INVALID_PARAMETER},
      {"flags UTF-8 lacks", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 2); },
       ERROR_INVALID_FLAGS},
      {"composite forms", [&] { return MultiByteToWideChar(CP_ACP, MB_COMPOSITE, "a", 1, wide, 2); },
       ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    // Cleared for each row, or the error left by the row before could pass for this one's.
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

}  // namespace
