// The C library's streams on the device's files: text and binary modes, the wide functions,
// appending, and the errors of a refused open.
#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "coredll/files/streams.h"
#include "fixture.h"

namespace {

// Runs C streams over device files and compares what the program reads with the bytes stored. Text
// streams turn "\n" into "\r\n" on writing and back on reading, and wide text passes through the
// Western code page; binary streams keep bytes as they are and wide characters as two bytes each.
// The mode given at opening decides which applies, and the wide calls ask is_binary_stream() for
// it. Later tests cover appending, and how device errors become errno values for opening, removing
// and renaming.
TEST_F(FilesTest, TextStreamsWriteCarriageReturnsAndReadThemAway) {
  FILE* f = _wfopen(L"\\My Documents\\s.txt", L"w");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(fputws(L"line one\nline two\n", f), 0);
  // The count is of characters formatted, before any "\r" is added: 2 + 1 + 4 + 1 + 6 + 1 = 15. In
  // this wide function %s takes wide text and %hs narrow.
  EXPECT_EQ(fwprintf(f, L"%d %s %hs\n", 42, L"wide", "narrow"), 15);
  // The return value is the character asked for, even though "?" is what gets stored.
  EXPECT_EQ(fputwc(L'\u263A', f), wint_t(0x263A));  // not in the Western page: written as '?'
  EXPECT_EQ(fclose(f), 0);
  EXPECT_EQ(host_text("My Documents/s.txt"), "line one\r\nline two\r\n42 wide narrow\r\n?");

  f = ce_fopen("\\my documents\\S.TXT", "r");
  ASSERT_NE(f, nullptr);
  wchar_t line[64];
  ASSERT_NE(fgetws(line, 64, f), nullptr);
  EXPECT_EQ(narrow(line), "line one\n");
  char narrow_line[64];
  ASSERT_NE(fgets(narrow_line, sizeof narrow_line, f), nullptr);
  EXPECT_STREQ(narrow_line, "line two\n");
  // Two lines of 8 letters, each with "\r\n", make 2 x 10 = 20 bytes, though the program saw only
  // 18 characters.
  EXPECT_EQ(ftell(f), 20);  // positions count the file's bytes
  ASSERT_EQ(fseek(f, 5, SEEK_SET), 0);
  ASSERT_NE(fgetws(line, 4, f), nullptr);  // count - 1 characters at most
  EXPECT_EQ(narrow(line), "one");
  EXPECT_EQ(fclose(f), 0);
}

TEST_F(FilesTest, TextStreamsJoinCarriageReturnsAcrossReads) {
  // The C library reads a stream in blocks; a "\r" at the end of one still joins the "\n" at the
  // start of the next, and a lone one stays.
  std::string text(8191, 'x');
  // The "\r" is byte 8192 and its "\n" byte 8193, so a block ending at a multiple of 1024, 4096 or
  // 8192 bytes falls between them. The "\r" before "z" and the one at the very end have no "\n" to
  // join and must survive.
  text += "\r\ny\rz\r";
  HANDLE h = CreateFileW(L"\\cr.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, text.data(), DWORD(text.size()), &n, nullptr));
  CloseHandle(h);
  FILE* f = ce_fopen("\\cr.txt", "rt");
  ASSERT_NE(f, nullptr);
  std::string got;
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = fgetc(f)) != EOF;) got += char(c);
  fclose(f);
  EXPECT_EQ(got, std::string(8191, 'x') + "\ny\rz\r");
}

TEST_F(FilesTest, BinaryStreamsKeepBytesAndWideUnits) {
  FILE* f = _wfopen(L"\\b.bin", L"wb");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(fputws(L"A\u263A\n", f), 0);
  fclose(f);
  // Low byte first: "A" is 41 00, the symbol 3A 26, the newline 0A 00 with no "\r". The length is
  // given because the text contains null bytes.
  EXPECT_EQ(host_text("b.bin"), std::string("A\0\x3A\x26\n\0", 6));
  f = _wfopen(L"\\b.bin", L"rb");
  wchar_t line[8];
  ASSERT_NE(fgetws(line, 8, f), nullptr);
  EXPECT_EQ(line[1], L'\u263A');
  EXPECT_EQ(fgetwc(f), WEOF);
  fclose(f);
  // A later stream may be given the same address, and a leftover entry would make it act as
  // binary.
  EXPECT_FALSE(ce::files::is_binary_stream(f));  // closed streams are forgotten
}

