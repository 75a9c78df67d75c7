// The private device's drivers. One mutex guards the power, hardware-layer, display and OEM
// state; the stream devices have their own (the device manager's and each driver's). A turn of
// the rotation hardware holds a mutex of its own while it turns and stores the angle.
#include <map>
#include <mutex>

#include "device/core/device.h"
#include "device/drivers/backpack_driver.h"
#include "device/drivers/battery_model.h"
#include "device/drivers/device_manager.h"
#include "device/drivers/drivers.h"
#include "device/drivers/rotation_angle.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "winerror.h"

namespace ce::device {
namespace {

// No timer runs the battery: calls that read or replace the power state first apply the elapsed
// time through advance(), so a record is current when it is handed out. Listeners are called after
// mutex_ is released, because std::mutex is not recursive and a listener that asked for
// power_status() would otherwise deadlock.
class LocalDrivers final : public Drivers {
 public:
  LocalDrivers(Device& device, Clock& clock, Log& log, std::string oem_info, const std::string& time_path)
      : device_(device), clock_(clock), log_(log), oem_info_(std::move(oem_info)), rtc_(clock, time_path) {
    auto backpack = std::make_unique<BackpackDriver>();
    // The raw pointer is taken before the move, which leaves the local unique_ptr empty. It stays
    // valid as long as streams_ keeps the driver.
    backpack_ = backpack.get();
    streams_.add("BAT2:", std::move(backpack));
    // The battery run starts at the record's whole percent and at the present time, so whatever
    // the clock read before construction drains nothing.
    exact_percent_ = power_.battery_life_percent;
    last_ms_ = clock_.now_ms();
  }

  std::optional<PowerStatus> read_power_status() override {
    std::lock_guard lock(mutex_);
    // The model advances even while reads fail, so the time of the failure is not lost once reads
    // work again.
    advance();
    if (power_failing_) return std::nullopt;
    return power_;
  }

  PowerStatus power_status() override {
    std::lock_guard lock(mutex_);
    advance();
    return power_;
  }

  void set_power_status(const PowerStatus& status) override {
    bool source_changed = false;
    {
      std::lock_guard lock(mutex_);
      // Elapsed time is charged to the old record before it is replaced; last_ms_ then stands at
      // the present and the new record starts with no time owed. The source comparison must also
      // come before the assignment, or both sides would be equal.
      advance();
      source_changed = power_.ac_line_status != status.ac_line_status;
      power_ = status;
      // Without this the next advance would pair the new record with the exact level of the old
      // one.
      exact_percent_ = status.battery_life_percent;
    }
    // Only a changed AC line status calls the listener. Since listener_mutex_ is held during the
    // call, the listener must not replace itself or make another source change on the same thread.
    if (source_changed) {
      std::lock_guard lock(listener_mutex_);
      if (listener_) listener_();
    }
  }

  void set_power_source_listener(std::function<void()> listener) override {
    std::lock_guard lock(listener_mutex_);
    listener_ = std::move(listener);
  }

  void set_power_failing(bool failing) override {
    std::lock_guard lock(mutex_);
    power_failing_ = failing;
  }

  bool power_failing() const override {
    std::lock_guard lock(mutex_);
    return power_failing_;
  }

  bool set_battery_model(const BatteryModel& model) override {
    if (!valid_battery_model(model)) return false;
    std::lock_guard lock(mutex_);
    advance();  // time so far runs at the old rate
    model_ = model;
    return true;
  }

  BatteryModel battery_model() const override {
    std::lock_guard lock(mutex_);
    return model_;
  }

  std::vector<std::string> stream_devices() const override { return streams_.names(); }

  StreamOpen open_stream(const std::string& name, uint32_t access, uint32_t share) override {
    return streams_.open(name, access, share);
  }

  IoResult stream_io_control(uint64_t open_id, uint32_t code, const std::vector<uint8_t>& input,
                             uint32_t output_size) override {
    return streams_.io_control(open_id, code, input, output_size);
  }

  bool close_stream(uint64_t open_id) override { return streams_.close(open_id); }

  StreamCounters stream_counters(const std::string& name) const override { return streams_.counters(name); }

  void attach_backpack(const BackpackRecord& record) override { backpack_->attach(record); }
  void detach_backpack() override { backpack_->detach(); }
  void set_backpack_failing(bool failing) override { backpack_->set_failing(failing); }
  void set_backpack_short_answer(std::optional<uint32_t> bytes) override { backpack_->set_short_answer(bytes); }
  BackpackState backpack() const override { return backpack_->state(); }

  IoResult hal_io_control(uint32_t code, const std::vector<uint8_t>&, uint32_t) override {
    std::lock_guard lock(mutex_);
    // The count comes before the code is judged, so unsupported requests are counted as well.
    ++hal_counts_[code];
    if (code != kHalRequest) return {false, ERROR_NOT_SUPPORTED, {}};
    return {true, 0, {}};
  }

