// UTF-8 and UTF-16 conversion, including ill-formed input.
#include <gtest/gtest.h>

#include "base/utf.h"

namespace ce {
namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::u16string text = u"A\u00e9\u20ac\U0001F50B";
  EXPECT_EQ(to_utf8(text), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\x8b");
  EXPECT_EQ(to_utf16(to_utf8(text)), text);
}

TEST(Utf, IllFormedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"\xff", u"\ufffd"},                  // invalid byte
      {"a\xc3", u"a\ufffd"},                // cut short
      {"\xc0\xaf", u"\ufffd\ufffd"},        // overlong
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // an encoded surrogate
      {"\xe2\x82x", u"\ufffd\ufffdx"},      // bad continuation: nothing after it is lost
  };
  for (const Case& c : cases) {
    bool ill_formed = false;
    EXPECT_EQ(to_utf16(c.utf8, &ill_formed), c.utf16);
    EXPECT_TRUE(ill_formed) << c.utf8;
  }
  bool ill_formed = true;
  EXPECT_EQ(to_utf16("\xef\xbf\xbd", &ill_formed), u"\ufffd");  // a replacement character written out
  EXPECT_FALSE(ill_formed);
  EXPECT_EQ(to_utf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
  EXPECT_EQ(view16(nullptr), u"");
  EXPECT_EQ(view16(u"ab\0cd"), u"ab");
}

TEST(Utf, CodePointsJoinSurrogatePairsAndReplaceLoneOnes) {
  EXPECT_EQ(to_utf32(u"A\U0001F50B\u20ac"), U"A\U0001F50B\u20ac");
  EXPECT_EQ(to_utf32(std::u16string{u'a', char16_t(0xD83D), u'b', char16_t(0xDD0B)}), U"a\uFFFDb\uFFFD");
}

}  // namespace
}  // namespace ce
