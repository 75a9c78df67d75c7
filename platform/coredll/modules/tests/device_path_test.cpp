// Libraries named by device paths: resolved through the device's program map, as a launch
// resolves them, for code and data loads and for GetModuleHandleW.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "device/core/device.h"
#include "device/processes/launcher.h"
#include "support.h"

namespace {

// SetUp runs before each test, so each one boots with a map that holds only probe.dll.
class DevicePathLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string map = modules_test::temp_dir() + "/programs.map";
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the device boots from it.
    std::ofstream(map) << "\\windows\\probe.dll = " PROBE_LIBRARY "\n";
    ce::device::BootOptions options;
    options.programs_path = map;
    ce::device::boot_private(options);
  }
  static std::u16string w(const char* text) { return modules_test::wide(std::string_view(text)); }
  static HMODULE load(const char* path, DWORD flags = 0) {
    // The converted string is a temporary that lives until the call returns; taking its pointer in
    // a separate statement would leave it dangling.
    return LoadLibraryExW(reinterpret_cast<LPCWSTR>(w(path).c_str()), nullptr, flags);
  }
};

TEST_F(DevicePathLoad, MappedPathsLoadTheHostFileWhateverTheirSpelling) {
  HMODULE h = load("\\windows\\probe.dll");
  ASSERT_NE(h, nullptr);
  // The second spelling reduces to the mapped path: "." is dropped and "temp\.." cancels out.
  for (const char* alias : {"\\WINDOWS\\Probe.DLL", "\\windows\\.\\temp\\..\\probe.dll"}) {
    SCOPED_TRACE(alias);
    EXPECT_EQ(GetModuleHandleW(reinterpret_cast<LPCWSTR>(w(alias).c_str())), h);
    EXPECT_EQ(load(alias), h) << "the same module, one more reference";
    // Gives back the reference taken by the load just above, so the count is the same for the next
    // alias.
    FreeLibrary(h);
  }
  EXPECT_EQ(GetModuleHandleW(L"/windows/probe.dll"), nullptr) << "a host path is not looked up in the map";
  EXPECT_EQ(GetModuleHandleW(reinterpret_cast<LPCWSTR>(w(PROBE_LIBRARY).c_str())), h);
  HMODULE data = load("\\windows\\probe.dll", LOAD_LIBRARY_AS_DATAFILE);
  EXPECT_EQ(data, h) << "a data load of a loaded library shares it";
  // The data load took its own reference, so two frees are needed to match the two loads.
  FreeLibrary(data);
  FreeLibrary(h);
}

TEST_F(DevicePathLoad, DataFileThroughTheMapReadsResources) {
  HMODULE h = load("\\windows\\probe.dll", LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(h, nullptr);
  WCHAR text[16] = {};
  EXPECT_GT(LoadStringW(h, 1, text, 16), 0);
  EXPECT_EQ(modules_test::wide(text), u"Probe");
  EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(DevicePathLoad, UnmappedPathsFailAndLaterEntriesCount) {
  SetLastError(0);
  EXPECT_EQ(load("\\windows\\other.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(load("\\windows\\other.dll", LOAD_LIBRARY_AS_DATAFILE), nullptr);

  // Both loads above failed for lack of a map entry. Adding one to the running device is enough
  // for the next load, so the earlier failures must not be remembered.
  ASSERT_TRUE(ce::device::current().launcher().set_program("\\windows\\other.dll", PROBE_LIBRARY));
  HMODULE h = load("\\windows\\other.dll");
  EXPECT_NE(h, nullptr);
  FreeLibrary(h);
}

}  // namespace
