// The handset's path rules: separators, "." and "..", refused names, wildcards, and the
// comparison and matching of names without regard to case.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "device/files/file_path.h"
#include "winerror.h"

namespace {

using ce::device::parse_file_path;
using ce::device::Wildcards;

// Rows are parsed with the default wildcard setting, so * and ? are refused like the other
// reserved signs. In \x\..\y the .. drops x and leaves \y, but a .. with nothing left to drop is
// an error, not a stop at the root. The row with a NUL gives its length, 4, because the string
// would otherwise end at the NUL. A part of 255 characters passes and one of 256 does not; two
// parts of 130 are each short enough, yet with their separator they make 261 and are refused.
TEST(FilePath, SplitsAndRefuses) {
  struct Case {
    std::u16string path;
    uint32_t error;
    std::u16string joined;  // when accepted
  } cases[] = {
      {u"\\My Documents\\a.txt", 0, u"\\My Documents\\a.txt"},
      {u"/My Documents/a.txt", 0, u"\\My Documents\\a.txt"},
      {u"My Documents\\a.txt", 0, u"\\My Documents\\a.txt"},  // relative: from the root
      {u"\\\\x\\\\y\\", 0, u"\\x\\y"},
      {u"\\.\\x\\.\\y", 0, u"\\x\\y"},
      {u"\\x\\..\\y", 0, u"\\y"},
      {u"\\", 0, u"\\"},
      {u"a.b.c", 0, u"\\a.b.c"},
      {u".hidden", 0, u"\\.hidden"},
      {u"con2.txt", 0, u"\\con2.txt"},
      {u"", ERROR_PATH_NOT_FOUND, u""},
      {u"\\..", ERROR_INVALID_NAME, u""},
      {u"\\x\\..\\..\\etc\\passwd", ERROR_INVALID_NAME, u""},
      {u"C:\\Windows", ERROR_INVALID_NAME, u""},
      {u"\\a:b", ERROR_INVALID_NAME, u""},
      {u"\\a*b", ERROR_INVALID_NAME, u""},
      {u"\\a?b", ERROR_INVALID_NAME, u""},
      {u"\\a<b", ERROR_INVALID_NAME, u""},
      {u"\\a>b", ERROR_INVALID_NAME, u""},
      {u"\\a|b", ERROR_INVALID_NAME, u""},
      {u"\\a\"b", ERROR_INVALID_NAME, u""},
      {u"\\a\tb", ERROR_INVALID_NAME, u""},
      {std::u16string(u"\\a\0b", 4), ERROR_INVALID_NAME, u""},
      {u"\\name.", ERROR_INVALID_NAME, u""},
      {u"\\name ", ERROR_INVALID_NAME, u""},
      {u"\\folder.\\x", ERROR_INVALID_NAME, u""},
      {u"\\...", ERROR_INVALID_NAME, u""},
      {u"\\CON", ERROR_INVALID_NAME, u""},
      {u"\\x\\nul.txt", ERROR_INVALID_NAME, u""},
      {u"\\Com1", ERROR_INVALID_NAME, u""},
      {u"\\lpt9.log", ERROR_INVALID_NAME, u""},
      {u"\\" + std::u16string(256, u'a'), ERROR_FILENAME_EXCED_RANGE, u""},
      {u"\\" + std::u16string(255, u'a'), 0, u"\\" + std::u16string(255, u'a')},
      {std::u16string(130, u'a') + u"\\" + std::u16string(130, u'b'), ERROR_FILENAME_EXCED_RANGE, u""},
  };
  for (const Case& c : cases) {
    auto p = parse_file_path(c.path);
    EXPECT_EQ(p.error, c.error) << ce::to_utf8(c.path);
    // A refused path must leave no parts behind, so a caller cannot walk what was parsed before
    // the error.
    if (c.error == 0) EXPECT_EQ(ce::to_utf8(ce::device::join_file_path(p.parts)), ce::to_utf8(c.joined));
    else EXPECT_TRUE(p.parts.empty()) << ce::to_utf8(c.path);
  }
}

TEST(FilePath, WildcardsOnlyInTheLastPartOfASearch) {
  EXPECT_TRUE(parse_file_path(u"\\x\\*.txt", Wildcards::InLastPart).ok());
  EXPECT_TRUE(parse_file_path(u"\\x\\a?c", Wildcards::InLastPart).ok());
  // Asking for wildcards loosens the last part alone: the same sign in a folder's name is still
  // refused.
  EXPECT_EQ(parse_file_path(u"\\*\\a.txt", Wildcards::InLastPart).error, uint32_t(ERROR_INVALID_NAME));
  EXPECT_EQ(parse_file_path(u"\\x\\*.txt").error, uint32_t(ERROR_INVALID_NAME));
  // The * is allowed here, so the refusal comes from the colon.
  EXPECT_EQ(parse_file_path(u"\\x\\a:*", Wildcards::InLastPart).error, uint32_t(ERROR_INVALID_NAME));
}

TEST(FilePath, NamesCompareAndMatchWithoutCase) {
  EXPECT_TRUE(ce::device::same_file_name(u"Notes.TXT", u"notes.txt"));
  EXPECT_TRUE(ce::device::same_file_name(u"\u00C9t\u00E9", u"\u00E9T\u00C9"));  // Latin-1 letters fold too
  EXPECT_FALSE(ce::device::same_file_name(u"notes.txt", u"notes.txt "));
  EXPECT_FALSE(ce::device::same_file_name(u"\u00D7", u"\u00F7"));  // signs, not letters
  // A pattern must cover the whole name: *a*b fails on xxaxxbxxc because c follows the last b. An
  // ending .* also accepts a name without a dot, so note.* matches note.
  struct Case {
    std::u16string pattern, name;
    bool matches;
  } cases[] = {
      {u"*.*", u"readme", true},     {u"*", u"a.b", true},          {u"*.txt", u"A.TXT", true},
      {u"*.txt", u"a.txt.bak", false}, {u"a?c", u"abc", true},      {u"a?c", u"ac", false},
      {u"*a*b*", u"xxaxxbxx", true}, {u"*a*b", u"xxaxxbxxc", false}, {u"note.*", u"note", true},
      {u"note.*", u"note.txt", true}, {u"note", u"notes", false},    {u"", u"x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ce::device::file_name_matches(c.pattern, c.name), c.matches) << ce::to_utf8(c.pattern) << " ~ " << ce::to_utf8(c.name);
}

}  // namespace
