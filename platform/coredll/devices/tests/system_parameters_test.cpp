// SystemParametersInfoW: the OEM text bounded by the caller's buffer, the platform type, the
// work area and unknown actions.
#include <gmock/gmock.h>

#include "coredll/internal/window_manager.h"
#include "base/utf.h"
#include "fixture.h"

namespace {

using SystemParametersTest = DevicesTest;

// The tests read system parameters back through SystemParametersInfoW and compare them with what
// the fixture's drivers, the boot options or the window manager hold. The text helper reads a
// buffer up to its terminator, so a cut text has to be terminated for the comparison to work.
std::string text(const WCHAR* buffer) { return ce::to_utf8(ce::view16(buffer)); }

TEST_F(SystemParametersTest, OemInfoIsCutToTheBufferInBytes) {
  drivers().set_oem_info("Handset 5230 rev B");
  // Two characters more than the 256 bytes of the largest case, so buffer[128] exists for the
  // check past the end.
  WCHAR buffer[130];
  struct Case {
    UINT bytes;
    const char* expected;
  } cases[] = {
      {256, "Handset 5230 rev B"},
      {38, "Handset 5230 rev B"},  // exactly the text and its terminator
      {36, "Handset 5230 rev "},
      {8, "Han"},
      {3, ""},  // room for the terminator only
  };
  for (const Case& c : cases) {
    // The marker fills the buffer anew for each case, so a write beyond the given size shows at
    // index bytes / 2.
    std::fill(std::begin(buffer), std::end(buffer), WCHAR(0x7777));
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, c.bytes, buffer, 0)) << c.bytes;
    EXPECT_EQ(text(buffer), c.expected) << c.bytes;
    EXPECT_EQ(buffer[c.bytes / 2], 0x7777) << "nothing written past " << c.bytes << " bytes";
  }
  SetLastError(0);
  // Zero bytes cannot hold even the terminator, so this is an error and not an empty text.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 0, buffer, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 256, nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemParametersTest, OemInfoComesFromTheBootOptions) {
  ce::device::BootOptions options;
  options.oem_info = "Model 5270";
  boot(options);
  WCHAR buffer[128];
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof buffer, buffer, 0));
  EXPECT_EQ(text(buffer), "Model 5270");
}

TEST_F(SystemParametersTest, PlatformTypeAndWorkArea) {
  WCHAR buffer[32];
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof buffer, buffer, 0));
  EXPECT_EQ(text(buffer), "PocketPC");

  RECT r{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0));
  RECT expected = ce::gwes::work_area();
  EXPECT_EQ(r.left, expected.left);
  EXPECT_EQ(r.top, expected.top);
  // The width is pinned to a number, while the other edges follow the window manager.
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, expected.bottom);
  EXPECT_GT(r.top, 0) << "below the navigation bar";
}

TEST_F(SystemParametersTest, UnknownActionsFail) {
  RECT r{};
  // Setting the work area is refused just as an unknown action is.
  for (UINT action : {0u, 1u, static_cast<UINT>(SPI_SETWORKAREA), 0xFFFFu}) {
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoW(action, sizeof r, &r, 0)) << action;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
}

}  // namespace
