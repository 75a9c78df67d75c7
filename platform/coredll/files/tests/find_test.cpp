// Searching folders with FindFirstFileW / FindNextFileW / FindClose.
#include <vector>

#include "fixture.h"

namespace {

// Runs searches on the device's folders and compares the names, their order and the errors. find()
// walks a whole search and turns it into a list, or hands back the error that refused it; on the
// way it requires the walk to end with ERROR_NO_MORE_FILES and the handle to close. The tests fill
// folders with put() first, then use find() for tables of patterns and the plain calls for
// attributes, sizes and misuse of handles.
class FindTest : public FilesTest {
 protected:
  // The names a search gives, in order, or the error that refused it.
  static std::vector<std::string> find(const wchar_t* pattern, DWORD* error = nullptr) {
    std::vector<std::string> out;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(pattern, &d);
    // Read straight after the search, before another call can change it.
    if (error) *error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (h == INVALID_HANDLE_VALUE) return out;
    // FindFirstFileW has already filled in the first name, so it is stored before FindNextFileW is
    // asked for more.
    do out.push_back(narrow(d.cFileName));
    while (FindNextFileW(h, &d));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return out;
  }
};

TEST_F(FindTest, MatchesNamesWithoutRegardToCase) {
  ASSERT_TRUE(put(L"\\My Documents\\b.TXT", "bb"));
  ASSERT_TRUE(put(L"\\My Documents\\A.txt", "a"));
  ASSERT_TRUE(put(L"\\My Documents\\c.doc", "c"));
  ASSERT_TRUE(put(L"\\My Documents\\readme", "r"));
  ASSERT_TRUE(CreateDirectoryW(L"\\My Documents\\Sub", nullptr));
  using V = std::vector<std::string>;
  // Names come back sorted without regard to case, not in the order made: b.TXT was made before
  // A.txt, and Sub follows readme. "*.*" and "readme.*" also match a name with no dot, and no "."
  // or ".." is listed.
  struct Case {
    const wchar_t* pattern;
    V names;
  } cases[] = {
      {L"\\My Documents\\*.*", V{"A.txt", "b.TXT", "c.doc", "readme", "Sub"}},
      {L"\\my documents\\*", V{"A.txt", "b.TXT", "c.doc", "readme", "Sub"}},
      {L"\\My Documents\\*.txt", V{"A.txt", "b.TXT"}},
      {L"/My Documents/?.doc", V{"c.doc"}},
      {L"\\My Documents\\README", V{"readme"}},
      {L"\\My Documents\\readme.*", V{"readme"}},
      {L"\\*", V{"My Documents", "Program Files", "Temp", "Windows"}},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.pattern), c.names) << narrow(c.pattern);

  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(L"\\My Documents\\b.txt", &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(d.nFileSizeLow, 2u);
  EXPECT_EQ(d.nFileSizeHigh, 0u);
  EXPECT_EQ(d.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_NE(d.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(h);
  h = FindFirstFileW(L"\\My Documents\\S*", &d);
  EXPECT_EQ(d.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
  FindClose(h);
}

TEST_F(FindTest, RefusesWhatItCannotSearch) {
  // Wildcards may stand only in the last part of a path. The root alone leaves no name to look
  // for, so nothing is found.
  struct Case {
    const wchar_t* pattern;
    DWORD error;
  } cases[] = {
      {L"\\My Documents\\*.none", ERROR_FILE_NOT_FOUND},
      {L"\\Nowhere\\*.*", ERROR_PATH_NOT_FOUND},
      {L"\\*\\*.txt", ERROR_INVALID_NAME},
      {L"\\My Documents\\a|b", ERROR_INVALID_NAME},
      {L"\\", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    DWORD error = 0;
    EXPECT_TRUE(find(c.pattern, &error).empty());
    EXPECT_EQ(error, c.error) << narrow(c.pattern);
  }
  EXPECT_EQ(FindFirstFileW(L"\\*", nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(L"\\*", &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindClose(h));
  // The first close ended the search, so the same value is now refused.
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  ASSERT_TRUE(put(L"\\f.txt", "x"));
  HANDLE file = CreateFileW(L"\\f.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(FindClose(file));  // a file is no search
  EXPECT_FALSE(FindNextFileW(file, &d));
  // The search calls refused the file's handle without closing it, so it still closes normally
  // here.
  EXPECT_TRUE(CloseHandle(file));
}

}  // namespace
