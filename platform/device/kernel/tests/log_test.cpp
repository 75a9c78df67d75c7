// The device log: numbering, line ends, reading since an entry, and the log file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "device/core/device.h"
#include "device/kernel/log.h"

namespace ce::device {
namespace {

TEST(Log, NumbersEntriesAndDropsOneTrailingLineEnd) {
  auto log = make_local_log("");
  EXPECT_TRUE(log->echoes_to_stderr());
  EXPECT_EQ(log->write("one\r\n"), 1u);
  EXPECT_EQ(log->write("two\n"), 2u);
  // Only a line end at the very end is dropped, so this stays one entry with two lines of text.
  EXPECT_EQ(log->write("a\nb"), 3u);
  std::vector<LogEntry> all = log->since(0);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].text, "one");
  EXPECT_EQ(all[1].text, "two");
  EXPECT_EQ(all[2].text, "a\nb");
  // The number given is itself excluded: after 2 comes just entry 3, and a number at or past the
  // last entry gives an empty list.
  std::vector<LogEntry> later = log->since(2);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].n, 3u);
  EXPECT_TRUE(log->since(3).empty());
  EXPECT_TRUE(log->since(100).empty());
}

TEST(Log, AppendsToTheLogFile) {
  std::string path = ::testing::TempDir() + "device-log-" + std::to_string(getpid()) + ".txt";
  {
    // The temporary stream closes at the end of this statement, so the earlier line is in the file
    // before the log opens it.
    std::ofstream(path) << "earlier\n";
    auto log = make_local_log(path);
    EXPECT_FALSE(log->echoes_to_stderr());
    log->write("Tessaly : Can't open AP\r\n");
    log->write("caf\xc3\xa9");
  }
  // The log went out of scope with the block above, so its file is read after it was closed. Each
  // entry ends in a plain "\n" whatever line end it came with, and UTF-8 bytes pass unchanged.
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str(), "earlier\nTessaly : Can't open AP\ncaf\xc3\xa9\n");
  std::remove(path.c_str());
}

TEST(Log, UnwritableFileIsRefusedWithItsName) {
  try {
    // The directory does not exist, so opening must fail here and not at the first write; the
    // message has to name the path.
    make_local_log("/nonexistent-dir/log.txt");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/log.txt"), std::string::npos);
  }
}

}  // namespace
}  // namespace ce::device
