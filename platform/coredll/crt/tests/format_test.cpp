// The formatter behind swprintf, _snwprintf and wsprintfW: conversions, counts and limits.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "wide.h"

namespace {

// Formats through vswprintf and returns the result as UTF-8. The limit is 511 characters: a longer
// result makes n -1 and fails the check, but the cut text is still returned and compared.
std::string fmt(const wchar_t* format, ...) {
  wchar_t buffer[512];
  va_list args;
  va_start(args, format);
  int n = vswprintf(buffer, 512, format, args);
  va_end(args);
  EXPECT_GE(n, 0) << u8(format);
  return u8(buffer);
}

struct Row {
  std::string got;
  const char* want;
};

TEST(Format, Conversions) {
  int x = 0;
  char ptr_text[32];
  // %p prints upper-case digits padded to the pointer's size; this expected text has 16, matching
  // 8-byte pointers. It is built at run time since the address of x varies.
  std::snprintf(ptr_text, sizeof ptr_text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&x)));
  // Some rows rest on less obvious rules: the width -3 taken by a "%*d" means left-justified in 3,
  // and 0x12345 with h keeps its low 16 bits, 2345. The "%q" and "%n" rows put a "%d" behind the
  // refused conversion to show that the argument is still there to read.
  const Row rows[] = {
      {fmt(L"%d %%", 40), "40 %"},
      {fmt(L"%i|%d|%d", -7, 0, INT32_MIN), "-7|0|-2147483648"},
      {fmt(L"%u %u", 7u, 4294967295u), "7 4294967295"},
      {fmt(L"%x %X %o", 0xBEEFu, 0xBEEFu, 8u), "beef BEEF 10"},
      {fmt(L"%#x %#X %#o %#x", 255u, 255u, 8u, 0u), "0xff 0XFF 010 0"},
      {fmt(L"[%5d][%-5d][%05d][%-05d]", 42, 42, 42, 42), "[   42][42   ][00042][42   ]"},
      {fmt(L"[%05d][%+d][% d][%+d]", -42, 5, 5, -5), "[-0042][+5][ 5][-5]"},
      {fmt(L"[%*d][%-*d][%*d]", 4, 7, 3, 7, -3, 7), "[   7][7  ][7  ]"},
      {fmt(L"[%.3d][%6.3d][%.0d]", 5, -5, 0), "[005][  -005][]"},
      {fmt(L"%ld %lu %lx", 123456789, 4000000000u, 0xABCDu), "123456789 4000000000 abcd"},
      {fmt(L"%hd %hu %hx", 70000, 70000, 0x12345), "4464 4464 2345"},
      {fmt(L"%I64d %I64u %I64X", INT64_MIN, UINT64_MAX, 0x123456789ABCull), "-9223372036854775808 18446744073709551615 123456789ABC"},
      {fmt(L"%lld %llx %zu", -1ll, 0xFFFFFFFFFFull, size_t{99}), "-1 ffffffffff 99"},
      {fmt(L"%s|%ls|%ws", L"wide", L"l", L"w"), "wide|l|w"},
      {fmt(L"%S|%hs", "narrow", "h"), "narrow|h"},
      {fmt(L"%hs", "caf\xc3\xa9"), "caf\xc3\xa9"},
      {fmt(L"[%8s][%-8s][%.2s][%8.3s][%.*s]", L"abc", L"abc", L"abc", L"abcdef", 1, L"xyz"), "[     abc][abc     ][ab][     abc][x]"},
      {fmt(L"[%.3S][%5hs]", "abcdef", "ab"), "[abc][   ab]"},
      {fmt(L"%s %S", static_cast<const wchar_t*>(nullptr), static_cast<const char*>(nullptr)), "(null) (null)"},
      {fmt(L"%c%c%C%hc%lc", L'A', 0x00E9, 'b', 'c', L'd'), "A\xc3\xa9" "bcd"},
      {fmt(L"[%3c][%-3c]", L'x', L'y'), "[  x][y  ]"},
      {fmt(L"%p", &x), ptr_text},
      {fmt(L"%.2f %e %g", 3.14159, 1500.0, 0.5), "3.14 1.500000e+03 0.5"},
      {fmt(L"[%8.3f][%-8.1f]", 2.5, 2.5), "[   2.500][2.5     ]"},
      {fmt(L"%%%d%%", 1), "%1%"},
      {fmt(L"%q %d", 5), "%q 5"},   // unknown: shown as written, takes no argument
      {fmt(L"%n|%d", 6), "%n|6"},   // refused the same way
      {fmt(L"end %"), "end %"},
      {fmt(L"%5"), "%5"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
}

// Sentinel-filled buffer: shows exactly what was written.
struct Buffer {
  wchar_t data[16];
  Buffer() {
    for (wchar_t& c : data) c = L'#';
  }
  // Renders the first n units, n at most 16, with NUL shown as '0' so the terminator's place can
  // be compared; the texts tested contain no digit 0 of their own.
  std::string text(size_t n) const {
    std::u16string s(reinterpret_cast<const char16_t*>(data), n);
    for (char16_t& c : s) {
      if (c == 0) c = u'0';
    }
    return ce::to_utf8(s);
  }
};

TEST(Format, CountedSwprintfTruncatesAndTerminates) {
  struct Case {
    size_t count;
    const wchar_t* arg;
    int result;
    const char* buffer;  // first 8 units, '0' for a NUL
  };
  // With count 3, format() gets room for 2 units and returns length 3, and the terminator goes to
  // index 2: ab, NUL and -1. Count 0 must leave the buffer alone.
  const Case cases[] = {
      {8, L"abc", 3, "abc0####"},
      {4, L"abc", 3, "abc0####"},
      {3, L"abc", -1, "ab0#####"},
      {1, L"abc", -1, "0#######"},
      {0, L"abc", -1, "########"},
  };
  for (const Case& c : cases) {
    Buffer b;
    EXPECT_EQ(swprintf(b.data, c.count, L"%s", c.arg), c.result) << c.count;
    EXPECT_EQ(b.text(8), c.buffer) << c.count;
  }
}

TEST(Format, SnwprintfTerminatesOnlyWhenThereIsRoom) {
  struct Case {
    size_t count;
    int result;
    const char* buffer;
  };
  // Unlike with the counted swprintf, a text of 5 at count 5 is a success here, stored whole
  // without a terminator; swprintf would cut it to 4 and return -1.
  const Case cases[] = {
      {8, 5, "123450##"},
      {5, 5, "12345###"},   // exactly full: no terminator
      {3, -1, "123#####"},  // too long: count characters, no terminator
      {0, -1, "########"},
  };
  for (const Case& c : cases) {
    Buffer b;
    EXPECT_EQ(_snwprintf(b.data, c.count, L"%d", 12345), c.result) << c.count;
    EXPECT_EQ(b.text(8), c.buffer) << c.count;
  }
}

TEST(Format, PlatformSwprintfTakesNoCount) {
  wchar_t buffer[16];
  // The format stands where the count would be, so this call selects the form without a count.
  EXPECT_EQ(swprintf(buffer, L"%d %%", 75), 4);
  EXPECT_EQ(u8(buffer), "75 %");
}

TEST(Format, WsprintfStopsAt1024Characters) {
  std::u16string long_text(2000, u'z');
  // Larger than the 1024 limit, so a write just beyond it would land on a sentinel inside the
  // vector: 1023 characters, the NUL at index 1023, then '#'.
  std::vector<wchar_t> buffer(1100, L'#');
  int n = wsprintfW(buffer.data(), L"%s", reinterpret_cast<const wchar_t*>(long_text.c_str()));
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(buffer[1022], L'z');
  EXPECT_EQ(buffer[1023], L'\0');
  EXPECT_EQ(buffer[1024], L'#');

  EXPECT_EQ(wsprintfW(buffer.data(), L"%s_%s", L"Power", L"StartCount"), 16);
  EXPECT_EQ(u8(buffer.data()), "Power_StartCount");
  EXPECT_EQ(wsprintf(buffer.data(), L"software\\trovik\\Tessaly\\%d", 3), 25);
  EXPECT_EQ(u8(buffer.data()), "software\\trovik\\Tessaly\\3");
}

TEST(Format, NullFormatIsRefused) {
  wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
  EXPECT_EQ(wsprintfW(buffer, nullptr), -1);
  EXPECT_EQ(swprintf(buffer, 4, nullptr), -1);
  // The refusal must come before anything is written, terminator included.
  EXPECT_EQ(buffer[0], L'#');
}

}  // namespace
