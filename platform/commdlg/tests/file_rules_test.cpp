// The pure parts of the file dialogs: filter pairs and pattern matching, typed names and the
// default extension, and writing the choice back into OPENFILENAMEW.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include "base/utf.h"
#include "commdlg/choice_result.h"
#include "commdlg/file_filter.h"
#include "commdlg/file_name.h"

#include <string>

namespace {

using namespace ce::commdlg;

// Failure messages go through UTF-8, since a narrow stream would not print UTF-16 as text.
std::string u8(std::u16string_view s) { return ce::to_utf8(s); }
std::string u8(const wchar_t* s) { return ce::to_utf8(ce::view16(s)); }

// The less obvious rules: *.* also takes a name without a dot, notes.* takes plain notes, and ?
// needs exactly one character, so a?c.txt refuses ac.txt.
TEST(FileFilter, PatternsMatchWithoutCase) {
  struct Case {
    const char16_t* name;
    const char16_t* pattern;
    bool match;
  } cases[] = {
      {u"notes.txt", u"*.txt", true},    {u"NOTES.TXT", u"*.txt", true},  {u"notes.txt.bak", u"*.txt", false},
      {u"notes", u"*.*", true},          {u"notes", u"notes.*", true},    {u"notes.doc", u"notes.*", true},
      {u"a.b.c", u"*.c", true},          {u"abc.txt", u"a?c.txt", true},  {u"ac.txt", u"a?c.txt", false},
      {u"report.doc", u"*port*", true},  {u"x.txt", u"*.doc", false},     {u"", u"*.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(matches_pattern(c.name, c.pattern), c.match) << u8(c.name) << " " << u8(c.pattern);
}

TEST(FileFilter, PairsAndPatternListsAreRead) {
  // The written \0 at the end and the literal's own NUL together make the empty string that ends
  // the list. The second pair's patterns lose their blanks and the empty piece after the last
  // semicolon, but keep their case.
  const wchar_t filter[] = L"Text (*.txt)\0*.txt\0Documents\0*.doc; *.TXT ;\0All\0*.*\0";
  std::u16string error;
  auto types = parse_filter(filter, &error);
  ASSERT_TRUE(types) << u8(error);
  ASSERT_EQ(types->size(), 3u);
  EXPECT_EQ((*types)[1].description, u"Documents");
  EXPECT_EQ((*types)[1].patterns, (std::vector<std::u16string>{u"*.doc", u"*.TXT"}));
  EXPECT_TRUE(matches_type(u"a.txt", (*types)[1]));
  EXPECT_FALSE(matches_type(u"a.rtf", (*types)[1]));
  // A null filter is no error: it yields at least one type, and the first takes any name.
  auto all = parse_filter(nullptr, &error);
  ASSERT_TRUE(all);
  EXPECT_TRUE(matches_type(u"anything", all->front()));
}

TEST(FileFilter, BrokenFiltersAreRefusedSayingWhichPair) {
  struct Case {
    const wchar_t* filter;
    const char* says;
  } cases[] = {
      {L"Text\0*.txt\0Docs\0\0", "pair 2 (\"Docs\") has no patterns"},
      {L"Text\0 ; ;\0", "pair 1 (\"Text\") has only blank patterns"},
      {L"\0", "no pairs"},
  };
  // Only part of the message is compared, so its wording around the pair number and description
  // may change freely.
  for (const auto& c : cases) {
    std::u16string error;
    EXPECT_FALSE(parse_filter(c.filter, &error));
    EXPECT_NE(u8(error).find(c.says), std::string::npos) << u8(error);
  }
}

TEST(FileFilter, FilterIndexPicksTheStartType) {
  // The filter index counts from 1 and the result from 0, so 2 of 3 gives 1. An index past the end
  // falls back to the first type.
  EXPECT_EQ(start_type(2, 3), 1u);
  EXPECT_EQ(start_type(0, 3), 0u);  // the custom filter, which the dialog does not keep
  EXPECT_EQ(start_type(4, 3), 0u);
}

TEST(FileName, BadNamesAreRefusedAndGoodOnesTakeTheDefaultExtension) {
  // An empty result means the name is good. Names made only of dots and blanks are refused, while
  // a leading dot before other text is allowed.
  for (const char16_t* bad : {u"", u"...", u" . ", u"a\\b", u"a/b", u"c:x", u"wh*", u"wh?", u"\"q\"", u"<>", u"a|b", u"tab\tin"})
    EXPECT_FALSE(name_problem(bad).empty()) << u8(bad);
  for (const char16_t* good : {u"notes", u"notes.txt", u".profile", u"a b.c.d"}) EXPECT_TRUE(name_problem(good).empty()) << u8(good);

  struct Case {
    const char16_t* name;
    const wchar_t* ext;
    const char16_t* out;
  } cases[] = {{u"notes", L"txt", u"notes.txt"},  {u"notes", L".txt", u"notes.txt"}, {u"notes.doc", L"txt", u"notes.doc"},
               {u"notes", nullptr, u"notes"},     {u"notes", L"", u"notes"}};
  // The extension may come with or without its dot, a name that has one keeps it, and a null or
  // empty default adds nothing.
  for (const auto& c : cases) EXPECT_EQ(with_default_extension(c.name, c.ext), c.out) << u8(c.name);
}

// Only the pointers are stored, so the buffers must outlive the struct. Both sizes count
// characters, not bytes.
OPENFILENAMEW ofn_with(wchar_t* file, DWORD max, wchar_t* title = nullptr, DWORD max_title = 0) {
  OPENFILENAMEW o{};
  o.lStructSize = sizeof o;
  o.lpstrFile = file;
  o.nMaxFile = max;
  o.lpstrFileTitle = title;
  o.nMaxFileTitle = max_title;
  return o;
}

TEST(ChoiceResult, PathTitleAndOffsetsAreWritten) {
  wchar_t file[64] = L"old", title[16] = L"old";
  OPENFILENAMEW o = ofn_with(file, 64, title, 16);
  EXPECT_EQ(write_choice(o, u"\\My Documents\\Work\\a.txt", 1), 0u);
  EXPECT_EQ(ce::view16(file), u"\\My Documents\\Work\\a.txt");
  EXPECT_EQ(ce::view16(title), u"a.txt");
  EXPECT_EQ(o.nFileOffset, 19);
  EXPECT_EQ(o.nFileExtension, 21);
  EXPECT_EQ(o.nFilterIndex, 2u);
  EXPECT_EQ(write_choice(o, u"\\My Documents\\plain", 0), 0u);
  EXPECT_EQ(o.nFileExtension, 19);  // no extension: the NUL's offset
}

TEST(ChoiceResult, TooSmallBuffersGetTheSizeNeededAndNothingElse) {
  const std::u16string path = u"\\My Documents\\notes.txt";
  wchar_t file[8] = L"keep", title[4] = L"abc";
  OPENFILENAMEW o = ofn_with(file, 8, title, 4);
  EXPECT_EQ(write_choice(o, path, 0), DWORD(FNERR_BUFFERTOOSMALL));
  // The path has 23 characters, so 24 with its NUL is reported in the first element. The title is
  // too small as well but stays untouched.
  EXPECT_EQ(WORD(file[0]), path.size() + 1);
  EXPECT_EQ(ce::view16(title), u"abc");
  wchar_t big[64] = L"keep";
  // With room for the path, only the title is short. The path must still not be written, so a
  // failed call never leaves half a choice.
  o = ofn_with(big, 64, title, 4);
  EXPECT_EQ(write_choice(o, path, 0), DWORD(FNERR_BUFFERTOOSMALL));
  EXPECT_EQ(WORD(title[0]), 10);  // "notes.txt" and its NUL
  EXPECT_EQ(ce::view16(big), u"keep");
}

}  // namespace
