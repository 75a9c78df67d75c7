// The power status calls: every programmed field at its place in the platform's records.
#include <cstring>

#include "fixture.h"

namespace {

using PowerTest = DevicesTest;

// Programs the driver with known values and reads them back through the power status calls, as raw
// bytes at fixed offsets and as named fields. read_le joins bytes lowest first, so 18 17 16 15 in
// memory reads as 0x15161718, and a shifted or swapped field shows up as a wrong value. Where a
// test must tell written bytes from untouched ones, it fills the buffer with 0xEE first. Failures
// are switched on and off in the driver, and time passes on the virtual clock.
uint32_t read_le(const uint8_t* p, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= uint32_t{p[i]} << (8 * i);
  return v;
}

TEST_F(PowerTest, EveryFieldReachesItsOffsetInBothRecords) {
  // A distinct value per field, the wide ones with every byte different.
  ce::device::PowerStatus s;
  s.ac_line_status = 0x11;
  s.battery_flag = 0x12;
  s.battery_life_percent = 0x13;
  s.reserved1 = 0x14;
  s.battery_life_time = 0x15161718;
  s.battery_full_life_time = 0x191A1B1C;
  s.reserved2 = 0x1D;
  s.backup_battery_flag = 0x1E;
  s.backup_battery_life_percent = 0x1F;
  s.reserved3 = 0x20;
  s.backup_battery_life_time = 0x21222324;
  s.backup_battery_full_life_time = 0x25262728;
  s.battery_voltage = 0x292A2B2C;
  s.battery_current = 0x2D2E2F30;
  s.battery_average_current = 0x31323334;
  s.battery_average_interval = 0x35363738;
  s.battery_mah_consumed = 0x393A3B3C;
  s.battery_temperature = 0x3D3E3F40;
  s.backup_battery_voltage = 0x41424344;
  s.battery_chemistry = 0x45;
  drivers().set_power_status(s);

  // Where the platform's 56-byte record keeps each field.
  struct Place {
    const char* field;
    // Both in bytes. The offsets are written out rather than taken from the struct, so a change in
    // its layout fails the test.
    size_t offset, width;
    uint32_t value;
  } places[] = {
      {"ACLineStatus", 0, 1, 0x11},
      {"BatteryFlag", 1, 1, 0x12},
      {"BatteryLifePercent", 2, 1, 0x13},
      {"Reserved1", 3, 1, 0x14},
      {"BatteryLifeTime", 4, 4, 0x15161718},
      {"BatteryFullLifeTime", 8, 4, 0x191A1B1C},
      {"Reserved2", 12, 1, 0x1D},
      {"BackupBatteryFlag", 13, 1, 0x1E},
      {"BackupBatteryLifePercent", 14, 1, 0x1F},
      {"Reserved3", 15, 1, 0x20},
      {"BackupBatteryLifeTime", 16, 4, 0x21222324},
      {"BackupBatteryFullLifeTime", 20, 4, 0x25262728},
      {"BatteryVoltage", 24, 4, 0x292A2B2C},
      {"BatteryCurrent", 28, 4, 0x2D2E2F30},
      {"BatteryAverageCurrent", 32, 4, 0x31323334},
      {"BatteryAverageInterval", 36, 4, 0x35363738},
      {"BatterymAHourConsumed", 40, 4, 0x393A3B3C},
      {"BatteryTemperature", 44, 4, 0x3D3E3F40},
      {"BackupBatteryVoltage", 48, 4, 0x41424344},
      {"BatteryChemistry", 52, 1, 0x45},
  };

  uint8_t rec[56];
  // The filler gives the padding check its meaning: bytes 53 to 55 can be 0 only if the call wrote
  // them.
  std::memset(rec, 0xEE, sizeof rec);
  ASSERT_EQ(GetSystemPowerStatusEx2(reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(rec), 56, TRUE), 56u);
  for (const Place& p : places) EXPECT_EQ(read_le(rec + p.offset, p.width), p.value) << p.field;
  // The OR is 0 only when all three bytes are 0.
  EXPECT_EQ(rec[53] | rec[54] | rec[55], 0) << "padding is cleared";

  uint8_t shortrec[24];
  ASSERT_TRUE(GetSystemPowerStatusEx(reinterpret_cast<PSYSTEM_POWER_STATUS_EX>(shortrec), TRUE));
  // The short record must match the start of the long one byte for byte.
  EXPECT_EQ(std::memcmp(shortrec, rec, 24), 0);
  EXPECT_EQ(shortrec[15], 0x20) << "Reserved3 at offset 15";
}

TEST_F(PowerTest, ShortLengthWritesOnlyThatManyBytes) {
  uint8_t rec[56];
  std::memset(rec, 0xEE, sizeof rec);
  // 13 bytes cover offsets 0 to 12, so the copy ends just before BackupBatteryFlag at offset 13.
  EXPECT_EQ(GetSystemPowerStatusEx2(reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(rec), 13, FALSE), 13u);
  EXPECT_EQ(rec[2], 80);    // the default charge
  EXPECT_EQ(rec[12], 0);    // Reserved2, the last byte asked for
  EXPECT_EQ(rec[13], 0xEE);
  EXPECT_EQ(rec[55], 0xEE);
  // A length beyond the record is cut to 56, which is also all that rec can hold.
  EXPECT_EQ(GetSystemPowerStatusEx2(reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(rec), 100, FALSE), 56u);
}

TEST_F(PowerTest, FailingDriverAndNullRecordsFail) {
  SYSTEM_POWER_STATUS_EX2 rec2{};
  SYSTEM_POWER_STATUS_EX rec{};
  EXPECT_EQ(GetSystemPowerStatusEx2(nullptr, 56, TRUE), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, TRUE));

  drivers().set_power_failing(true);
  // A marker value: had the failed call written a record, the 7 would be gone.
  rec2.BatteryLifePercent = 7;
  EXPECT_EQ(GetSystemPowerStatusEx2(&rec2, sizeof rec2, TRUE), 0u);
  EXPECT_EQ(rec2.BatteryLifePercent, 7) << "a failed query writes nothing";
  EXPECT_FALSE(GetSystemPowerStatusEx(&rec, TRUE));

  // The same buffers work again once the driver answers, so a failure doesn't stick.
  drivers().set_power_failing(false);
  EXPECT_EQ(GetSystemPowerStatusEx2(&rec2, sizeof rec2, TRUE), 56u);
  EXPECT_TRUE(GetSystemPowerStatusEx(&rec, TRUE));
}

TEST_F(PowerTest, BatteryModelShowsThroughTheCalls) {
  ASSERT_TRUE(drivers().set_battery_model({true, 2.0}));
  // Five minutes in milliseconds, with no real waiting. At a rate of 2 a minute the default charge
  // of 80 loses 10, which gives the 70 expected below.
  device_->clock().advance(5 * 60000);
  SYSTEM_POWER_STATUS_EX2 rec{};
  ASSERT_EQ(GetSystemPowerStatusEx2(&rec, sizeof rec, TRUE), 56u);
  EXPECT_EQ(rec.BatteryLifePercent, 70);
}

}  // namespace
