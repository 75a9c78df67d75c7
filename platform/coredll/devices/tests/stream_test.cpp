// The backpack battery "BAT2:" through CreateFileW, DeviceIoControl and CloseHandle, with the
// driver's counters, and the hardware layer's requests.
#include <cstring>

#include "device/drivers/drivers.h"
#include "fixture.h"

namespace {

using ce::device::make_backpack_record;
using ce::device::StreamCounters;

// The tests drive the battery's stream driver through the Win32 calls and then compare the
// driver's own counters, so a leaked handle or an uncounted failure shows as well as a wrong
// answer. A record has to be attached before an open can succeed, and the handle then serves
// requests until it is closed. The StreamCounters values stand in the order opens, refused opens,
// requests, failed requests and closes. The last test leaves the stream driver and checks the
// requests that reach the hardware layer through KernelIoControl.
class StreamTest : public DevicesTest {
 protected:
  // Asks for the record the way the power program does: open, one request, close.
  int backpack_absent(uint8_t (&record)[22]) {
    HANDLE h = CreateFileW(L"BAT2:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A refused open and a failed request both count as absent, so the result alone does not tell
    // them from a record whose absent bit is set.
    if (h == INVALID_HANDLE_VALUE) return 1;
    DWORD returned = 0;
    BOOL ok = DeviceIoControl(h, 0x80012004, nullptr, 0, record, 22, &returned, nullptr);
    // The close comes before the look at ok, so a failed request does not leave the handle open
    // and the counters stay balanced.
    EXPECT_TRUE(CloseHandle(h));
    if (!ok) return 1;
    // The flags are a little-endian word at bytes 10 and 11. Flags of 0x0060 arrive as 0x60, 0x00,
    // and the 0x40 bit makes the answer 1; 0x0021 lacks that bit and gives 0.
    uint16_t flags = static_cast<uint16_t>(record[10] | record[11] << 8);
    return (flags & 0x40) ? 1 : 0;
  }
  StreamCounters counters() { return drivers().stream_counters("BAT2:"); }
};

TEST_F(StreamTest, PresenceFollowsTheDriverAndEveryOpenIsClosed) {
  uint8_t record[22] = {};
  EXPECT_EQ(backpack_absent(record), 1);  // nothing attached: the open fails
  // A refused open raises the second counter only; it is not followed by a close.
  EXPECT_EQ(counters(), (StreamCounters{0, 1, 0, 0, 0}));

  drivers().attach_backpack(make_backpack_record(64, 0x0021, 0x00C0));
  EXPECT_EQ(backpack_absent(record), 0);
  EXPECT_EQ(record[6], 64);
  EXPECT_EQ(record[10], 0x21);
  EXPECT_EQ(record[20], 0xC0);

  drivers().attach_backpack(make_backpack_record(50, 0x0060, 0));  // valid and absent
  EXPECT_EQ(backpack_absent(record), 1);

  ce::device::BackpackRecord raw;
  // The bytes run 0xA0, 0xA1 and so on, all different within the 22 compared, so a shifted or
  // swapped byte breaks the comparison.
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(0xA0 + i);
  drivers().attach_backpack(raw);
  std::memset(record, 0, sizeof record);
  // The answer is ignored because these flags are just pattern bytes; only the copied record
  // matters here.
  backpack_absent(record);
  EXPECT_EQ(std::memcmp(record, raw.data(), 22), 0);

  drivers().detach_backpack();
  EXPECT_EQ(backpack_absent(record), 1);
  // Six calls were made: the first and the last found nothing attached (2 refused), and the three
  // between them each opened, asked once and closed.
  EXPECT_EQ(counters(), (StreamCounters{3, 2, 3, 0, 3}));
  EXPECT_FALSE(drivers().backpack().attached);
}

TEST_F(StreamTest, ShortAnswerLeavesTheRestOfTheBufferUntouched) {
  drivers().attach_backpack(make_backpack_record(77, 0x0020, 0x0040));
  // The driver now answers with the first 8 of the 22 bytes, though the request still succeeds.
  drivers().set_backpack_short_answer(8);
  HANDLE h = CreateFileW(L"BAT2:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  uint8_t record[22];
  // The fill makes untouched bytes recognisable: bytes 0 to 7 may change, while 8 to 21 must still
  // read 0xAA.
  std::memset(record, 0xAA, sizeof record);
  DWORD returned = 0;
  ASSERT_TRUE(DeviceIoControl(h, 0x80012004, nullptr, 0, record, 22, &returned, nullptr));
  EXPECT_EQ(returned, 8u);
  EXPECT_EQ(record[6], 77);
  for (size_t i = 8; i < 22; ++i) EXPECT_EQ(record[i], 0xAA) << "byte " << i;
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(StreamTest, FailingRequestReturnsFalseAndTheHandleStillCloses) {
  drivers().attach_backpack(make_backpack_record(77, 0x0020, 0));
  drivers().set_backpack_failing(true);
  uint8_t record[22] = {};
  // The 9 here and the 123 in returned are markers, which show that a failure leaves both the
  // buffer and the count as they were.
  record[6] = 9;
  HANDLE h = CreateFileW(L"bat2:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);  // any case
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD returned = 123;
  EXPECT_FALSE(DeviceIoControl(h, 0x80012004, nullptr, 0, record, 22, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_EQ(record[6], 9) << "a failed request writes nothing";
  EXPECT_EQ(returned, 123u);
  EXPECT_TRUE(CloseHandle(h));
  // The failing request counts both as a request and as a failure, and the close is still counted.
  EXPECT_EQ(counters(), (StreamCounters{1, 0, 1, 1, 1}));
}

TEST_F(StreamTest, BadRequestsAndHandlesAreRefused) {
  drivers().attach_backpack(make_backpack_record(10, 0x0020, 0));
  HANDLE h = CreateFileW(L"BAT2:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  uint8_t out[22];
  struct Case {
    DWORD code;
    void* buffer;
    DWORD size;
    // Each row breaks one thing about an otherwise valid request: the code, the size (21 is one
    // byte short of the record) or the buffer pointer.
    DWORD error;
  } cases[] = {
      {0x80012008, out, 22, ERROR_NOT_SUPPORTED},      // not a request of this driver
      {0x80012004, out, 21, ERROR_INSUFFICIENT_BUFFER},
      {0x80012004, nullptr, 22, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DeviceIoControl(h, c.code, nullptr, 0, c.buffer, c.size, nullptr, nullptr)) << std::hex << c.code;
    EXPECT_EQ(GetLastError(), c.error) << std::hex << c.code;
  }
  // Removed while open: requests fail, the close still works.
  drivers().detach_backpack();
  // The handle is still open but its device is gone, which gives a different error from the closed
  // handle tried below.
  EXPECT_FALSE(DeviceIoControl(h, 0x80012004, nullptr, 0, out, 22, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEV_NOT_EXIST));
  EXPECT_TRUE(CloseHandle(h));
  // The closed handle is used on purpose: it must be refused as a handle before any device is
  // looked for.
  EXPECT_FALSE(DeviceIoControl(h, 0x80012004, nullptr, 0, out, 22, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(counters().closes, 1u);
}

TEST_F(StreamTest, HandleOfAReplacedDeviceTouchesNothingOfTheNewOne) {
  drivers().attach_backpack(make_backpack_record(10, 0x0020, 0));
  HANDLE old = CreateFileW(L"BAT2:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(old, INVALID_HANDLE_VALUE);
  // Booting again replaces the devices and starts the counters from zero, while the handle from
  // before the boot is kept.
  boot({});
  drivers().attach_backpack(make_backpack_record(20, 0x0020, 0));
  HANDLE h = CreateFileW(L"BAT2:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  uint8_t out[22];
  EXPECT_FALSE(DeviceIoControl(old, 0x80012004, nullptr, 0, out, 22, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The result is not checked. What matters is that closing the stale handle adds no close to the
  // new device's counters.
  CloseHandle(old);
  EXPECT_EQ(counters().closes, 0u);
  EXPECT_TRUE(DeviceIoControl(h, 0x80012004, nullptr, 0, out, 22, nullptr, nullptr));
  // The charges 10 and 20 tell the two devices apart, so 20 proves that the answer came from the
  // new one.
  EXPECT_EQ(out[6], 20);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(counters(), (StreamCounters{1, 0, 1, 0, 1}));
}

TEST_F(StreamTest, OnlyRegisteredStreamDevicesOpen) {
  drivers().attach_backpack(make_backpack_record(10, 0x0020, 0));
  // A name of the stream devices' form that no driver has is not found; any other name is a
  // file's, which these are not.
  struct Case {
    const wchar_t* name;
    DWORD error;
  } cases[] = {
      {L"COM1:", ERROR_FILE_NOT_FOUND}, {L"BAT3:", ERROR_FILE_NOT_FOUND},
      {L"BAT2", ERROR_FILE_NOT_FOUND},  {L"\\windows\\battpanel.exe", ERROR_FILE_NOT_FOUND},
      {L"BAT22:", ERROR_INVALID_NAME},  {L"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Several rows in a row expect the same error, so it is cleared first; otherwise a code left
    // by the row before could pass the check.
    SetLastError(0);
    EXPECT_EQ(CreateFileW(c.name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(counters().opens, 0u);
}

TEST_F(StreamTest, HardwareLayerAcceptsOnlyItsRequest) {
  uint8_t out[4] = {1, 2, 3, 4};
  EXPECT_TRUE(KernelIoControl(0x010103E8, nullptr, 0, out, 4, nullptr));
  EXPECT_TRUE(KernelIoControl(0x010103E8, nullptr, 0, out, 4, nullptr));
  DWORD returned = 99;
  // The request is also accepted with no output buffer, and it overwrites the 99 with a count of
  // zero.
  EXPECT_TRUE(KernelIoControl(0x010103E8, nullptr, 0, nullptr, 0, &returned));
  EXPECT_EQ(returned, 0u);
  // The first and last bytes still hold 1 and 4, so their sum stays 5.
  EXPECT_EQ(out[0] + out[3], 5) << "the request answers nothing";
  EXPECT_EQ(drivers().hal_requests(0x010103E8), 3u);

  for (DWORD code : {0x01010000u, 0x010103E4u, 0u}) {
    SetLastError(0);
    EXPECT_FALSE(KernelIoControl(code, nullptr, 0, out, 4, nullptr)) << std::hex << code;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    // Refused codes are counted as well, each under its own code, hence one apiece.
    EXPECT_EQ(drivers().hal_requests(code), 1u);
  }
}

}  // namespace
