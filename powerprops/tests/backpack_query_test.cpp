// IsBackpackBatteryAbsent against the programmable "BAT2:" driver: what it answers, what it keeps
// of the status record, and that it never leaves a handle open.
#include <gtest/gtest.h>

#include <cstring>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "powerprops.h"

namespace {

using ce::device::BackpackRecord;

// A record whose every byte is telling (seed, seed + 1, ...) with the given status bits.
BackpackRecord record(uint8_t seed, uint16_t flags) {
  // The seed makes records differ from one another, so a stale or partly copied one shows up in a
  // comparison. The status bits lie in bytes 10 and 11, low byte first: 0x0060 gives 0x60 and
  // 0x00.
  BackpackRecord r;
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(seed + i);
  r[10] = uint8_t(flags & 0xFF);
  r[11] = uint8_t(flags >> 8);
  return r;
}

// Copies the program's global byte for byte, so that it can be compared with what the driver was
// given.
BackpackRecord held() {
  BackpackRecord r;
  memcpy(r.data(), &g_BackpackStatus, r.size());
  return r;
}

class BackpackQuery : public ::testing::Test {
 protected:
  // Each test begins with a newly booted device and a zeroed record, so that counters and held
  // bytes stem from that test alone.
  void SetUp() override {
    ce::device::BootOptions options;
    options.virtual_clock = true;
    drivers_ = &ce::device::boot_private(options).drivers();
    memset(&g_BackpackStatus, 0, sizeof(g_BackpackStatus));
  }
  ce::device::StreamCounters counters() const { return drivers_->stream_counters("BAT2:"); }

  ce::device::Drivers* drivers_ = nullptr;
};

TEST_F(BackpackQuery, AnswersFromTheAbsentBit) {
  struct Case {
    uint16_t flags;
    BOOL absent;
  };
  // Only 0x0040 decides: 0xFFBF has every other bit set and still means present, while 0x0040
  // alone means absent.
  const Case cases[] = {
      {0x0020, 0}, {0x0060, 1}, {0x0040, 1}, {0x0000, 0}, {0x0021, 0}, {0xFFBF, 0}, {0xFFFF, 1},
  };
  uint8_t seed = 1;
  for (const Case& c : cases) {
    // The seed moves on by 30 per case (31, 61, 91 and so on), so a record left from the case
    // before cannot pass as the new one.
    BackpackRecord r = record(seed += 30, c.flags);
    drivers_->attach_backpack(r);
    EXPECT_EQ(IsBackpackBatteryAbsent(), c.absent) << std::hex << "flags 0x" << c.flags;
    EXPECT_EQ(held(), r) << std::hex << "flags 0x" << c.flags << ": the record is taken over whole";
  }
}

TEST_F(BackpackQuery, MissingDeviceLeavesTheRecordAlone) {
  drivers_->detach_backpack();
  EXPECT_EQ(IsBackpackBatteryAbsent(), 1);
  EXPECT_EQ(held(), BackpackRecord{}) << "still all zero: no request ever succeeded";

  BackpackRecord first = record(7, 0x0020);
  drivers_->attach_backpack(first);
  ASSERT_EQ(IsBackpackBatteryAbsent(), 0);
  drivers_->detach_backpack();
  EXPECT_EQ(IsBackpackBatteryAbsent(), 1);
  EXPECT_EQ(held(), first);
  // The first and the last call found no device; the one between them opened it.
  EXPECT_EQ(counters().failed_opens, 2u);
}

TEST_F(BackpackQuery, FailedRequestKeepsTheRecordAndClosesTheHandle) {
  BackpackRecord first = record(3, 0x0020);
  drivers_->attach_backpack(first);
  ASSERT_EQ(IsBackpackBatteryAbsent(), 0);

  // The new record has another seed, so taking over even part of it would break the comparison
  // with first.
  drivers_->attach_backpack(record(90, 0x0020));
  drivers_->set_backpack_failing(true);
  // The successful call above has been counted already, so the checks below compare differences.
  const ce::device::StreamCounters before = counters();
  EXPECT_EQ(IsBackpackBatteryAbsent(), 1) << "a failure looks like absence";
  EXPECT_EQ(held(), first) << "the last good record stays";
  const ce::device::StreamCounters after = counters();
  EXPECT_EQ(after.opens - before.opens, 1u);
  EXPECT_EQ(after.failed_requests - before.failed_requests, 1u);
  EXPECT_EQ(after.closes - before.closes, 1u) << "the handle is closed after a failed request too";
}

TEST_F(BackpackQuery, ShortAnswerReplacesOnlyWhatArrived) {
  BackpackRecord first = record(100, 0x0020);
  drivers_->attach_backpack(first);
  ASSERT_EQ(IsBackpackBatteryAbsent(), 0);

  struct Case {
    uint32_t bytes;
    uint16_t flags;
    BOOL absent;  // from the flags when they arrived, else from those held before
  };
  // The order matters, as each case starts from the record the one before left. Twelve bytes just
  // cover the flags. Ten bytes stop short of them, so 0x0060 does not arrive and the 0x0020 held
  // from the second case gives 0.
  const Case cases[] = {{12, 0x0060, 1}, {12, 0x0020, 0}, {10, 0x0060, 0}, {0, 0x0060, 0}, {22, 0x0020, 0}};
  for (const Case& c : cases) {
    BackpackRecord before = held();
    BackpackRecord next = record(uint8_t(c.bytes * 7), c.flags);
    drivers_->attach_backpack(next);
    drivers_->set_backpack_short_answer(c.bytes);
    EXPECT_EQ(IsBackpackBatteryAbsent(), c.absent) << c.bytes << " bytes";
    BackpackRecord expected = before;
    // The expected record is the old one with its first c.bytes bytes overwritten; the tail must
    // survive.
    std::copy(next.begin(), next.begin() + c.bytes, expected.begin());
    EXPECT_EQ(held(), expected) << c.bytes << " bytes";
  }
}

TEST_F(BackpackQuery, EveryCallOpensAndClosesTheDevice) {
  drivers_->attach_backpack(record(1, 0x0020));
  for (int i = 0; i < 3; ++i) IsBackpackBatteryAbsent();
  drivers_->set_backpack_failing(true);
  IsBackpackBatteryAbsent();
  ce::device::StreamCounters c = counters();
  // Three good calls and one failing call make four of each: a failed request counts as a request,
  // and its handle is closed too.
  EXPECT_EQ(c.opens, 4u);
  EXPECT_EQ(c.requests, 4u);
  EXPECT_EQ(c.closes, 4u);
}

}  // namespace
