// Walking the host folder of a device's files: names found without regard to case, and nothing
// planted in the folder (links to outside it, odd host names) reachable or listed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/utf.h"
#include "device/files/file_path.h"
#include "device/files/file_root.h"
#include "winerror.h"

namespace {

namespace fs = std::filesystem;

class FileRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart; leftovers under a
    // reused id are cleared first.
    base_ = fs::temp_directory_path() / ("ce-file-root-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "root" / "Docs" / "Deeper");
    fs::create_directories(base_ / "outside");
    write(base_ / "outside" / "secret", "outside");
    write(base_ / "root" / "Docs" / "Notes.txt", "notes");
    fs::create_directory_symlink(base_ / "outside", base_ / "root" / "link");
    fs::create_symlink(base_ / "outside" / "secret", base_ / "root" / "file-link");
    // A relative target is resolved from the link's own folder, root/Docs, so two steps up reach
    // base_ and then outside.
    fs::create_directory_symlink("../../outside", base_ / "root" / "Docs" / "up");
    write(base_ / "root" / "bad:name", "x");
    write(base_ / "root" / "trail.", "x");
    write(base_ / "root" / "\xff\xfe", "x");  // not UTF-8
  }
  void TearDown() override { fs::remove_all(base_); }
  static void write(const fs::path& p, const char* text) { std::ofstream(p) << text; }

  // The FileRoot is gone when this returns, so the Place must hold a folder descriptor of its own;
  // the listing test reads through it.
  ce::device::FileRoot::Place locate(const char16_t* path) {
    ce::device::FileRoot root((base_ / "root").string());
    auto parsed = ce::device::parse_file_path(path);
    EXPECT_TRUE(parsed.ok());
    return root.locate(parsed.parts);
  }

  fs::path base_;
};

// A link is refused both as the last part and on the way to it, and \LINK shows that folding case
// does not get past this.
TEST_F(FileRootTest, PlantedLinksLeadNowhere) {
  struct Case {
    const char16_t* path;
    uint32_t error;
  } cases[] = {
      {u"\\link\\secret", ERROR_ACCESS_DENIED},
      {u"\\LINK\\secret", ERROR_ACCESS_DENIED},
      {u"\\link", ERROR_ACCESS_DENIED},
      {u"\\file-link", ERROR_ACCESS_DENIED},
      {u"\\Docs\\up\\secret", ERROR_ACCESS_DENIED},
      {u"\\Docs\\Notes.txt\\x", ERROR_PATH_NOT_FOUND},  // a file is no folder
      {u"\\Missing\\x", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) EXPECT_EQ(locate(c.path).error, c.error) << ce::to_utf8(c.path);
}

TEST_F(FileRootTest, FindsNamesWithoutRegardToCaseAndKeepsTheirSpelling) {
  auto p = locate(u"\\DOCS\\notes.TXT");
  ASSERT_EQ(p.error, 0u);
  EXPECT_TRUE(p.exists);
  EXPECT_EQ(p.name, "Notes.txt");
  // A missing last part is no error: the folder above was found, and the name comes back as typed.
  auto missing = locate(u"\\docs\\New File.txt");
  ASSERT_EQ(missing.error, 0u);
  EXPECT_FALSE(missing.exists);
  EXPECT_EQ(missing.name, "New File.txt");
  auto root = locate(u"\\");
  EXPECT_TRUE(root.exists);
  EXPECT_TRUE(S_ISDIR(root.st.st_mode));
}

TEST_F(FileRootTest, ListsOnlyWhatTheHandsetCanName) {
  // x does not exist, but its Place still holds the open folder above it, here the root, which is
  // what list needs.
  auto p = locate(u"\\x");
  std::vector<std::string> names;
  for (const auto& e : ce::device::FileRoot::list(p.folder.get())) names.push_back(ce::to_utf8(e.name));
  std::sort(names.begin(), names.end());
  // Both links and the three odd names are dropped; Deeper and Notes.txt lie inside Docs, and a
  // listing goes one level deep.
  EXPECT_EQ(names, (std::vector<std::string>{"Docs"}));
}

TEST(FileRoot, RefusesAFolderThatIsNotThere) {
  EXPECT_THROW(ce::device::FileRoot("/nonexistent/ce-files"), std::runtime_error);
}

}  // namespace
