// The special folders: each known CSIDL_ value names its handset folder, fCreate makes it and
// the folders above it, anything else is refused.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <unistd.h>
#include <windows.h>

#include <filesystem>

#include "base/utf.h"
#include "device/core/device.h"

namespace {

class SpecialFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = std::filesystem::temp_directory_path() / ("ce-special-folder-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base_);
    ce::device::BootOptions options;
    options.virtual_clock = true;
    options.files_path = (base_ / "files").string();
    ce::device::boot_private(options);
  }
  void TearDown() override { std::filesystem::remove_all(base_); }

  static std::string path_of(int csidl, BOOL create) {
    WCHAR path[MAX_PATH] = L"untouched";
    if (!SHGetSpecialFolderPath(nullptr, path, csidl, create)) return "<error " + std::to_string(GetLastError()) + ">";
    return ce::to_utf8(ce::view16(path));
  }

  std::filesystem::path base_;
};

TEST_F(SpecialFolderTest, KnownFoldersHaveTheirPlaces) {
  const std::pair<int, const char*> cases[] = {
      {CSIDL_PERSONAL, "\\My Documents"},
      {CSIDL_WINDOWS, "\\Windows"},
      {CSIDL_PROGRAM_FILES, "\\Program Files"},
      {CSIDL_PROGRAMS, "\\Windows\\Start Menu\\Programs"},
      {CSIDL_STARTUP, "\\Windows\\StartUp"},
      {CSIDL_MYPICTURES, "\\My Documents\\My Pictures"},
  };
  for (const auto& [csidl, expected] : cases) {
    SCOPED_TRACE(csidl);
    EXPECT_EQ(path_of(csidl, FALSE), expected);
  }
  // Asking does not make a folder; fCreate does, with the ones above it.
  EXPECT_EQ(GetFileAttributesW(L"\\Windows\\Start Menu"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(path_of(CSIDL_PROGRAMS, TRUE), "\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(GetFileAttributesW(L"\\Windows\\Start Menu\\Programs"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(path_of(CSIDL_PERSONAL, TRUE), "\\My Documents");  // one already there
}

TEST_F(SpecialFolderTest, UnknownFoldersAndNoBufferAreRefused) {
  EXPECT_EQ(path_of(0x7F, FALSE), "<error 87>");
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, nullptr, CSIDL_PERSONAL, FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // A folder that cannot be made: a file stands in its way.
  HANDLE h = CreateFileW(L"\\Application Data", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(path_of(CSIDL_APPDATA, TRUE), "<error 183>");
}

}  // namespace
