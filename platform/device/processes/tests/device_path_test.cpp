// Device paths of programs: normalisation, bare names and paths that would leave the device.
#include <gtest/gtest.h>

#include "device/processes/device_path.h"

namespace {

// Each row pairs a spelling with its one normal form, or with nullptr when it must be refused. The
// refused rows either climb above the root or name no program at all, like "\" and blanks.
TEST(DevicePath, Normalises) {
  struct Case {
    const char* path;
    const char* normal;  // nullptr: refused
  } cases[] = {
      {R"(\windows\battpanel.exe)", R"(\windows\battpanel.exe)"},
      {R"(\Windows\BattPanel.EXE)", R"(\windows\battpanel.exe)"},
      {"peghelp", R"(\windows\peghelp.exe)"},
      {"PegHelp.exe", R"(\windows\peghelp.exe)"},
      {"/windows//x.exe", R"(\windows\x.exe)"},
      {R"(  \windows\.\x.exe )", R"(\windows\x.exe)"},
      {R"(\windows\tools\..\x.exe)", R"(\windows\x.exe)"},
      {R"(\Program Files\App\app)", R"(\program files\app\app.exe)"},
      {R"(windows\x.exe)", R"(\windows\x.exe)"},  // relative to the root
      {R"(\windows\..\..\bin\sh)", nullptr},
      {R"(..\x.exe)", nullptr},
      {R"(\..)", nullptr},
      {R"(\)", nullptr},
      {"", nullptr},
      {"   ", nullptr},
  };
  for (const Case& c : cases) {
    auto normal = ce::device::normalise_program_path(c.path);
    if (c.normal) {
      // ASSERT ends the test here, so the next line does not read an empty optional.
      ASSERT_TRUE(normal.has_value()) << c.path;
      EXPECT_EQ(*normal, c.normal) << c.path;
    } else {
      // value_or() keeps the failure message valid whether or not a path came back.
      EXPECT_FALSE(normal.has_value()) << c.path << " gave " << normal.value_or("");
    }
  }
}

}  // namespace