  uint64_t hal_requests(uint32_t code) const override {
    std::lock_guard lock(mutex_);
    auto it = hal_counts_.find(code);
    return it == hal_counts_.end() ? 0 : it->second;
  }

  int display_orientation() const override { return device_.screen().orientation_degrees; }

  DisplayChange set_display_orientation(int degrees) override {
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return DisplayChange::BadMode;
    std::lock_guard lock(mutex_);
    if (display_refusing_) {
      log_.write("display: refused the change to " + std::to_string(degrees) + " degrees");
      return DisplayChange::Failed;
    }
    Screen screen = device_.screen();
    // Width and height swap only when the turn goes between upright and sideways. From 0 to 90 a
    // 240x320 screen becomes 320x240; from 90 to 270 both angles leave 90 modulo 180, so the size
    // stays.
    if ((screen.orientation_degrees % 180 == 0) != (degrees % 180 == 0)) std::swap(screen.width, screen.height);
    screen.orientation_degrees = degrees;
    device_.set_screen(screen);
    log_.write("display: " + std::to_string(degrees) + " degrees, " + std::to_string(screen.width) + "x" +
               std::to_string(screen.height));
    return DisplayChange::Successful;
  }

  // set_display_orientation() takes mutex_ itself, so this must not hold it. That call alone
  // neither stores the angle nor tells the listener; both are added here.
  DisplayChange rotate_display(int degrees) override {
    {
      std::lock_guard turning(rotation_mutex_);  // the display and the stored angle move together
      DisplayChange r = set_display_orientation(degrees);
      if (r != DisplayChange::Successful) return r;
      // A nonzero result is an error code. It is only logged, because the display has already
      // turned, and the caller still gets Successful.
      if (int32_t e = store_angle(device_.registry(), degrees))
        log_.write("display: cannot store the angle " + std::to_string(degrees) + " (error " + std::to_string(e) + ")");
    }
    // Reached after rotation_mutex_ is released, and also when the display already stood at this
    // angle. The listener must not call rotate_display(), which would lock this mutex again on the
    // same thread.
    std::lock_guard lock(rotation_listener_mutex_);
    if (rotation_listener_) rotation_listener_();
    return DisplayChange::Successful;
  }

  void set_rotation_listener(std::function<void()> listener) override {
    std::lock_guard lock(rotation_listener_mutex_);
    rotation_listener_ = std::move(listener);
  }

  void set_display_refusing(bool refusing) override {
    std::lock_guard lock(mutex_);
    display_refusing_ = refusing;
  }

  bool display_refusing() const override {
    std::lock_guard lock(mutex_);
    return display_refusing_;
  }

  std::string oem_info() const override {
    std::lock_guard lock(mutex_);
    return oem_info_;
  }

  void set_oem_info(const std::string& text) override {
    std::lock_guard lock(mutex_);
    oem_info_ = text;
  }

  int64_t system_time_ms() override { return rtc_.system_time_ms(); }
  bool set_system_time_ms(int64_t ms) override { return rtc_.set_system_time_ms(ms); }
  TimeZone time_zone() override { return rtc_.time_zone(); }
  bool set_time_zone(const TimeZone& zone) override { return rtc_.set_time_zone(zone); }

 private:
  // Brings the battery model up to the clock's present.
  void advance() {
    uint64_t now = clock_.now_ms();
    // Callers hold mutex_. The test keeps the unsigned subtraction from wrapping when the clock
    // has not moved forward. With last_ms_ at 5000 and now at 5250 the model runs for 250 ms.
    if (now > last_ms_) advance_battery(power_, exact_percent_, model_, now - last_ms_);
    last_ms_ = now;
  }

  Device& device_;
  Clock& clock_;
  Log& log_;
  DeviceManager streams_;
  BackpackDriver* backpack_ = nullptr;  // owned by streams_

  mutable std::mutex mutex_;
  PowerStatus power_;
  // The record's percent is an 8-bit whole number, so a fraction of a percent can only be kept
  // here.
  double exact_percent_ = 0;
  uint64_t last_ms_ = 0;
  BatteryModel model_;
  bool power_failing_ = false;
  std::map<uint32_t, uint64_t> hal_counts_;
  bool display_refusing_ = false;
  std::string oem_info_;
  RealTimeClock rtc_;  // guards itself
  std::mutex listener_mutex_;  // held while the listener runs
  std::function<void()> listener_;
  std::mutex rotation_mutex_;
  std::mutex rotation_listener_mutex_;  // held while the listener runs
  std::function<void()> rotation_listener_;
};

}  // namespace

std::unique_ptr<Drivers> make_local_drivers(Device& device, Clock& clock, Log& log, const std::string& oem_info,
                                            const std::string& time_path) {
  return std::make_unique<LocalDrivers>(device, clock, log, oem_info, time_path);
}

}  // namespace ce::device
