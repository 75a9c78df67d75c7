// Character case, classes and stepping.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/utf.h"

namespace {

// Checks the character calls on single characters, whole strings and counted buffers. The
// parameterized pairs must map to each other in both directions and be classed to match;
// characters whose mapping is missing or runs one way are tested apart. The class table covers
// digits, signs and letters without case, and the last test holds stepping within the ends of a
// string.
struct CaseCase {
  char16_t lower, upper;
};

class CasePairs : public ::testing::TestWithParam<CaseCase> {};

TEST_P(CasePairs, UpperAndLowerAreEachOthers) {
  const CaseCase c = GetParam();
  // CharUpperW and CharLowerW take either a string or, when the pointer's high bits are zero, one
  // character in its low word, and they return the result in the same form. The casts pack the
  // character into a pointer and unpack it again.
  auto one = [](LPWSTR (*f)(LPWSTR), char16_t ch) {
    return static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(f(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(ch)))));
  };
  EXPECT_EQ(one(CharUpperW, c.lower), c.upper);
  EXPECT_EQ(one(CharLowerW, c.upper), c.lower);
  EXPECT_TRUE(IsCharUpperW(c.upper));
  EXPECT_TRUE(IsCharLowerW(c.lower));
  EXPECT_FALSE(IsCharUpperW(c.lower));
  EXPECT_TRUE(IsCharAlphaW(c.lower) && IsCharAlphaW(c.upper));
}

INSTANTIATE_TEST_SUITE_P(Scripts, CasePairs,
                         ::testing::Values(CaseCase{u'a', u'A'}, CaseCase{u'z', u'Z'}, CaseCase{u'é', u'É'},
                                           CaseCase{u'þ', u'Þ'}, CaseCase{u'ÿ', u'Ÿ'}, CaseCase{u'ā', u'Ā'},
                                           CaseCase{u'ł', u'Ł'}, CaseCase{u'ž', u'Ž'}, CaseCase{u'α', u'Α'},
                                           CaseCase{u'ω', u'Ω'}, CaseCase{u'ά', u'Ά'}, CaseCase{u'я', u'Я'},
                                           CaseCase{u'ё', u'Ё'}, CaseCase{u'ѣ', u'Ѣ'}, CaseCase{u'ａ', u'Ａ'}));

TEST(Characters, StringsChangeInPlace) {
  WCHAR text[] = L"Grüße, Ωμέγα & 123";
  EXPECT_EQ(CharUpperW(text), text);
  EXPECT_EQ(ce::to_utf8(ce::view16(text)), "GRÜßE, ΩΜΈΓΑ & 123");  // sharp s has no capital
  EXPECT_EQ(CharLowerW(text), text);
  EXPECT_EQ(ce::to_utf8(ce::view16(text)), "grüße, ωμέγα & 123");
  WCHAR buffer[] = L"abcdef";
  EXPECT_EQ(CharUpperBuffW(buffer, 3), 3u);
  // The count limits the change: with 3, "def" stays in lower case although the string goes on.
  EXPECT_EQ(ce::view16(buffer), u"ABCdef");
  EXPECT_EQ(CharLowerBuffW(buffer, 6), 6u);
  EXPECT_EQ(ce::view16(buffer), u"abcdef");
  // Final sigma has the same capital as the ordinary one, but that capital's lower case is σ, so
  // it cannot be a row of CasePairs.
  EXPECT_EQ(std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(CharUpperW((LPWSTR)(ULONG_PTR)u'ς')))),
            u"Σ");
}

TEST(Characters, Classes) {
  struct Case {
    char16_t c;
    bool alpha, alnum, upper, lower;
  };
  // The rows sit at the borders of the classes: ß is lower case though it has no capital, × lies
  // among the accented Latin letters without being one, and Hebrew, Han and Katakana letters are
  // alphabetic with neither case.
  const Case cases[] = {
      {u'7', false, true, false, false}, {u'７', false, true, false, false}, {u' ', false, false, false, false},
      {u'_', false, false, false, false}, {u'×', false, false, false, false}, {u'ß', true, true, false, true},
      {u'א', true, true, false, false},   {u'中', true, true, false, false},  {u'ア', true, true, false, false},
      {u'€', false, false, false, false},
  };
  for (const Case& c : cases) {
    auto ch = static_cast<WCHAR>(c.c);
    EXPECT_EQ(bool(IsCharAlphaW(ch)), c.alpha) << int(c.c);
    EXPECT_EQ(bool(IsCharAlphaNumericW(ch)), c.alnum) << int(c.c);
    EXPECT_EQ(bool(IsCharUpperW(ch)), c.upper) << int(c.c);
    EXPECT_EQ(bool(IsCharLowerW(ch)), c.lower) << int(c.c);
  }
}

TEST(Characters, NextAndPreviousStopAtTheEnds) {
  const WCHAR* text = L"ab";
  EXPECT_EQ(CharNextW(text), text + 1);
  // `text + 2` is the terminating NUL, and stepping on from it stays there, so a loop cannot run
  // past the string.
  EXPECT_EQ(CharNextW(text + 2), text + 2);
  EXPECT_EQ(CharPrevW(text, text + 2), text + 1);
  EXPECT_EQ(CharPrevW(text, text), text);
}

}  // namespace
