// The drivers of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

// Forwards each driver operation to the served device: a method passes its arguments as they are
// to call, under the wire method that stands for it, and returns the answer. On the other side
// serve_drivers switches on the same wire methods and runs them on the device's own Drivers. No
// answer is kept here, so two reads in a row can differ when another process changes a driver in
// between.
class RemoteDrivers final : public Drivers {
 public:
  explicit RemoteDrivers(Client& c) : c_(c) {}

  std::optional<PowerStatus> read_power_status() override { return call<M::PowerRead>(c_); }
  PowerStatus power_status() override { return call<M::PowerGet>(c_); }
  void set_power_status(const PowerStatus& status) override { call<M::PowerSet>(c_, status); }
  void set_power_failing(bool failing) override { call<M::PowerSetFailing>(c_, failing); }
  bool power_failing() const override { return call<M::PowerFailing>(c_); }
  bool set_battery_model(const BatteryModel& model) override { return call<M::ModelSet>(c_, model); }
  BatteryModel battery_model() const override { return call<M::ModelGet>(c_); }

  std::vector<std::string> stream_devices() const override { return call<M::StreamDevices>(c_); }
  // The server records a nonzero id under the owner that opened it, so the id is only good for
  // requests made by that same owner.
  StreamOpen open_stream(const std::string& name, uint32_t access, uint32_t share) override {
    return call<M::StreamOpen>(c_, name, access, share);
  }
  // For an id this owner did not open, the server answers a failed result with
  // ERROR_INVALID_HANDLE and no output, and the driver is not asked.
  IoResult stream_io_control(uint64_t open_id, uint32_t code, const std::vector<uint8_t>& input,
                             uint32_t output_size) override {
    return call<M::StreamIo>(c_, open_id, code, input, output_size);
  }
  bool close_stream(uint64_t open_id) override { return call<M::StreamClose>(c_, open_id); }
  StreamCounters stream_counters(const std::string& name) const override { return call<M::StreamCounters>(c_, name); }

  void attach_backpack(const BackpackRecord& record) override { call<M::BackpackAttach>(c_, record); }
  void detach_backpack() override { call<M::BackpackDetach>(c_); }
  void set_backpack_failing(bool failing) override { call<M::BackpackFailing>(c_, failing); }
  void set_backpack_short_answer(std::optional<uint32_t> bytes) override { call<M::BackpackShort>(c_, bytes); }
  BackpackState backpack() const override { return call<M::BackpackGet>(c_); }

  IoResult hal_io_control(uint32_t code, const std::vector<uint8_t>& input, uint32_t output_size) override {
    return call<M::HalIo>(c_, code, input, output_size);
  }
  uint64_t hal_requests(uint32_t code) const override { return call<M::HalRequests>(c_, code); }

  int display_orientation() const override { return call<M::DisplayGet>(c_); }
  // The served side treats this by role: for a process it sets the orientation and tells the other
  // processes, for a controller it becomes rotate_display.
  DisplayChange set_display_orientation(int degrees) override { return call<M::DisplaySet>(c_, degrees); }
  DisplayChange rotate_display(int degrees) override { return call<M::DisplayRotate>(c_, degrees); }
  void set_display_refusing(bool refusing) override { call<M::DisplayRefuse>(c_, refusing); }
  bool display_refusing() const override { return call<M::DisplayRefusing>(c_); }

  std::string oem_info() const override { return call<M::OemGet>(c_); }
  void set_oem_info(const std::string& text) override { call<M::OemSet>(c_, text); }

  int64_t system_time_ms() override { return call<M::TimeGet>(c_); }
  bool set_system_time_ms(int64_t ms) override { return call<M::TimeSet>(c_, ms); }
  TimeZone time_zone() override { return call<M::ZoneGet>(c_); }
  bool set_time_zone(const TimeZone& zone) override { return call<M::ZoneSet>(c_, zone); }

 private:
  // Not owned. RemoteDevice declares its client before the proxies, so they are destroyed first.
  Client& c_;
};

}  // namespace

std::unique_ptr<Drivers> make_remote_drivers(Client& client) { return std::make_unique<RemoteDrivers>(client); }

}  // namespace ce::device::transport
