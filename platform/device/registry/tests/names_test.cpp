// Name comparison and key paths.
#include "device/registry/names.h"

#include <gtest/gtest.h>

#include "base/utf.h"

namespace ce::device::reg {
namespace {

// Each pair goes through both same_name and folded, since the tree keys its maps by folded name
// while root_by_name asks same_name, and the two must agree. No letter folds into two: sharp s
// differs from "SS", and the dotless i is not taken for "I".
TEST(Names, CompareWithoutCase) {
  const struct {
    std::u16string a, b;
    bool same;
  } cases[] = {
      {u"Software", u"SOFTWARE", true},
      {u"\u00c4rger", u"\u00e4RGER", true},                        // Latin-1
      {u"\u0141\u00d3D\u0179", u"\u0142\u00f3d\u017a", true},       // Latin Extended-A, both parities
      {u"\u0100\u0106\u0139\u014a", u"\u0101\u0107\u013a\u014b", true},
      {u"\u0178", u"\u00ff", true},
      {u"\u0391\u0392\u0393", u"\u03b1\u03b2\u03b3", true},         // Greek
      {u"\u041c\u0401", u"\u043c\u0451", true},                     // Cyrillic
      {u"\u00df", u"SS", false},
      {u"\u0131", u"I", false},
      {u"a", u"b", false},
      {u"ab", u"a", false},
      {u"\u00f7", u"\u00d7", false},                                // signs, not letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_name(c.a, c.b), c.same) << to_utf8(c.a) << " / " << to_utf8(c.b);
    EXPECT_EQ(folded(c.a) == folded(c.b), c.same) << to_utf8(c.a) << " / " << to_utf8(c.b);
  }
}

// Empty components vanish, so leading, doubled and trailing separators do no harm, and a lone
// separator gives no parts, just as the empty path does. Spaces are kept. A control character, an
// embedded NUL or an unpaired surrogate refuses the whole path.
TEST(Names, SplitPath) {
  const struct {
    std::u16string path;
    bool ok;
    std::vector<std::u16string> parts;
  } cases[] = {
      {u"", true, {}},
      {u"\\", true, {}},
      {u"\\System\\CurrentControlSet", true, {u"System", u"CurrentControlSet"}},
      {u"a\\\\b\\", true, {u"a", u"b"}},
      {u" spaced \\x", true, {u" spaced ", u"x"}},
      {u"a\nb", false, {}},
      {std::u16string(u"a\0b", 3), false, {}},
      {u"a\\\xDC00", false, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string_view> parts;
    EXPECT_EQ(split_path(c.path, parts), c.ok) << to_utf8(c.path);
    // What a refused path leaves in the output is not checked.
    if (c.ok) {
      EXPECT_EQ(std::vector<std::u16string>(parts.begin(), parts.end()), c.parts) << to_utf8(c.path);
    }
  }
}

}  // namespace
}  // namespace ce::device::reg
