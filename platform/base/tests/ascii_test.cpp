// ASCII case folding folds A-Z and nothing else.
#include <gtest/gtest.h>

#include "base/ascii.h"

namespace ce {
namespace {

TEST(Ascii, FoldsOnlyTheLatinLetters) {
  EXPECT_EQ(ascii_lowered<char>("BAT2:@[`{"), "bat2:@[`{");
  EXPECT_EQ(ascii_uppered<char>("bat2:@[`{"), "BAT2:@[`{");
  // Letters beyond ASCII keep their case: \u00C9 and \u00E9 are not folded into each other.
  EXPECT_EQ(ascii_lowered<char16_t>(u"OPEN\u00C9"), u"open\u00C9");
  EXPECT_EQ(ascii_uppered<char16_t>(u"open\u00E9"), u"OPEN\u00E9");
}

TEST(Ascii, ComparesWithoutRegardToCase) {
  struct Case {
    std::u16string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {u"Open", u"oPEN", true}, {u"open", u"opens", false}, {u"", u"", true},
      {u"\u00C9", u"\u00E9", false}, {u"[", u"{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ascii_iequal(c.a, c.b), c.equal);
  static_assert(ascii_iequal(std::string_view("BAT2:"), std::string_view("bat2:")));
}

}  // namespace
}  // namespace ce
