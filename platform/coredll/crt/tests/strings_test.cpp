// The wide-string functions on 16-bit characters.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "wide.h"

namespace {

// Checks the wide-string functions on copying, comparing, searching, memory blocks, duplication
// and number parsing. The standard comparisons promise only the sign of their result, so sign
// reduces it to -1, 0 or 1 before it is held against the table. Searches are checked as offsets
// from the start of the text, and parses as a value plus the characters consumed. The range checks
// set errno to 0 first, because a successful parse does not clear an older error.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(Strings, LengthCopyAndConcatenate) {
  EXPECT_EQ(wcslen(L""), 0u);
  EXPECT_EQ(wcslen(L"Battery"), 7u);
  wchar_t buffer[32];
  EXPECT_EQ(wcscpy(buffer, L"Main"), buffer);
  EXPECT_EQ(wcscat(buffer, L" battery"), buffer);
  EXPECT_EQ(u8(buffer), "Main battery");
  // The count limits what is taken from the source, one of three marks here; the terminator comes
  // on top of it.
  wcsncat(buffer, L"!!!", 1);
  EXPECT_EQ(u8(buffer), "Main battery!");

  // wcsncpy pads with NULs and leaves a full copy unterminated.
  wchar_t padded[6] = {L'#', L'#', L'#', L'#', L'#', L'#'};
  wcsncpy(padded, L"ab", 4);
  EXPECT_EQ(padded[1], L'b');
  EXPECT_EQ(padded[2], L'\0');
  EXPECT_EQ(padded[3], L'\0');
  EXPECT_EQ(padded[4], L'#');
  wcsncpy(padded, L"abcdef", 3);
  EXPECT_EQ(padded[2], L'c');
  EXPECT_EQ(padded[3], L'\0');  // from before: nothing written past the count
}

TEST(Strings, Comparisons) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int cmp, icmp;
  };
  const Case cases[] = {
      {L"abc", L"abc", 0, 0},      {L"abc", L"abd", -1, -1},    {L"abc", L"ab", 1, 1},
      {L"ABC", L"abc", -1, 0},     {L"Ab", L"aC", -1, -1},      {L"\u00c9t\u00c9", L"\u00e9t\u00e9", -1, 0},
      {L"\u0416", L"\u0436", -1, 0}, {L"\uffff", L"a", 1, 1},   // code units compare unsigned
      {L"", L"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.a) + " vs " + u8(c.b));
    EXPECT_EQ(sign(wcscmp(c.a, c.b)), c.cmp);
    EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.icmp);
  }
  // The texts differ first at index 3, so a count of 3 finds them equal and a count of 4 reaches X
  // against Y.
  EXPECT_EQ(wcsncmp(L"abcX", L"abcY", 3), 0);
  EXPECT_LT(wcsncmp(L"abcX", L"abcY", 4), 0);
  EXPECT_EQ(_wcsnicmp(L"BAT2:", L"bat2:xyz", 5), 0);
  EXPECT_NE(_wcsnicmp(L"BAT2:", L"bat3:", 5), 0);
}

TEST(Strings, Searching) {
  const wchar_t* s = L"a\\b\\c";
  EXPECT_EQ(wcschr(s, L'\\'), s + 1);
  EXPECT_EQ(wcsrchr(s, L'\\'), s + 3);
  // The terminator belongs to the searched text, so looking for it gives the end, offset 5.
  EXPECT_EQ(wcschr(s, L'\0'), s + 5);
  EXPECT_EQ(wcschr(s, L'z'), nullptr);
  EXPECT_EQ(wcsrchr(s, L'z'), nullptr);
  const wchar_t* link = L"<a href=\"ctlpnl cplmain.cpl,3\">Power</a>";
  EXPECT_EQ(wcsstr(link, L"cpl,3"), link + 24);
  EXPECT_EQ(wcsstr(link, L""), link);
  EXPECT_EQ(wcsstr(link, L"cpl,4"), nullptr);
  const wchar_t* overlap = L"aaab";
  // The match begun at offset 0 fails on the third a; the search must go on from offset 1, not
  // after the characters already compared.
  EXPECT_EQ(wcsstr(overlap, L"aab"), overlap + 1);
}

TEST(Strings, MemoryFunctions) {
  wchar_t buffer[8];
  wmemset(buffer, L'x', 8);
  EXPECT_EQ(buffer[7], L'x');
  wmemcpy(buffer, L"abcd", 4);
  // Shifts "abcd" right by one within the same buffer; a simple forward copy would overwrite
  // characters before reading them.
  wmemmove(buffer + 1, buffer, 4);  // overlapping
  EXPECT_EQ(wmemcmp(buffer, L"aabcdxxx", 8), 0);
  EXPECT_LT(wmemcmp(L"ab", L"\u8000b", 2), 0);
  EXPECT_EQ(wmemchr(buffer, L'd', 8), buffer + 4);
}

TEST(Strings, Duplicate) {
  wchar_t* copy = _wcsdup(L"Tessaly");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(u8(copy), "Tessaly");
  // The copy belongs to the caller and is released with free.
  std::free(copy);
  EXPECT_EQ(_wcsdup(nullptr), nullptr);
}

TEST(Strings, NumberParsing) {
  struct Case {
    const wchar_t* text;
    int base;
    long value;
    size_t consumed;
  };
  // Base 0 takes the base from the prefix: 0x1F is 31 and 017 is octal 15. "0x" without a digit
  // after it consumes just the 0, and a lone "-" consumes nothing.
  const Case cases[] = {
      {L"42", 10, 42, 2},         {L"  -17xyz", 10, -17, 5}, {L"+8", 10, 8, 2},
      {L"0x1F", 0, 31, 4},        {L"0x1F", 16, 31, 4},      {L"1f", 16, 31, 2},
      {L"017", 0, 15, 3},         {L"0x", 0, 0, 1},          {L"z", 36, 35, 1},
      {L"", 10, 0, 0},            {L"-", 10, 0, 0},          {L"abc", 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.text));
    wchar_t* end = nullptr;
    EXPECT_EQ(wcstol(c.text, &end, c.base), c.value);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed);
  }
  errno = 0;
  EXPECT_EQ(wcstol(L"99999999999999999999", nullptr, 10), LONG_MAX);
  EXPECT_EQ(errno, ERANGE);
  errno = 0;
  // The lowest 64-bit value still fits, so it must not count as a range error.
  EXPECT_EQ(wcstol(L"-9223372036854775808", nullptr, 10), LONG_MIN);
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(wcstoul(L"4294967295", nullptr, 10), 4294967295ul);
  // The minus sign negates in unsigned arithmetic, so -1 wraps to the largest value.
  EXPECT_EQ(wcstoul(L"-1", nullptr, 10), ULONG_MAX);
  errno = 0;
  EXPECT_EQ(wcstoul(L"18446744073709551616", nullptr, 10), ULONG_MAX);
  EXPECT_EQ(errno, ERANGE);

  EXPECT_EQ(_wtoi(L" 75 %"), 75);
  EXPECT_EQ(_wtoi(L"-3"), -3);
  EXPECT_EQ(_wtoi(L"99999999999"), INT_MAX);
  EXPECT_EQ(_wtoi(L"x"), 0);
  EXPECT_EQ(_wtol(L"123456"), 123456);
}

}  // namespace
