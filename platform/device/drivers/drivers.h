// The device's drivers: the power driver, the stream devices ("BAT2:", the backpack battery),
// the hardware layer, the display driver, the OEM information text and the real-time clock.
//
// Every call takes and returns values, so that the same interface can be served over a socket:
// handset programs reach it through coredll, and tests and the emulator's control command
// program it (set a power record, attach or fail the backpack battery, refuse a display mode).
// All calls are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/drivers/real_time_clock.h"

namespace ce::device {

// Every field of the platform's power status record, as the power driver reports it. The
// defaults describe a handset on battery power with a healthy lithium-ion battery and no
// second battery.
struct PowerStatus {
  uint8_t ac_line_status = 0;              // 0 offline, 1 online, 2 backup power, 255 unknown
  uint8_t battery_flag = 1;                // 1 high, 2 low, 4 critical, 8 charging, 128 none, 255 unknown
  uint8_t battery_life_percent = 80;       // 255 unknown
  uint8_t reserved1 = 0;
  uint32_t battery_life_time = 0xFFFFFFFF;  // seconds; 0xFFFFFFFF unknown
  uint32_t battery_full_life_time = 0xFFFFFFFF;
  uint8_t reserved2 = 0;                    // second battery's percentage on this handset
  uint8_t backup_battery_flag = 128;        // 128: no second battery
  uint8_t backup_battery_life_percent = 255;
  uint8_t reserved3 = 0;                    // 1: the battery needs attention
  uint32_t backup_battery_life_time = 0xFFFFFFFF;
  uint32_t backup_battery_full_life_time = 0xFFFFFFFF;
  uint32_t battery_voltage = 3900;          // millivolts
  uint32_t battery_current = 0;             // milliamperes (two's complement when discharging)
  uint32_t battery_average_current = 0;
  uint32_t battery_average_interval = 0;    // milliseconds
  uint32_t battery_mah_consumed = 0;
  uint32_t battery_temperature = 250;       // tenths of a degree Celsius
  uint32_t backup_battery_voltage = 0;
  uint8_t battery_chemistry = 4;            // 1 alkaline, 2 NiCd, 3 NiMH, 4 Li-ion, 5 Li-poly, 255 unknown

  bool operator==(const PowerStatus&) const = default;
};

// The battery model: while enabled, the main battery discharges on battery power and charges on
// external power by `percent_per_minute` of device time, and the battery flag follows the level
// (charging below 100 % on external power; high, low under 20 %, critical under 5 % on
// battery). It leaves a record alone whose battery is absent or unknown, or whose line status is
// neither 0 nor 1.
struct BatteryModel {
  bool enabled = false;
  double percent_per_minute = 1.0;

  bool operator==(const BatteryModel&) const = default;
};

// The backpack battery's 22-byte status record: wPercent at offset 6, wFlags at 10, wType at 20
// (all little-endian); the other bytes are the driver's own.
using BackpackRecord = std::array<uint8_t, 22>;
BackpackRecord make_backpack_record(uint16_t percent, uint16_t flags, uint16_t type);

// How the backpack driver is programmed.
struct BackpackState {
  bool attached = false;               // detached: "BAT2:" does not open
  BackpackRecord record{};
  bool failing = false;                // every status request fails
  std::optional<uint32_t> short_answer;  // answer only this many bytes of the record
};

// The status request of the backpack battery driver.
inline constexpr uint32_t kIoctlBackpackGetStatus = 0x80012004;
// The one hardware-layer request this handset accepts (it answers nothing).
inline constexpr uint32_t kHalRequest = 0x010103E8;

// What a stream device counted since boot.
struct StreamCounters {
  uint64_t opens = 0;         // successful opens
  uint64_t failed_opens = 0;
  uint64_t requests = 0;      // control requests, answered or not
  uint64_t failed_requests = 0;
  uint64_t closes = 0;

  bool operator==(const StreamCounters&) const = default;
};

// An open of a stream device: a non-zero id, or 0 with a platform error code.
struct StreamOpen {
  uint64_t id = 0;
  uint32_t error = 0;
};

// The answer to a control request: on success the bytes the driver wrote (at most the output
// size asked for), otherwise a platform error code.
struct IoResult {
  bool ok = false;
  uint32_t error = 0;
  std::vector<uint8_t> output;
};

enum class DisplayChange { Successful, Failed, BadMode };

class Drivers {
 public:
  virtual ~Drivers() = default;

