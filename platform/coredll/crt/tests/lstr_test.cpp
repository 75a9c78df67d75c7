// The window manager's string functions, and the platform's run-time additions that <tchar.h>
// names: number texts, tokens, floating-point numbers, case changes.
#include <gtest/gtest.h>
#include <tchar.h>
#include <windows.h>

#include "wide.h"

namespace {

// Checks the window manager's string calls and the generic-text functions by their return values
// and by the text they leave in the caller's buffer. Tables of cases drive the comparison, number
// and floating-point tests. The copy and token tests run as sequences instead: a step starts from
// the buffer or the saved place that the step before left, so their lines can't be reordered
// freely. Null arguments are tested beside ordinary ones, because callers may pass them to several
// of these functions.
TEST(Lstr, CompareOrdersAsAWordListAndIgnoresCaseWhenAsked) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    // An exact result, not just a sign: the checks use equality, so a comparison that returned 2
    // would fail.
    int cmp;
    int cmpi;
  };
  const Case cases[] = {
      {L"apple", L"apple", 0, 0},     {L"apple", L"Apple", -1, 0},  // lower case first
      {L"Apple", L"banana", -1, -1},  // letters before case: A < b
      {L"apple", L"Banana", -1, -1},  {L"b", L"a", 1, 1},
      {L"ab", L"abc", -1, -1},        {L"", L"", 0, 0},
      {nullptr, L"", 0, 0},           {nullptr, L"a", -1, -1},  // NULL reads as empty
      {L"\u00E9t\u00E9", L"\u00C9T\u00C9", -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lstrcmpW(c.a, c.b), c.cmp) << (c.a ? u8(c.a) : "NULL") << " / " << u8(c.b);
    // Swapping the operands must negate the result, so a row covers both orders: apple/Apple gives
    // -1, Apple/apple gives 1.
    EXPECT_EQ(lstrcmpW(c.b, c.a), -c.cmp) << u8(c.b) << " / " << (c.a ? u8(c.a) : "NULL");
    EXPECT_EQ(lstrcmpiW(c.a, c.b), c.cmpi) << (c.a ? u8(c.a) : "NULL") << " / " << u8(c.b);
  }
}

TEST(Lstr, CopyAppendAndLengthTakeNullWithoutFailing) {
  WCHAR buffer[8] = L"x";
  EXPECT_EQ(lstrcpy(buffer, TEXT("ab")), buffer);
  EXPECT_EQ(lstrcat(buffer, TEXT("cd")), buffer);
  EXPECT_EQ(u8(buffer), "abcd");
  EXPECT_EQ(lstrlen(buffer), 4);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrcpy(nullptr, L"a"), nullptr);
  EXPECT_EQ(lstrcpy(buffer, nullptr), nullptr);
  EXPECT_EQ(lstrcat(buffer, nullptr), nullptr);
  EXPECT_EQ(u8(buffer), "abcd") << "a failed call leaves the buffer alone";

  // lstrcpyn: at most n - 1 characters and the NUL.
  EXPECT_EQ(lstrcpyn(buffer, L"123456789", 4), buffer);
  EXPECT_EQ(u8(buffer), "123");
  EXPECT_EQ(lstrcpyn(buffer, L"12", 8), buffer);
  EXPECT_EQ(u8(buffer), "12");
  // A count of 0 leaves no room even for the terminator, so the call fails and "12" stays.
  EXPECT_EQ(lstrcpyn(buffer, L"12", 0), nullptr);
  EXPECT_EQ(u8(buffer), "12");
}

TEST(NumberText, EveryBaseAndSign) {
  struct Case {
    long value;
    int radix;
    const char* expected;
  };
  // In base 10 a negative value gets a minus sign; in base 16, -1 shows its 32-bit pattern. Bases
  // 1 and 37 lie just outside the range 2 to 36 and give an empty text.
  const Case itow[] = {{0, 10, "0"},      {-255, 10, "-255"},         {255, 16, "ff"},  {-1, 16, "ffffffff"},
                       {5, 2, "101"},     {35, 36, "z"},              {7, 1, ""},       {7, 37, ""},
                       {INT32_MIN, 10, "-2147483648"}};
  WCHAR buffer[40];
  for (const Case& c : itow) {
    EXPECT_EQ(_itot(static_cast<int>(c.value), buffer, c.radix), buffer);
    EXPECT_EQ(u8(buffer), c.expected) << c.value << " in base " << c.radix;
    // The long version shares the table, so -1 in base 16 must give eight digits here too, even
    // where long is wider than 32 bits.
    EXPECT_EQ(u8(_ltot(c.value, buffer, c.radix)), c.expected) << c.value << " in base " << c.radix;
  }
  EXPECT_EQ(u8(_ultot(4294967295ul, buffer, 10)), "4294967295");
  EXPECT_EQ(u8(_ultot(4294967295ul, buffer, 16)), "ffffffff");
  EXPECT_EQ(_ttoi(_itot(-42, buffer, 10)), -42);
}

