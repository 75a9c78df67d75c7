// Files and folders by name: the platform's errors for each kind of bad name, names without
// regard to case, deleting, moving, copying, folders.
#include "fixture.h"

namespace {

// Checks how paths are resolved and what each call reports when it refuses one. The tests build
// small trees with put() and CreateDirectoryW, try the refused calls first, and then make the
// change that works, so a refusal with side effects would spoil the later checks. Contents are
// read back through the device, while spelling is checked on the host side, where the stored name
// can be seen.
TEST_F(FilesTest, BadNamesGetThePlatformsErrors) {
  ASSERT_TRUE(put(L"\\My Documents\\file.txt", "x"));
  // A missing last part gives ERROR_FILE_NOT_FOUND, a missing folder or a file used as one gives
  // ERROR_PATH_NOT_FOUND, and a malformed name gives ERROR_INVALID_NAME. The names ending in a dot
  // or a space are refused, not trimmed to the file.txt that exists.
  struct Case {
    const wchar_t* path;
    DWORD error;
  } cases[] = {
      {L"\\nope.txt", ERROR_FILE_NOT_FOUND},
      {L"\\nodir\\x.txt", ERROR_PATH_NOT_FOUND},
      {L"\\My Documents\\file.txt\\x", ERROR_PATH_NOT_FOUND},
      {L"", ERROR_PATH_NOT_FOUND},
      {L"C:\\My Documents\\file.txt", ERROR_INVALID_NAME},
      {L"\\My Documents\\fi*e.txt", ERROR_INVALID_NAME},
      {L"\\My Documents\\file.txt.", ERROR_INVALID_NAME},
      {L"\\My Documents\\file.txt ", ERROR_INVALID_NAME},
      {L"\\My Documents\\AUX", ERROR_INVALID_NAME},
      {L"\\..\\file.txt", ERROR_INVALID_NAME},
      {L"\\My Documents", ERROR_ACCESS_DENIED},  // a folder
      {L"\\", ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFileW(c.path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error) << narrow(c.path);
  }
  // A null path is a bad argument, kept apart from the empty path in the table, which is a path
  // not found.
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // Relative paths and '/' are taken from the root.
  EXPECT_EQ(get(L"My Documents/file.txt"), "x");
}

TEST_F(FilesTest, NamesIgnoreCaseAndKeepTheirSpelling) {
  ASSERT_TRUE(put(L"\\My Documents\\Notes.TXT", "n"));
  EXPECT_TRUE(std::filesystem::exists(host("My Documents/Notes.TXT")));
  EXPECT_EQ(get(L"\\MY DOCUMENTS\\notes.txt"), "n");
  // CREATE_NEW must see the existing file through a different spelling; otherwise two files would
  // differ only by case.
  EXPECT_EQ(CreateFileW(L"\\my documents\\NOTES.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  ASSERT_TRUE(put(L"\\my documents\\NOTES.txt", "m"));  // the same file, still spelled as made
  EXPECT_EQ(host_text("My Documents/Notes.TXT"), "m");
  // Renaming to another spelling of the same name changes the spelling.
  ASSERT_TRUE(MoveFileW(L"\\my documents\\notes.txt", L"\\My Documents\\notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(host("My Documents/notes.txt")));
  // Needs a host file system that tells case apart; on one that does not, the old spelling would
  // still be found.
  EXPECT_FALSE(std::filesystem::exists(host("My Documents/Notes.TXT")));
}

TEST_F(FilesTest, DeletesMovesAndCopies) {
  ASSERT_TRUE(put(L"\\a.txt", "alpha"));
  ASSERT_TRUE(put(L"\\b.txt", "beta"));
  // A move does not replace an existing target, and the target is recognised in another spelling.
  EXPECT_FALSE(MoveFileW(L"\\a.txt", L"\\B.TXT"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(MoveFileW(L"\\none.txt", L"\\c.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(MoveFileW(L"\\a.txt", L"\\nodir\\a.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(MoveFileW(L"\\a.txt", L"\\My Documents\\moved.txt"));
  EXPECT_EQ(get(L"\\My Documents\\moved.txt"), "alpha");
  EXPECT_EQ(GetFileAttributesW(L"\\a.txt"), INVALID_FILE_ATTRIBUTES);

  // TRUE asks the copy to fail when the target exists; with FALSE, further down, it is replaced.
  EXPECT_FALSE(CopyFileW(L"\\b.txt", L"\\My Documents\\moved.txt", TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_EQ(get(L"\\My Documents\\moved.txt"), "alpha");
  // Hidden is set on the source so that the copy can be seen to take over its attributes as well
  // as its bytes.
  ASSERT_TRUE(SetFileAttributesW(L"\\b.txt", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CopyFileW(L"\\b.txt", L"\\My Documents\\moved.txt", FALSE));
  EXPECT_EQ(get(L"\\My Documents\\moved.txt"), "beta");
  EXPECT_EQ(GetFileAttributesW(L"\\My Documents\\moved.txt"), DWORD(FILE_ATTRIBUTE_HIDDEN));
  // Must be refused before the target is emptied, because source and target are the same file.
  EXPECT_FALSE(CopyFileW(L"\\b.txt", L"\\b.txt", FALSE));  // onto itself: nothing lost
  EXPECT_EQ(get(L"\\b.txt"), "beta");
  EXPECT_FALSE(CopyFileW(L"\\none.txt", L"\\c.txt", FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  // Deletes through another spelling, so the second call finds nothing under the original one.
  EXPECT_TRUE(DeleteFileW(L"\\B.txt"));
  EXPECT_FALSE(DeleteFileW(L"\\b.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  // DeleteFileW is for files only; folders go through RemoveDirectoryW.
  EXPECT_FALSE(DeleteFileW(L"\\My Documents"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST_F(FilesTest, FoldersAreMadeMovedAndRemoved) {
  EXPECT_TRUE(CreateDirectoryW(L"\\My Documents\\Work", nullptr));
  EXPECT_FALSE(CreateDirectoryW(L"\\my documents\\work", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW(L"\\none\\x", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(put(L"\\My Documents\\Work\\plan.txt", "p"));
  EXPECT_FALSE(RemoveDirectoryW(L"\\My Documents\\Work"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectoryW(L"\\My Documents\\Work\\plan.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
  // A folder cannot be moved beneath itself, as it would then be its own parent.
  EXPECT_FALSE(MoveFileW(L"\\My Documents\\Work", L"\\My Documents\\Work\\Inside"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // The contents travel with the folder, so plan.txt is then found under the new path.
  ASSERT_TRUE(MoveFileW(L"\\My Documents\\Work", L"\\Work"));
  EXPECT_EQ(get(L"\\Work\\plan.txt"), "p");
  EXPECT_TRUE(DeleteFileW(L"\\Work\\plan.txt"));
  EXPECT_TRUE(RemoveDirectoryW(L"\\Work"));
  // A missing folder in an existing parent gives ERROR_FILE_NOT_FOUND; ERROR_PATH_NOT_FOUND, seen
  // earlier, is for a missing parent.
  EXPECT_FALSE(RemoveDirectoryW(L"\\Work"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(RemoveDirectoryW(L"\\"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

}  // namespace
