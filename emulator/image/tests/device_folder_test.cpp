// Device folders made from an image, and the default image's registry and program map.
#include "device_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/core/device.h"
#include "device/processes/program_map.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

namespace fs = std::filesystem;

namespace ce::image {
namespace {

// The tests look at results and not at log lines, so messages are dropped and write returns 0 for
// each.
class Discard final : public ce::device::Log {
 public:
  uint64_t write(std::string_view) override { return 0; }
  std::vector<ce::device::LogEntry> since(uint64_t) const override { return {}; }
};

class DeviceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folders.
    // Clearing the folder first also removes what an interrupted run with the same id left.
    root_ = fs::path(::testing::TempDir()) / ("image-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A DWORD value of HKLM, or -1 when it is not there.
  static long long dword(ce::device::Registry& r, std::u16string_view key, std::u16string_view name) {
    ce::device::KeyId k = 0;
    if (r.open_key(ce::device::kLocalMachine, key, k) != 0) return -1;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // Type 4 is REG_DWORD. The size has to be checked before the copy below, which reads exactly
    // four bytes.
    if (r.query_value(k, name, type, data) != 0 || type != 4 || data.size() != 4) return -1;
    uint32_t v;
    std::memcpy(&v, data.data(), 4);
    // The unsigned value is widened to long long, so 0xFFFFFFFF comes back as 4294967295 and
    // cannot be confused with the -1 for an absent value.
    return v;
  }
  static bool has_key(ce::device::Registry& r, std::u16string_view key) {
    ce::device::KeyId k = 0;
    return r.open_key(ce::device::kLocalMachine, key, k) == 0;
  }

  fs::path root_;
  Discard log_;
};

TEST_F(DeviceFolderTest, DefaultImageMakesTheHandsetsRegistryAndProgramMap) {
  fs::path dir = root_ / "device";
  bool created = false;
  std::string error;
  ASSERT_TRUE(prepare_device_folder(dir.string(), default_image_folder(), "/opt/handset/bin", &created, &error)) << error;
  EXPECT_TRUE(created);

  // The registry is loaded again from the hive file, so the values checked below have been through
  // the disk and not just through the importing registry's memory.
  auto r = ce::device::make_local_registry((dir / kHiveFile).string(), log_);
  const std::u16string timeouts = u"\\System\\CurrentControlSet\\Control\\Power\\Timeouts";
  EXPECT_EQ(dword(*r, timeouts, u"BattSuspendTimeout"), 180);
  EXPECT_EQ(dword(*r, timeouts, u"ACSuspendTimeout"), 300);
  EXPECT_EQ(dword(*r, u"\\Software\\OEM\\Power", u"HiddenUnknownBar"), 0);
  EXPECT_EQ(dword(*r, u"\\Software\\OEM\\Power", u"ShowMovingChargeBar"), 1);
  // This key is given without a leading backslash and the ones above with it; both forms must
  // open.
  EXPECT_TRUE(has_key(*r, u"SOFTWARE\\OEM\\_Log_"));
  EXPECT_EQ(dword(*r, u"MUI", u"SysLang"), 1033);
  EXPECT_EQ(dword(*r, u"SYSTEM\\GDI\\ROTATION", u"Angle"), 0);
  EXPECT_FALSE(has_key(*r, u"ControlPanel\\Test"));  // the programs would take it for a test run

  auto map = ce::device::ProgramMap::load((dir / kProgramMapFile).string());
  // The bin folder passed in above now stands before the program's name, which shows that the
  // image's relative host path was resolved. Two device names lead to the same host program here.
  EXPECT_EQ(map.find("\\windows\\battpanel.exe"), "/opt/handset/bin/powerprops");
  EXPECT_EQ(map.find("\\windows\\powerprops.exe"), "/opt/handset/bin/powerprops");
  EXPECT_EQ(map.find("\\windows\\peghelp.exe"), "/opt/handset/bin/peghelp");
  // A path without an entry gives nullopt rather than some default program.
  EXPECT_EQ(map.find("\\windows\\help.exe"), std::nullopt);

  // The files it ships: the settings' help file in \Windows, with the power topic.
  std::ifstream help(dir / kFilesFolder / "Windows" / "ctpnl.htm");
  std::string text((std::istreambuf_iterator<char>(help)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<a name=\"power\">"), std::string::npos);
}

TEST_F(DeviceFolderTest, AnExistingDeviceIsLeftAlone) {
  fs::path dir = root_ / "device";
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the hive is complete before the
  // call. This single file is enough to make the folder count as a device.
  std::ofstream(dir / kHiveFile) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Mine]\n\"v\"=dword:00000007\n";
  // Starts as true so that the check below proves the call itself set it to false.
  bool created = true;
  std::string error;
  ASSERT_TRUE(prepare_device_folder(dir.string(), default_image_folder(), "/bin", &created, &error)) << error;
  EXPECT_FALSE(created);
  auto r = ce::device::make_local_registry((dir / kHiveFile).string(), log_);
  EXPECT_EQ(dword(*r, u"Mine", u"v"), 7);
  // No map was added beside the hive, so the folder was not filled up from the image.
  EXPECT_FALSE(fs::exists(dir / kProgramMapFile));

  // A plain file at the path is neither a device nor a place to make one, so the call must fail.
  std::ofstream(root_ / "file") << "x";
  EXPECT_FALSE(prepare_device_folder((root_ / "file").string(), default_image_folder(), "/bin", &created, &error));
  EXPECT_NE(error.find("not a folder"), std::string::npos);
}

TEST_F(DeviceFolderTest, MalformedImageIsRefusedWithItsLineAndLeavesNothing) {
  fs::path image = root_ / "image";
  fs::create_directories(image);
  std::ofstream(image / "device.reg") << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1\n";
  std::ofstream(image / "extra.reg") << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\B]\n\"w\"=dword:zz\n";
  fs::path dir = root_ / "device";
  bool created = true;
  std::string error;
  EXPECT_FALSE(prepare_device_folder(dir.string(), image.string(), "/bin", &created, &error));
  EXPECT_FALSE(created);
  EXPECT_NE(error.find("extra.reg"), std::string::npos) << error;
  EXPECT_NE(error.find("line 4"), std::string::npos) << error;
  // The folder did not exist before the call, so the clean-up must remove the folder as well as
  // its contents.
  EXPECT_FALSE(fs::exists(dir));

  // With extra.reg well formed again, the map is the only thing left to refuse: its line has a
  // device path but no host path.
  std::ofstream(image / "extra.reg", std::ios::trunc) << "REGEDIT4\n";
  std::ofstream(image / "programs.map") << "\\windows\\x.exe\n";
  EXPECT_FALSE(prepare_device_folder(dir.string(), image.string(), "/bin", &created, &error));
  EXPECT_NE(error.find("programs.map"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir));

  // The image folder is checked before the device folder is created, so this call fails without
  // having anything to clean up.
  EXPECT_FALSE(prepare_device_folder(dir.string(), (root_ / "none").string(), "/bin", &created, &error));
  EXPECT_NE(error.find("no device image"), std::string::npos);
}

}  // namespace
}  // namespace ce::image
