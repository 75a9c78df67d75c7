// The system cursors, the process's cursor and the wait cursor as the window station sees it;
// MessageBeep's log line.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "device/kernel/log.h"
#include "device/station/station.h"

namespace {

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override { ce::test::boot_virtual_device(); }
  bool station_waits() { return ce::device::station().wait_cursor(GetCurrentProcessId()); }
};

TEST_F(Cursor, OnlyTheArrowAndTheWaitCursorExist) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  EXPECT_NE(arrow, wait);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);  // shared, not loaded anew

  struct Case {
    HINSTANCE instance;
    LPCWSTR name;
  } refused[] = {
      {nullptr, MAKEINTRESOURCEW(32513)},        // the text cursor: no pointer, no text cursor
      {nullptr, L"arrow"},                       // system cursors go by number
      {GetModuleHandleW(nullptr), IDC_WAIT},     // a module has no cursor resources
  };
  for (const Case& c : refused) {
    SetLastError(0);
    EXPECT_EQ(LoadCursorW(c.instance, c.name), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
}

TEST_F(Cursor, SetCursorAnswersThePreviousOneAndTellsTheStationAboutTheWaitCursor) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(SetCursor(wait), nullptr);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_TRUE(station_waits());
  EXPECT_EQ(SetCursor(arrow), wait);
  EXPECT_FALSE(station_waits());
  EXPECT_EQ(SetCursor(wait), arrow);
  EXPECT_EQ(SetCursor(nullptr), wait);
  EXPECT_FALSE(station_waits());

  // A handle that is no cursor changes nothing.
  SetCursor(wait);
  SetLastError(0);
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(GetStockObject(WHITE_BRUSH))), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_CURSOR_HANDLE));
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_TRUE(station_waits());
}

TEST(MessageBeep, LogsTheSoundItWouldPlay) {
  ce::test::boot_virtual_device();
  EXPECT_TRUE(MessageBeep(0x30));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
  std::vector<std::string> lines;
  for (const auto& e : ce::device::current().log().since(0)) lines.push_back(e.text);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "MessageBeep 0x00000030: exclamation");
  EXPECT_EQ(lines.back(), "MessageBeep 0xFFFFFFFF: simple beep");
}

}  // namespace
