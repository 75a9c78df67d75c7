// The program map file: entries, relative host paths, and errors that name the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "device/processes/program_map.h"

namespace {

using ce::device::ProgramMap;

// Mixes CRLF and LF endings, padding around both sides and both comment signs, so trimming and
// skipping are tested together.
TEST(ProgramMap, ReadsEntriesSkippingCommentsAndBlankLines) {
  ProgramMap map = ProgramMap::parse(
      "# programs of the handset\r\n"
      "\n"
      "  \\Windows\\BattPanel.exe =  /opt/bin/powerprops  \r\n"
      "; help\n"
      "peghelp = bin/help\n",
      "map", "/images/device");
  EXPECT_EQ(map.find("\\windows\\battpanel.exe"), "/opt/bin/powerprops");
  // A bare name gains the \windows folder and .exe, and the relative host path is joined to the
  // folder passed to parse().
  EXPECT_EQ(map.find("\\windows\\peghelp.exe"), "/images/device/bin/help");
  EXPECT_EQ(map.find("\\windows\\other.exe"), std::nullopt);
  EXPECT_EQ(map.entries().size(), 2u);
}

TEST(ProgramMap, MalformedLinesAreErrorsNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"# ok\n\\windows\\a.exe /bin/true\n", "map:2: expected \"DEVICE-PATH = HOST-PATH\""},
      {" = /bin/true\n", "map:1: the device path is empty"},
      {"\\windows\\a.exe =\n", "map:1: the host path is empty"},
      {"\\windows\\..\\..\\a.exe = /bin/true\n", "map:1: the device path \\windows\\..\\..\\a.exe leaves the device's root"},
      {"a = /bin/true\n\\WINDOWS\\A.EXE = /bin/false\n", "map:2: \\windows\\a.exe is mapped twice"},
  };
  for (const Case& c : cases) {
    try {
      ProgramMap::parse(c.text, "map", "/x");
      // Reached only when parse() accepted the text; it records a failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ProgramMap, LoadAnchorsRelativePathsAtTheFilesFolder) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::string dir = ::testing::TempDir() + "map-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::string path = dir + "/programs.map";
  // The temporary stream closes at the end of this statement, so the entry is on disk before
  // load() reads it.
  std::ofstream(path) << "\\windows\\x.exe = tools/x\n";
  ProgramMap map = ProgramMap::load(path);
  auto host = map.find("\\windows\\x.exe");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(host->front(), '/');
  // Only the end is compared, since the start depends on where the temporary directory lies.
  EXPECT_TRUE(host->ends_with("/map-" + std::to_string(getpid()) + "/tools/x")) << *host;

  EXPECT_THROW(ProgramMap::load(dir + "/missing.map"), std::runtime_error);
}

// One good entry, then a device path that climbs above the root and a host path that is not
// absolute. The final count shows that refused calls leave the map as it was.
TEST(ProgramMap, SetAcceptsOnlyValidPaths) {
  ProgramMap map;
  EXPECT_TRUE(map.set("\\windows\\a.exe", "/bin/true"));
  EXPECT_FALSE(map.set("\\..\\a.exe", "/bin/true"));
  EXPECT_FALSE(map.set("\\windows\\b.exe", "relative/path"));
  EXPECT_EQ(map.entries().size(), 1u);
}

// An entry added to a map file replaces the line of its device path however that is spelled, or
// comes last; every other line stays, and the text reads back as the map it means.
TEST(ProgramMap, WithEntryReplacesTheLineOfItsPathAndKeepsTheRest) {
  // The cases cover empty text, an added entry, a replaced line spelled in other case and spacing,
  // a bare name beside a commented look-alike, and a last line without a newline.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", "\\windows\\a.exe = /bin/a\n"},
      {"# mine\n\\windows\\b.exe = /bin/b\n", "# mine\n\\windows\\b.exe = /bin/b\n\\windows\\a.exe = /bin/a\n"},
      {"; old\n  \\Windows\\A.EXE =  /old/a  \n\\windows\\b.exe = /bin/b\n",
       "; old\n\\windows\\a.exe = /bin/a\n\\windows\\b.exe = /bin/b\n"},
      {"a = relative/a\n# a = /not/an/entry\n", "\\windows\\a.exe = /bin/a\n# a = /not/an/entry\n"},
      {"\\windows\\b.exe = /bin/b", "\\windows\\b.exe = /bin/b\n\\windows\\a.exe = /bin/a\n"},
  };
  for (const Case& c : cases) {
    std::string text = ProgramMap::with_entry(c.text, "\\windows\\a.exe", "/bin/a");
    EXPECT_EQ(text, c.expected) << c.text;
    // Reading the result back proves that the edited text still parses and that the path has just
    // one entry, as a second would throw.
    EXPECT_EQ(ProgramMap::parse(text, "map", "/x").find("\\windows\\a.exe"), "/bin/a");
  }
}

}  // namespace