TEST_F(FilesTest, AppendingWritesAtTheEnd) {
  ASSERT_TRUE(put(L"\\log.txt", "one "));
  FILE* f = ce_fopen("\\log.txt", "ab+");
  ASSERT_NE(f, nullptr);
  fseek(f, 0, SEEK_SET);
  char first[4] = {};
  EXPECT_EQ(fread(first, 1, 3, f), 3u);
  EXPECT_STREQ(first, "one");
  // C requires a seek between reading and writing on one stream. In append mode the write still
  // goes to the end, whatever the position.
  fseek(f, 0, SEEK_SET);
  EXPECT_EQ(fwrite("two", 1, 3, f), 3u);
  fclose(f);
  EXPECT_EQ(host_text("log.txt"), "one two");
}

TEST_F(FilesTest, RefusedStreamsSayWhy) {
  ASSERT_TRUE(put(L"\\ro.txt", "keep"));
  ASSERT_TRUE(SetFileAttributesW(L"\\ro.txt", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(put(L"\\held.txt", "held"));
  // Shares nothing, so even a stream that only reads is refused while this is open.
  HANDLE held = CreateFileW(L"\\held.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // errno is coarser than the last error: a missing file and a missing folder are both ENOENT,
  // read-only and sharing refusals both EACCES, and bad modes and bad names both EINVAL.
  struct Case {
    const char* path;
    const char* mode;
    int error;
  } cases[] = {
      {"\\none.txt", "r", ENOENT},  {"\\none\\x.txt", "w", ENOENT}, {"\\ro.txt", "w", EACCES},
      {"\\ro.txt", "r+", EACCES},   {"\\held.txt", "r", EACCES},    {"\\x.txt", "q", EINVAL},
      {"\\x.txt", "rw", EINVAL},    {"C:\\x.txt", "w", EINVAL},     {"\\x.txt", "", EINVAL},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(ce_fopen(c.path, c.mode), nullptr) << c.path << " " << c.mode;
    EXPECT_EQ(errno, c.error) << c.path << " " << c.mode;
  }
  CloseHandle(held);
  EXPECT_EQ(host_text("ro.txt"), "keep");
  // The refused modes named a file that did not exist, and none of them may have created it.
  EXPECT_EQ(GetFileAttributesW(L"\\x.txt"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

namespace {

TEST_F(FilesTest, RemoveAndRenameWorkOnTheDeviceFiles) {
  ASSERT_TRUE(put(L"\\My Documents\\a.txt", "a"));
  ASSERT_TRUE(CreateDirectoryW(L"\\Temp\\empty", nullptr));
  // Mixes spelling and slash direction to show that the stream calls resolve paths as the file
  // calls do.
  EXPECT_EQ(ce_rename("\\my documents\\A.TXT", "/My Documents/b.txt"), 0);
  EXPECT_EQ(get(L"\\My Documents\\b.txt"), "a");
  EXPECT_EQ(_wrename(L"\\My Documents\\b.txt", L"\\Temp\\c.txt"), 0);
  EXPECT_EQ(_wremove(L"\\Temp\\c.txt"), 0);
  EXPECT_EQ(ce_remove("\\Temp\\empty"), 0);  // an empty folder goes as a file does
  EXPECT_EQ(GetFileAttributesW(L"\\Temp\\empty"), INVALID_FILE_ATTRIBUTES);

  ASSERT_TRUE(put(L"\\kept.txt", "k"));
  ASSERT_TRUE(put(L"\\other.txt", "o"));
  // The calls are lambdas without captures, so they convert to plain function pointers and carry
  // their paths inside.
  struct Refused {
    const char* what;
    int (*call)();
    int error;
  };
  const Refused cases[] = {
      {"remove a missing file", [] { return ce_remove("\\none.txt"); }, ENOENT},
      {"remove from a missing folder", [] { return ce_remove("\\no\\x.txt"); }, ENOENT},
      {"rename a missing file", [] { return ce_rename("\\none.txt", "\\y.txt"); }, ENOENT},
      {"rename onto a file", [] { return ce_rename("\\kept.txt", "\\other.txt"); }, EEXIST},
      {"rename to a bad name", [] { return ce_rename("\\kept.txt", "\\a<b.txt"); }, EINVAL},
      {"no path", [] { return _wremove(nullptr); }, EINVAL},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that an error left by the previous row cannot pass for this one.
    errno = 0;
    EXPECT_EQ(c.call(), -1);
    EXPECT_EQ(errno, c.error);
  }
  // The refused renames must have left both source and target as they were.
  EXPECT_EQ(get(L"\\kept.txt"), "k");
  EXPECT_EQ(get(L"\\other.txt"), "o");
}

}  // namespace
