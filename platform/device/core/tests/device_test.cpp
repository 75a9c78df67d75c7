// Booting the private device: options from the environment, and the registry saved at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "device/core/device.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

namespace ce::device {
namespace {

struct EnvCase {
  const char* screen;
  int width, height, dpi;
};

// The last three rows fall back to the default 240x320 at 96: an unknown name, a size under the
// 16-pixel minimum and a DPI over 480. "640x480" shows the derived DPI of 192.
TEST(BootOptions, ScreenFromTheEnvironment) {
  const EnvCase cases[] = {
      {"480x640@192", 480, 640, 192}, {"640x480", 640, 480, 192}, {"320x320@128", 320, 320, 128},
      {"square", 240, 240, 96},       {"big", 240, 320, 96},      {"10x10", 240, 320, 96},
      {"480x640@9999", 240, 320, 96},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.screen);
    setenv("CE_SCREEN", c.screen, 1);
    BootOptions o = BootOptions::from_environment();
    EXPECT_EQ(o.screen.width, c.width);
    EXPECT_EQ(o.screen.height, c.height);
    EXPECT_EQ(o.screen.dpi, c.dpi);
  }
  // The environment belongs to the whole test process, so the variable is removed before other
  // tests boot from it.
  unsetenv("CE_SCREEN");
}

TEST(BootOptions, PathsAndClockFromTheEnvironment) {
  setenv("CE_HIVE", "/tmp/h.reg", 1);
  setenv("CE_LOG", "/tmp/l.txt", 1);
  setenv("CE_CLOCK", "virtual", 1);
  BootOptions o = BootOptions::from_environment();
  EXPECT_EQ(o.hive_path, "/tmp/h.reg");
  EXPECT_EQ(o.log_path, "/tmp/l.txt");
  EXPECT_TRUE(o.virtual_clock);
  setenv("CE_CLOCK", "real", 1);
  EXPECT_FALSE(BootOptions::from_environment().virtual_clock);
  unsetenv("CE_HIVE");
  unsetenv("CE_LOG");
  unsetenv("CE_CLOCK");
}

// A file that cannot be opened reads as an empty string, which makes the searches below fail
// instead of crashing.
std::string slurp(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

// Runs in a child: boots from the environment, writes a value and exits normally.
void write_value_and_exit() {
  Device& d = current();
  // A separate exit code tells a clock setting that was not picked up from other failures.
  if (!d.clock().is_virtual()) std::_Exit(3);
  KeyId key = 0;
  bool created = false;
  d.registry().create_key(kLocalMachine, u"Software\\OEM\\Power", key, created);
  // Type 4 is REG_DWORD and the bytes are little-endian, so the hive shows dword:00000001.
  d.registry().set_value(key, u"ShowMovingChargeBar", 4, {1, 0, 0, 0});
  d.log().write("written");
  // A normal exit is needed: it runs the handler that current() installed, which writes the hive.
  // _Exit would skip it.
  std::exit(0);
}

TEST(PrivateDevice, BootsFromTheEnvironmentAndSavesTheRegistryAtExit) {
  // The process id keeps test runs going on at the same time from sharing files.
  std::string base = ::testing::TempDir() + "boot-" + std::to_string(getpid());
  std::string hive = base + ".reg", log = base + ".log";
  std::remove(hive.c_str());
  std::remove(log.c_str());
  setenv("CE_HIVE", hive.c_str(), 1);
  setenv("CE_LOG", log.c_str(), 1);
  setenv("CE_CLOCK", "virtual", 1);
  EXPECT_EXIT(write_value_and_exit(), ::testing::ExitedWithCode(0), "");
  unsetenv("CE_HIVE");
  unsetenv("CE_LOG");
  unsetenv("CE_CLOCK");

  EXPECT_NE(slurp(hive).find("\"ShowMovingChargeBar\"=dword:00000001"), std::string::npos) << slurp(hive);
  EXPECT_NE(slurp(log).find("written\n"), std::string::npos);
  std::remove(hive.c_str());
  std::remove(log.c_str());
}

TEST(PrivateDevice, BootPrivateReplacesTheDevice) {
  BootOptions o;
  o.virtual_clock = true;
  o.screen.width = 480;
  Device& first = boot_private(o);
  first.clock().advance(100);
  first.log().write("old");
  // This destroys the first device, so `first` must not be used from here on.
  Device& second = boot_private(o);
  EXPECT_EQ(&current(), &second);
  // The old clock stood at 100, so 0 proves that the clock is a new one.
  EXPECT_EQ(second.clock().now_ms(), 0u);
  EXPECT_TRUE(second.log().since(0).empty());
  EXPECT_EQ(second.screen().width, 480);
  Screen s = second.screen();
  s.orientation_degrees = 90;
  second.set_screen(s);
  EXPECT_EQ(current().screen().orientation_degrees, 90);
}

TEST(PrivateDevice, MalformedHiveIsRefusedToTheCaller) {
  std::string hive = ::testing::TempDir() + "bad-" + std::to_string(getpid()) + ".reg";
  std::ofstream(hive) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\X]\n\"v\"=dword:zz\n";
  BootOptions o;
  o.hive_path = hive;
  // Unlike current(), which ends the process, boot_private() lets the exception out. The
  // constructor fails at the registry, so the device's destructor never runs and nothing is
  // flushed over the file.
  EXPECT_THROW(boot_private(o), std::runtime_error);
  EXPECT_EQ(slurp(hive), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\X]\n\"v\"=dword:zz\n");  // left untouched
  std::remove(hive.c_str());
}

}  // namespace
}  // namespace ce::device
