// The drivers of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteDrivers final : public Drivers {
 public:
  explicit RemoteDrivers(Client& c) : c_(c) {}

  std::optional<PowerStatus> read_power_status() override {
    auto w = request(M::PowerRead);
    Answer a(c_, w);
    bool ok = a->boolean("ok");
    PowerStatus p = wire::get<PowerStatus>(*a);
    return ok ? std::optional<PowerStatus>(p) : std::nullopt;
  }
  PowerStatus power_status() override {
    auto w = request(M::PowerGet);
    Answer a(c_, w);
    return wire::get<PowerStatus>(*a);
  }
  void set_power_status(const PowerStatus& status) override {
    auto w = request(M::PowerSet);
    wire::put(w, status);
    Answer a(c_, w);
  }
  void set_power_failing(bool failing) override { flag(M::PowerSetFailing, failing); }
  bool power_failing() const override { return ask_flag(M::PowerFailing); }
  bool set_battery_model(const BatteryModel& model) override {
    auto w = request(M::ModelSet);
    wire::put(w, model);
    return Answer(c_, w)->boolean("ok");
  }
  BatteryModel battery_model() const override {
    auto w = request(M::ModelGet);
    Answer a(c_, w);
    return wire::get<BatteryModel>(*a);
  }

  std::vector<std::string> stream_devices() const override {
    auto w = request(M::StreamDevices);
    Answer a(c_, w);
    return wire::get_list<std::string>(*a);
  }
  StreamOpen open_stream(const std::string& name, uint32_t access, uint32_t share) override {
    auto w = request(M::StreamOpen);
    w.text(name).u64(access).u64(share);
    Answer a(c_, w);
    StreamOpen o;
    o.id = a->u64("id");
    o.error = a->u32("error");
    return o;
  }
  IoResult stream_io_control(uint64_t open_id, uint32_t code, const std::vector<uint8_t>& input,
                             uint32_t output_size) override {
    auto w = request(M::StreamIo);
    w.u64(open_id).u64(code).bytes(input).u64(output_size);
    Answer a(c_, w);
    return wire::get<IoResult>(*a);
  }
  bool close_stream(uint64_t open_id) override {
    auto w = request(M::StreamClose);
    w.u64(open_id);
    return Answer(c_, w)->boolean("ok");
  }
  StreamCounters stream_counters(const std::string& name) const override {
    auto w = request(M::StreamCounters);
    w.text(name);
    Answer a(c_, w);
    return wire::get<StreamCounters>(*a);
  }

  void attach_backpack(const BackpackRecord& record) override {
    auto w = request(M::BackpackAttach);
    w.bytes(record);
    Answer a(c_, w);
  }
  void detach_backpack() override {
    auto w = request(M::BackpackDetach);
    Answer a(c_, w);
  }
  void set_backpack_failing(bool failing) override { flag(M::BackpackFailing, failing); }
  void set_backpack_short_answer(std::optional<uint32_t> bytes) override {
    auto w = request(M::BackpackShort);
    w.boolean(bytes.has_value()).u64(bytes.value_or(0));
    Answer a(c_, w);
  }
  BackpackState backpack() const override {
    auto w = request(M::BackpackGet);
    Answer a(c_, w);
    return wire::get<BackpackState>(*a);
  }

  IoResult hal_io_control(uint32_t code, const std::vector<uint8_t>& input, uint32_t output_size) override {
    auto w = request(M::HalIo);
    w.u64(code).bytes(input).u64(output_size);
    Answer a(c_, w);
    return wire::get<IoResult>(*a);
  }
  uint64_t hal_requests(uint32_t code) const override {
    auto w = request(M::HalRequests);
    w.u64(code);
    return Answer(c_, w)->u64("count");
  }

  int display_orientation() const override {
    auto w = request(M::DisplayGet);
    return Answer(c_, w)->i32("degrees");
  }
  DisplayChange set_display_orientation(int degrees) override {
    auto w = request(M::DisplaySet);
    w.i64(degrees);
    uint32_t r = Answer(c_, w)->u32("change");
    return r == 0 ? DisplayChange::Successful : r == 1 ? DisplayChange::Failed : DisplayChange::BadMode;
  }
  DisplayChange rotate_display(int degrees) override {
    auto w = request(M::DisplayRotate);
    w.i64(degrees);
    uint32_t r = Answer(c_, w)->u32("change");
    return r == 0 ? DisplayChange::Successful : r == 1 ? DisplayChange::Failed : DisplayChange::BadMode;
  }
  void set_display_refusing(bool refusing) override { flag(M::DisplayRefuse, refusing); }
  bool display_refusing() const override { return ask_flag(M::DisplayRefusing); }

  std::string oem_info() const override {
    auto w = request(M::OemGet);
    return Answer(c_, w)->text("text");
  }
  void set_oem_info(const std::string& text) override {
    auto w = request(M::OemSet);
    w.text(text);
    Answer a(c_, w);
  }

  int64_t system_time_ms() override {
    auto w = request(M::TimeGet);
    return Answer(c_, w)->i64("ms");
  }
  bool set_system_time_ms(int64_t ms) override {
    auto w = request(M::TimeSet);
    w.i64(ms);
    return Answer(c_, w)->boolean("ok");
  }
  TimeZone time_zone() override {
    auto w = request(M::ZoneGet);
    Answer a(c_, w);
    return wire::get<TimeZone>(*a);
  }
  bool set_time_zone(const TimeZone& zone) override {
    auto w = request(M::ZoneSet);
    wire::put(w, zone);
    return Answer(c_, w)->boolean("ok");
  }

 private:
  void flag(M m, bool v) {
    auto w = request(m);
    w.boolean(v);
    Answer a(c_, w);
  }
  bool ask_flag(M m) const {
    auto w = request(m);
    return Answer(c_, w)->boolean("value");
  }

  Client& c_;
};

}  // namespace

std::unique_ptr<Drivers> make_remote_drivers(Client& client) { return std::make_unique<RemoteDrivers>(client); }

}  // namespace ce::device::transport
