// Debug output lines, and the end of a process by an exception.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>

#include "fixture.h"

namespace {

using DebugTest = KernelTest;

// Four calls give three lines, as a null string logs nothing. The line ending is taken off, but
// the space before it stays.
TEST_F(DebugTest, EachCallIsOneUtf8LogLine) {
  NKDbgPrintfW(L"Tessaly :  g_dwIconCount = %d \r\n", 7);
  OutputDebugStringW(L"caf\u00e9 \u2192 ok\n");
  // In a wide format %s takes a wide string and %S a narrow one.
  NKDbgPrintfW(L"%s: %S %u%%", L"name", "narrow", 40u);
  OutputDebugStringW(nullptr);
  std::vector<ce::device::LogEntry> lines = log().since(0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Tessaly :  g_dwIconCount = 7 ");
  EXPECT_EQ(lines[1].text, "caf\xc3\xa9 \xe2\x86\x92 ok");
  EXPECT_EQ(lines[2].text, "name: narrow 40%");
}

TEST_F(DebugTest, LongLinesAreNotCut) {
  std::u16string big(3000, u'x');
  NKDbgPrintfW(L"[%s]", reinterpret_cast<const wchar_t*>(big.c_str()));
  EXPECT_EQ(log().since(0).at(0).text, "[" + std::string(3000, 'x') + "]");
}

using DebugDeathTest = KernelTest;

// Runs in the death test's child process: it boots a device of its own that logs to the given
// file, then raises the exception there.
void raise_with_log_file(const std::string& path) {
  ce::device::BootOptions options;
  options.log_path = path;
  ce::device::boot_private(options);
  const ULONG_PTR args[] = {0x10, 0x20};
  RaiseException(0xC0000005, EXCEPTION_NONCONTINUABLE, 2, args);
}

TEST_F(DebugDeathTest, RaiseExceptionEndsTheProcessWithTheCode) {
  // An exit status keeps only the low byte of the code, so 0xC000008C ends as 0x8C.
  EXPECT_EXIT(RaiseException(0xC000008C, EXCEPTION_NONCONTINUABLE, 0, nullptr), ::testing::ExitedWithCode(0x8C),
              "exception 0xC000008C \\(array bounds exceeded\\), non-continuable");
  // A code without a known name is printed without the parentheses, and flags of 0 read as
  // continuable.
  EXPECT_EXIT(RaiseException(0xE0000001, 0, 0, nullptr), ::testing::ExitedWithCode(0x01),
              "exception 0xE0000001, continuable");
}

TEST_F(DebugDeathTest, RaiseExceptionMessageGoesToTheLogFileToo) {
  // The device's threads are running: the child is started afresh rather than forked, and so
  // the log file's name must not depend on the process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string path = ::testing::TempDir() + "raise-exception-message.log";
  // A file left by an earlier run could supply the line checked below, as only the first line is
  // read.
  std::remove(path.c_str());
  EXPECT_EXIT(raise_with_log_file(path), ::testing::ExitedWithCode(0x05), "access violation");
  // The parent reads what the child wrote, so the message must have reached the file before the
  // process ended.
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_THAT(line, ::testing::HasSubstr("0xC0000005 (access violation), non-continuable"));
  EXPECT_THAT(line, ::testing::HasSubstr("arguments 0x10 0x20"));
}

}  // namespace