TEST(NumberText, GenericNamesAreTheWideFunctions) {
  TCHAR buffer[32];
  EXPECT_EQ(_stprintf(buffer, _T("%s=%d"), _T("level"), 40), 8);
  EXPECT_EQ(_tcscmp(buffer, _T("level=40")), 0);
  EXPECT_EQ(_tcsicmp(buffer, _T("LEVEL=40")), 0);
  EXPECT_EQ(_tcslen(buffer), 8u);
  EXPECT_EQ(_tcstol(_T("0x1F"), nullptr, 16), 31);
  // Five digits don't fit in a count of 3, so the result is -1 rather than a length.
  EXPECT_EQ(_sntprintf(buffer, 3, _T("%d"), 12345), -1);
  EXPECT_EQ(wsprintf(buffer, TEXT("%u%%"), 7u), 2);
  EXPECT_EQ(u8(buffer), "7%");
}

TEST(Tokens, TheThreadKeepsThePlaceOrTheCallerDoes) {
  // An array, not a pointer to a literal: the tokenizer writes a NUL over the delimiter that ends
  // a token.
  TCHAR text[] = _T(",,one, two,,three ");
  const char* expected[] = {"one", "two", "three"};
  TCHAR* token = _tcstok(text, _T(", "));
  for (const char* e : expected) {
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(u8(token), e);
    token = _tcstok(nullptr, _T(", "));
  }
  EXPECT_EQ(token, nullptr);
  EXPECT_EQ(_tcstok(nullptr, _T(", ")), nullptr) << "the end stays the end";

  // This split keeps its place in the caller's variable, apart from the place kept for the thread.
  wchar_t other[] = L"a=b";
  wchar_t* place = nullptr;
  EXPECT_EQ(u8(wcstok(other, L"=", &place)), "a");
  EXPECT_EQ(u8(wcstok(nullptr, L"=", &place)), "b");
  EXPECT_EQ(wcstok(nullptr, L"=", &place), nullptr);
  wchar_t empty[] = L";;";
  EXPECT_EQ(_tcstok(empty, _T(";")), nullptr);
}

TEST(Floats, TheCLibrarysSyntaxOnWideText) {
  struct Case {
    const wchar_t* text;
    double value;
    // Characters consumed, leading blanks included: in "  -1e3x" two blanks and four number
    // characters make 6. It is 0 when no number is found.
    size_t used;
  } cases[] = {{L"3.25", 3.25, 4}, {L"  -1e3x", -1000.0, 6}, {L"0x10", 16.0, 4}, {L"abc", 0.0, 0},
               {L"2.5\u00B0C", 2.5, 3}, {L"", 0.0, 0}};
  for (const Case& c : cases) {
    wchar_t* end = nullptr;
    EXPECT_DOUBLE_EQ(_tcstod(c.text, &end), c.value) << u8(c.text);
    EXPECT_EQ(size_t(end - c.text), c.used) << u8(c.text);
  }
  EXPECT_DOUBLE_EQ(_ttof(_T("42.5")), 42.5);
  EXPECT_DOUBLE_EQ(_ttof(nullptr), 0.0);
}

TEST(CaseChanges, InPlaceWithTheWindowManagersRules) {
  // The accented letter lies outside ASCII, so an ASCII-only case change would fail here.
  TCHAR text[] = _T("Caf\u00E9 mix");
  EXPECT_EQ(_tcsupr(text), text);
  EXPECT_EQ(u8(text), "CAF\u00C9 MIX");
  EXPECT_EQ(u8(_tcslwr(text)), "caf\u00E9 mix");
  EXPECT_EQ(_tcsupr(nullptr), nullptr);
}

}  // namespace
