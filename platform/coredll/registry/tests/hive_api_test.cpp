// The API and the hive file: a flushed key reaches the file, the device saves at shutdown, and
// a device does not boot on a malformed hive.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "api_fixture.h"

namespace regtest {
namespace {

// Setup only prepares a directory and a path. It replaces the base setup without calling it, so
// each test boots the device itself, once the file is in the state it wants.
class RegHive : public RegApi {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "reghive.XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    options_.hive_path = dir_ + "/hive.reg";
  }
  void TearDown() override {
    ce::device::boot_private(ce::device::BootOptions{});  // let go of the hive first
    std::filesystem::remove_all(dir_);
  }
  // A file that is missing reads as an empty string.
  std::string hive_text() const {
    std::ifstream in(options_.hive_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
  ce::device::BootOptions options_;
};

TEST_F(RegHive, FlushedValueIsInTheFileAndReadAfterReboot) {
  ce::device::boot_private(options_);
  HKEY key = create(L"SYSTEM\\GDI\\ROTATION");
  set_dword(key, L"Angle", 90);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  // The angle is written as eight hex digits: 90 is 0x5a, hence 0000005a.
  EXPECT_NE(hive_text().find("[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:0000005a\n"),
            std::string::npos)
      << hive_text();

  // The second boot has to get the key from the file. The path is in lower case to show that
  // lookup ignores case after loading too.
  ce::device::boot_private(options_);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"system\\gdi\\rotation", 0, 0, &key), ERROR_SUCCESS);
  DWORD angle = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(key, L"Angle", nullptr, nullptr, reinterpret_cast<BYTE*>(&angle), &size), ERROR_SUCCESS);
  EXPECT_EQ(angle, 90u);
  RegCloseKey(key);
}

TEST_F(RegHive, ShutdownSavesWhatWasNotFlushed) {
  ce::device::boot_private(options_);
  HKEY key = create(L"SOFTWARE\\OEM\\_Log_");
  set_dword(key, L"Power_EndCount", 3);
  RegCloseKey(key);
  // Closing the handle does not save: without a flush nothing has reached the file yet.
  EXPECT_EQ(hive_text(), "");

  ce::device::boot_private(options_);  // the old device shuts down first
  EXPECT_TRUE(exists(L"SOFTWARE\\OEM\\_Log_"));
}

TEST_F(RegHive, MalformedHiveStopsTheBoot) {
  const std::string bad = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:zz\n";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the boot reads it.
  std::ofstream(options_.hive_path, std::ios::binary) << bad;
  try {
    ce::device::boot_private(options_);
    ADD_FAILURE() << "booted on a malformed hive";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 4:"), std::string::npos) << e.what();
  }
  // A refused boot must leave the file exactly as it found it.
  EXPECT_EQ(hive_text(), bad);
}

}  // namespace
}  // namespace regtest
