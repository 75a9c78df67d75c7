// Opening, reading, writing and moving through files; the device's folders; sharing between
// opens; times; temporary names.
#include <cstdio>
#include <tuple>

#include "device/kernel/clock.h"
#include "device/files/files.h"
#include "fixture.h"

namespace {

// Drives the device's file calls as a handset program would, checking return values, last errors
// and, through host() and host_text(), what reached the host folder. The FilesTest cases each
// start on a newly booted device over an emptied folder, so they make their own files with put()
// and read them back with get(). Both helpers open the file themselves, so handles a test still
// holds can refuse them, and the order of closes matters. The last case but one boots its own
// device without naming a folder, and the clock cases depend on virtual time.
TEST_F(FilesTest, TheDeviceHasTheHandsetsFolders) {
  for (const wchar_t* folder : {L"\\Windows", L"\\My Documents", L"\\Program Files", L"\\Temp", L"\\"}) {
    // Equality, not a bit test: the folder must carry the directory attribute and no other.
    EXPECT_EQ(GetFileAttributesW(folder), DWORD(FILE_ATTRIBUTE_DIRECTORY)) << narrow(folder);
  }
  EXPECT_TRUE(std::filesystem::is_directory(host("My Documents")));
  wchar_t temp[MAX_PATH];
  EXPECT_EQ(GetTempPathW(MAX_PATH, temp), 6u);
  EXPECT_EQ(narrow(temp), "\\Temp\\");
  EXPECT_EQ(GetTempPathW(3, temp), 7u);  // the room needed
}

TEST_F(FilesTest, DispositionsCreateKeepOrEmpty) {
  // One row for each disposition with the file absent and present, then two values just outside
  // the valid range of 1 to 5. Those two must be refused without touching the old text.
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;       // the last error after the call
    const char* text;  // the file afterwards ("" when there is none or it is empty)
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
      {0, true, false, ERROR_INVALID_PARAMETER, "old"},
      {6, true, false, ERROR_INVALID_PARAMETER, "old"},
  };
  for (const Case& c : cases) {
    // The result is ignored because the previous row may have left no file.
    DeleteFileW(L"\\f.txt");
    if (c.exists) {
      ASSERT_TRUE(put(L"\\f.txt", "old"));
    }
    // A value no row expects, so the ERROR_SUCCESS rows prove that a successful open resets the
    // last error instead of leaving it alone.
    SetLastError(12345);
    HANDLE h = CreateFileW(L"\\f.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
    // Checked before CloseHandle and get(), which may change the last error.
    EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.exists;
    // This open shares nothing, so get() below would be refused while it stayed open.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    // A null text means the file must not exist. An empty text means it exists with no bytes,
    // since get() gives an "<error N>" string for a missing file.
    if (c.text) EXPECT_EQ(get(L"\\f.txt"), c.text) << c.disposition << " " << c.exists;
    else EXPECT_EQ(GetFileAttributesW(L"\\f.txt"), INVALID_FILE_ATTRIBUTES);
  }
}

// One handle carries the file position from step to step, so each expected number depends on the
// moves and reads before it.
TEST_F(FilesTest, ReadsWritesAndMovesThroughAFile) {
  HANDLE h = CreateFileW(L"\\My Documents\\a.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  // Starts at a wrong value so that the check for 0 proves the call stored the high half.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 11u);
  EXPECT_EQ(high, 0u);
  // Offset 6 is the "w" of "hello world". The read then asks for 32 bytes and gets the 5 that
  // remain, with n giving the true count.
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[32] = {};
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(std::string(buffer, n), "world");
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));  // at the end: nothing, and no failure
  EXPECT_EQ(n, 0u);
  // From the end, 11 - 5 = 6; one back from there is 5; six back from 5 would be -1, which is
  // refused.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_CURRENT), 5u);
  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);  // the failed move moved nothing
  // 3 is one past FILE_END, the last valid starting point.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, 3), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // Cuts the file at the current position, 5, which leaves "hello". This works only because the
  // two refused moves left the position alone.
  ASSERT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  // Beyond 4 GB with the high part, without writing anything there.
  LONG far_high = 1;
  // The high part goes in and comes out: 1 and 16 together mean offset 4294967296 + 16, returned
  // as 16 with far_high still 1. The size stays 5, since moving the position alone does not grow a
  // file.
  EXPECT_EQ(SetFilePointer(h, 16, &far_high, FILE_BEGIN), 16u);
  EXPECT_EQ(far_high, 1);
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(host_text("My Documents/a.bin"), "hello");

  HANDLE reader = CreateFileW(L"\\My Documents\\a.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Access is fixed when the file is opened: a handle opened for reading can neither write nor cut
  // the file, and one opened for writing cannot read.
  EXPECT_FALSE(WriteFile(reader, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(SetEndOfFile(reader));
  CloseHandle(reader);
  HANDLE writer = CreateFileW(L"\\My Documents\\a.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  CloseHandle(writer);

  // Tried before another handle is made, so the old value cannot yet have been given out again.
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &n, nullptr));  // closed
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  // The event is a live handle of another kind, so the refusal shows that the kind is checked and
  // not just whether the handle exists.
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_FALSE(ReadFile(event, buffer, 1, &n, nullptr));  // not a file
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  CloseHandle(event);
}

TEST_F(FilesTest, OpensShareAFileOnlyAsTheyAllow) {
  ASSERT_TRUE(put(L"\\s.txt", "shared"));
  constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  // Sharing is checked both ways: the first open must share what the second asks for, and the
  // second must share what the first already has. In the second row both only read, yet the second
  // open shares nothing and is refused. In the last row the first open asks for no access, so its
  // share mode of 0 blocks nobody.
  struct Case {
    DWORD access1, share1, access2, share2;
    bool second_opens;
  } cases[] = {
      {R, SR, R, SR, true}, {R, SR, R, 0, false}, {R, 0, R, SR, false}, {R, SR, W, SR | SW, false},
      {R, SR | SW, R | W, SR | SW, true}, {W, 0, R, SR | SW, false}, {0, 0, R | W, 0, true},
  };
  for (const Case& c : cases) {
    HANDLE a = CreateFileW(L"\\s.txt", c.access1, c.share1, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    // The other spelling shows that sharing is kept for the file, not for the text of the name.
    HANDLE b = CreateFileW(L"\\S.TXT", c.access2, c.share2, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.second_opens) << c.access1 << "/" << c.share1 << " " << c.access2 << "/" << c.share2;
    if (b == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    else CloseHandle(b);
    // Each row must end with the file unopened, or this open would count against the next row.
    CloseHandle(a);
  }
  // A refused open that would have emptied the file empties nothing; closing gives it back.
  HANDLE reader = CreateFileW(L"\\s.txt", R, SR, nullptr, OPEN_EXISTING, 0, nullptr);
  // The sharing check has to come before the emptying; otherwise the text checked below would
  // already be lost.
  EXPECT_EQ(CreateFileW(L"\\s.txt", W, SR, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileW(L"\\s.txt", W, SR, nullptr, TRUNCATE_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  // The reader shares reading only. Deleting and renaming need every open to have given
  // FILE_SHARE_DELETE.
  EXPECT_FALSE(DeleteFileW(L"\\s.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileW(L"\\s.txt", L"\\t.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(host_text("s.txt"), "shared");
  CloseHandle(reader);
  EXPECT_TRUE(put(L"\\s.txt", "again"));
  // Sharing deletion lets the file go while it is open; the open keeps reading it.
  HANDLE keeper = CreateFileW(L"\\s.txt", R, SR | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_TRUE(DeleteFileW(L"\\s.txt"));
  char buffer[8];
  DWORD n = 0;
  // The name is gone but the open still reaches the data: 5 bytes of the 8 asked for.
  EXPECT_TRUE(ReadFile(keeper, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(std::string(buffer, n), "again");
  CloseHandle(keeper);
}

TEST_F(FilesTest, ReadOnlyFilesAreKept) {
  ASSERT_TRUE(put(L"\\r.txt", "keep"));
  ASSERT_TRUE(SetFileAttributesW(L"\\r.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesW(L"\\r.txt"), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // CREATE_ALWAYS and TRUNCATE_EXISTING must be refused before they empty the file, which the
  // later read of "keep" confirms.
  for (DWORD disposition : {DWORD(OPEN_EXISTING), DWORD(CREATE_ALWAYS), DWORD(TRUNCATE_EXISTING), DWORD(OPEN_ALWAYS)}) {
    EXPECT_EQ(CreateFileW(L"\\r.txt", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << disposition;
  }
  EXPECT_FALSE(DeleteFileW(L"\\r.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // The source is the same file reached through "..", so this copy is both onto itself and onto a
  // read-only file. Only the refusal is checked, not which error is given.
  EXPECT_FALSE(CopyFileW(L"\\My Documents\\..\\r.txt", L"\\r.txt", FALSE));
  EXPECT_EQ(get(L"\\r.txt"), "keep");  // reading is still allowed
  // FILE_ATTRIBUTE_NORMAL stands for no other attribute, so setting it clears both read-only and
  // hidden.
  ASSERT_TRUE(SetFileAttributesW(L"\\r.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(L"\\r.txt"), DWORD(FILE_ATTRIBUTE_NORMAL));
  // put() passes FILE_ATTRIBUTE_NORMAL to a CREATE_ALWAYS open, and the archive attribute is still
  // set afterwards.
  EXPECT_TRUE(put(L"\\r.txt", "changed"));
  // A new file is to be backed up; one made read-only may still be written through its open.
  EXPECT_EQ(GetFileAttributesW(L"\\r.txt"), DWORD(FILE_ATTRIBUTE_ARCHIVE));
  // The attribute restrains later opens, not the one that creates the file, so this handle can
  // still write.
  HANDLE h = CreateFileW(L"\\ro-new.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "x", 1, &n, nullptr));
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(L"\\ro-new.txt"), DWORD(FILE_ATTRIBUTE_READONLY));
  // A read-only folder cannot be removed.
  ASSERT_TRUE(CreateDirectoryW(L"\\locked", nullptr));
  ASSERT_TRUE(SetFileAttributesW(L"\\locked", FILE_ATTRIBUTE_READONLY));
  // The call above passed only the read-only bit; the directory bit stays because it is not the
  // caller's to clear.
  EXPECT_EQ(GetFileAttributesW(L"\\locked"), DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(RemoveDirectoryW(L"\\locked"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST_F(FilesTest, TimesAreKept) {
  ASSERT_TRUE(put(L"\\t.txt", "x"));
  HANDLE h = CreateFileW(L"\\t.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The fields run year, month, day of week, day, hour, minute, second, millisecond. The
  // conversion ignores the day of week, so 0 will do. The date is 29 February 2004, a leap day.
  SYSTEMTIME st = {2004, 2, 0, 29, 13, 45, 30, 0};
  FILETIME written{}, created{};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &written));
  // The creation time becomes 1 March 2003, well apart from the write time, so that mixing up the
  // two would show.
  st.wYear = 2003;
  st.wMonth = 3;
  st.wDay = 1;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &created));
  // The null leaves the access time as it was.
  ASSERT_TRUE(SetFileTime(h, &created, nullptr, &written));
  // Closing is needed because the handle shares nothing, and reopening shows that the times belong
  // to the file and not to the handle.
  CloseHandle(h);
  h = CreateFileW(L"\\t.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME c{}, a{}, w{};
  ASSERT_TRUE(GetFileTime(h, &c, &a, &w));
  EXPECT_EQ(CompareFileTime(&w, &written), 0);
  EXPECT_EQ(CompareFileTime(&c, &created), 0);
  EXPECT_FALSE(SetFileTime(h, nullptr, nullptr, &written));  // needs writing
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  CloseHandle(h);
}

TEST_F(FilesTest, TemporaryNamesAreNew) {
  wchar_t a[MAX_PATH], b[MAX_PATH];
  // Passing 0 asks the call to choose a number and create the file. Only the first three letters
  // of the prefix are used, so "notes" gives "not".
  UINT na = GetTempFileNameW(L"\\Temp", L"notes", 0, a);
  // A folder with a trailing backslash must work as well as one without.
  UINT nb = GetTempFileNameW(L"\\Temp\\", L"notes", 0, b);
  ASSERT_NE(na, 0u);
  ASSERT_NE(nb, 0u);
  EXPECT_NE(narrow(a), narrow(b));
  EXPECT_EQ(narrow(a).rfind("\\Temp\\not", 0), 0u) << narrow(a);
  // A missing file would fail here too, since INVALID_FILE_ATTRIBUTES has all bits set, the
  // directory bit among them.
  EXPECT_EQ(GetFileAttributesW(a) & FILE_ATTRIBUTE_DIRECTORY, 0u);  // made, empty
  // A number from the caller is returned as it is and written in hexadecimal, 0x1F as "1F", with
  // no check that the name is new.
  EXPECT_EQ(GetTempFileNameW(L"\\Temp", L"ab", 0x1F, a), 0x1Fu);
  EXPECT_EQ(narrow(a), "\\Temp\\ab1F.tmp");
  EXPECT_EQ(GetFileAttributesW(a), INVALID_FILE_ATTRIBUTES);  // only formed
  EXPECT_EQ(GetTempFileNameW(L"\\Nowhere", L"x", 0, a), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST(PrivateDeviceFiles, WithoutAFolderTheyLiveInATemporaryOneThatGoes) {
  ce::device::BootOptions options;
  options.virtual_clock = true;
  auto& device = ce::device::boot_private(options);
  ASSERT_TRUE(CreateDirectoryW(L"\\My Documents\\x", nullptr));
  // Kept in a string of its own because it is needed after the shutdown, which must remove the
  // folder along with what was made in it.
  std::string folder = device.files().root_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/My Documents/x"));
  device.shutdown();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace

namespace {

// The last write as FindFirstFileW and GetFileTime give it, as a SYSTEMTIME.
SYSTEMTIME found_write(const wchar_t* path) {
  // Takes the stamp by two routes, a search and an open handle, and requires them to agree exactly
  // before returning it. The open shares reading only, so the caller must have closed its writing
  // handle first.
  WIN32_FIND_DATAW d{};
  HANDLE find = FindFirstFileW(path, &d);
  EXPECT_NE(find, INVALID_HANDLE_VALUE);
  FindClose(find);
  HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME w{};
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &w));
  CloseHandle(h);
  EXPECT_EQ(CompareFileTime(&w, &d.ftLastWriteTime), 0);
  SYSTEMTIME s{};
  FileTimeToSystemTime(&w, &s);
  return s;
}

}  // namespace

TEST_F(FilesTest, WritesAreStampedByTheDeviceClock) {
  SYSTEMTIME set = {2005, 6, 0, 15, 8, 30, 0, 0};
  ASSERT_TRUE(SetSystemTime(&set));
  ASSERT_TRUE(put(L"\\My Documents\\n.txt", "one"));
  SYSTEMTIME s = found_write(L"\\My Documents\\n.txt");
  EXPECT_EQ(std::make_tuple(s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute), std::make_tuple(2005, 6, 15, 8, 30));

  // The virtual clock moves the next write's stamp; reading or opening leaves it.
  ce::device::current().clock().advance(90 * 60 * 1000);
  // The clock now stands at 10:00, 90 minutes after 8:30. The stamp must still say 8 after the
  // file has been read and then searched for.
  EXPECT_EQ(get(L"\\My Documents\\n.txt"), "one");
  EXPECT_EQ(found_write(L"\\My Documents\\n.txt").wHour, 8);
  HANDLE h = CreateFileW(L"\\My Documents\\n.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Without this move "two" would overwrite "one", as a new open starts at offset 0.
  SetFilePointer(h, 0, nullptr, FILE_END);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "two", 3, &n, nullptr));
  FILETIME created{};
  // The handle was opened for writing only, which is enough to ask for the times.
  ASSERT_TRUE(GetFileTime(h, &created, nullptr, nullptr));
  CloseHandle(h);
  s = found_write(L"\\My Documents\\n.txt");
  EXPECT_EQ(std::make_tuple(s.wHour, s.wMinute), std::make_tuple(10, 0));
  FileTimeToSystemTime(&created, &s);  // the creation keeps the first stamp
  EXPECT_EQ(std::make_tuple(s.wHour, s.wMinute), std::make_tuple(8, 30));

  // A stream's writes and an emptying open stamp the file too.
  ce::device::current().clock().advance(60 * 1000);
  // Nothing is written to the stream: opening with "w" empties the file, and that alone must move
  // the stamp to 10:01.
  FILE* f = _wfopen(L"\\My Documents\\n.txt", L"w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(found_write(L"\\My Documents\\n.txt").wMinute, 1);
}
