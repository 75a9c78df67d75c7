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

std::string u8(std::wstring_view s) { return ce::to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(s.data()), s.size())); }

TEST(FileFilter, PatternsMatchWithoutCase) {
  struct Case {
    const wchar_t* name;
    const wchar_t* pattern;
    bool match;
  } cases[] = {
      {L"notes.txt", L"*.txt", true},    {L"NOTES.TXT", L"*.txt", true},  {L"notes.txt.bak", L"*.txt", false},
      {L"notes", L"*.*", true},          {L"notes", L"notes.*", true},    {L"notes.doc", L"notes.*", true},
      {L"a.b.c", L"*.c", true},          {L"abc.txt", L"a?c.txt", true},  {L"ac.txt", L"a?c.txt", false},
      {L"report.doc", L"*port*", true},  {L"x.txt", L"*.doc", false},     {L"", L"*.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(matches_pattern(c.name, c.pattern), c.match) << u8(c.name) << " " << u8(c.pattern);
}

TEST(FileFilter, PairsAndPatternListsAreRead) {
  const wchar_t filter[] = L"Text (*.txt)\0*.txt\0Documents\0*.doc; *.TXT ;\0All\0*.*\0";
  std::wstring error;
  auto types = parse_filter(filter, &error);
  ASSERT_TRUE(types) << u8(error);
  ASSERT_EQ(types->size(), 3u);
  EXPECT_EQ((*types)[1].description, L"Documents");
  EXPECT_EQ((*types)[1].patterns, (std::vector<std::wstring>{L"*.doc", L"*.TXT"}));
  EXPECT_TRUE(matches_type(L"a.txt", (*types)[1]));
  EXPECT_FALSE(matches_type(L"a.rtf", (*types)[1]));
  auto all = parse_filter(nullptr, &error);
  ASSERT_TRUE(all);
  EXPECT_TRUE(matches_type(L"anything", all->front()));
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
  for (const auto& c : cases) {
    std::wstring error;
    EXPECT_FALSE(parse_filter(c.filter, &error));
    EXPECT_NE(u8(error).find(c.says), std::string::npos) << u8(error);
  }
}

TEST(FileFilter, FilterIndexPicksTheStartType) {
  EXPECT_EQ(start_type(2, 3), 1u);
  EXPECT_EQ(start_type(0, 3), 0u);  // the custom filter, which the dialog does not keep
  EXPECT_EQ(start_type(4, 3), 0u);
}

TEST(FileName, BadNamesAreRefusedAndGoodOnesTakeTheDefaultExtension) {
  for (const wchar_t* bad : {L"", L"...", L" . ", L"a\\b", L"a/b", L"c:x", L"wh*", L"wh?", L"\"q\"", L"<>", L"a|b", L"tab\tin"})
    EXPECT_FALSE(name_problem(bad).empty()) << u8(bad);
  for (const wchar_t* good : {L"notes", L"notes.txt", L".profile", L"a b.c.d"}) EXPECT_TRUE(name_problem(good).empty()) << u8(good);

  struct Case {
    const wchar_t* name;
    const wchar_t* ext;
    const wchar_t* out;
  } cases[] = {{L"notes", L"txt", L"notes.txt"},  {L"notes", L".txt", L"notes.txt"}, {L"notes.doc", L"txt", L"notes.doc"},
               {L"notes", nullptr, L"notes"},     {L"notes", L"", L"notes"}};
  for (const auto& c : cases) EXPECT_EQ(with_default_extension(c.name, c.ext), c.out) << u8(c.name);
}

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
  EXPECT_EQ(write_choice(o, L"\\My Documents\\Work\\a.txt", 1), 0u);
  EXPECT_STREQ(file, L"\\My Documents\\Work\\a.txt");
  EXPECT_STREQ(title, L"a.txt");
  EXPECT_EQ(o.nFileOffset, 19);
  EXPECT_EQ(o.nFileExtension, 21);
  EXPECT_EQ(o.nFilterIndex, 2u);
  EXPECT_EQ(write_choice(o, L"\\My Documents\\plain", 0), 0u);
  EXPECT_EQ(o.nFileExtension, 19);  // no extension: the NUL's offset
}

TEST(ChoiceResult, TooSmallBuffersGetTheSizeNeededAndNothingElse) {
  const std::wstring path = L"\\My Documents\\notes.txt";
  wchar_t file[8] = L"keep", title[4] = L"abc";
  OPENFILENAMEW o = ofn_with(file, 8, title, 4);
  EXPECT_EQ(write_choice(o, path, 0), DWORD(FNERR_BUFFERTOOSMALL));
  EXPECT_EQ(WORD(file[0]), path.size() + 1);
  EXPECT_STREQ(title, L"abc");
  wchar_t big[64] = L"keep";
  o = ofn_with(big, 64, title, 4);
  EXPECT_EQ(write_choice(o, path, 0), DWORD(FNERR_BUFFERTOOSMALL));
  EXPECT_EQ(WORD(title[0]), 10);  // "notes.txt" and its NUL
  EXPECT_STREQ(big, L"keep");
}

}  // namespace