  // Power driver. read_power_status() is what the platform's status calls get: nothing while the
  // driver is set to fail. power_status() is the programmed record (with the battery model
  // applied up to now), failing or not.
  virtual std::optional<PowerStatus> read_power_status() = 0;
  virtual PowerStatus power_status() = 0;
  virtual void set_power_status(const PowerStatus& status) = 0;
  virtual void set_power_failing(bool failing) = 0;
  virtual bool power_failing() const = 0;
  // Called (on the thread that set the record) after each change of the line status, so that
  // the power manager applies the other source's timeout at once. One listener; an empty
  // function removes it, and returns only once no call to the old one is running.
  virtual void set_power_source_listener(std::function<void()> listener) { (void)listener; }
  // False (and nothing changes) for a rate that is negative, not finite or above 6000.
  virtual bool set_battery_model(const BatteryModel& model) = 0;
  virtual BatteryModel battery_model() const = 0;

  // Stream devices, named "XXXn:" (three letters, a digit, a colon; compared without regard to
  // case). An unknown name, or a driver that refuses the open, gives ERROR_FILE_NOT_FOUND.
  virtual std::vector<std::string> stream_devices() const = 0;
  virtual StreamOpen open_stream(const std::string& name, uint32_t access, uint32_t share) = 0;
  virtual IoResult stream_io_control(uint64_t open_id, uint32_t code, const std::vector<uint8_t>& input,
                                     uint32_t output_size) = 0;
  // False when the id is not open.
  virtual bool close_stream(uint64_t open_id) = 0;
  // Counters of a device by name; zero for an unknown one.
  virtual StreamCounters stream_counters(const std::string& name) const = 0;

  // The backpack battery behind "BAT2:".
  virtual void attach_backpack(const BackpackRecord& record) = 0;
  virtual void detach_backpack() = 0;
  virtual void set_backpack_failing(bool failing) = 0;
  // Nothing: the whole record. A count above 22 answers the whole record.
  virtual void set_backpack_short_answer(std::optional<uint32_t> bytes) = 0;
  virtual BackpackState backpack() const = 0;

  // Hardware layer: kHalRequest succeeds with no output; every other code fails with
  // ERROR_NOT_SUPPORTED. Every request is counted by its code.
  virtual IoResult hal_io_control(uint32_t code, const std::vector<uint8_t>& input, uint32_t output_size) = 0;
  virtual uint64_t hal_requests(uint32_t code) const = 0;

  // Display driver: the orientation in degrees (0, 90, 180, 270). A change to a landscape angle
  // from a portrait one (or back) swaps the device screen's width and height. While refusing,
  // every change fails and nothing moves; an angle that is not one of the four is a bad mode.
  virtual int display_orientation() const = 0;
  virtual DisplayChange set_display_orientation(int degrees) = 0;
  // The rotation hardware's own turn (the emulator's rotate control, not a program's display
  // change): turns as set_display_orientation does and, when it turned, stores the angle in the
  // registry (rotation_angle.h) and calls the rotation listener, so that the stored angle names
  // the orientation and every program hears of it. A program that changes the display keeps the
  // registry itself.
  virtual DisplayChange rotate_display(int degrees) = 0;
  // Called (on the turning thread) after each turn of the rotation hardware. One listener; an
  // empty function removes it, and returns only once no call to the old one is running.
  virtual void set_rotation_listener(std::function<void()> listener) { (void)listener; }
  virtual void set_display_refusing(bool refusing) = 0;
  virtual bool display_refusing() const = 0;

  // The OEM information text (UTF-8) that names the handset model.
  virtual std::string oem_info() const = 0;
  virtual void set_oem_info(const std::string& text) = 0;

  // The real-time clock (real_time_clock.h): milliseconds since 1601-01-01 UTC, and the time
  // zone. The setters return false, changing nothing, when the setting cannot be kept or the
  // zone is refused.
  virtual int64_t system_time_ms() = 0;
  virtual bool set_system_time_ms(int64_t ms) = 0;
  virtual TimeZone time_zone() = 0;
  virtual bool set_time_zone(const TimeZone& zone) = 0;
};

}  // namespace ce::device
