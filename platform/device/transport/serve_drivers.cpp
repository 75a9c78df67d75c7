// Driver requests. Stream devices a caller opens are closed when its owner goes. After a
// program turned the display, every other process is told (WM_SETTINGCHANGE to its top-level
// windows); the process that turned it tells its own windows. A turn asked by a controller (the
// control command) is the rotation hardware's: the driver stores the angle and every process is
// told through the rotation listener the server sets.
#include <windows.h>

#include "device/drivers/drivers.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

void Server::State::announce_setting(uint64_t what, const Owner* except) {
  for (auto& o : processes()) {
    if (o.get() == except) continue;
    wire::Writer w(uint16_t(wire::Method::PushBroadcast), wire::Kind::Push);
    w.u64(WM_SETTINGCHANGE).u64(what).i64(0);
    push(*o, w);
  }
}

namespace {

uint64_t change_code(DisplayChange r) { return r == DisplayChange::Successful ? 0 : r == DisplayChange::Failed ? 1 : 2; }

}  // namespace

bool serve_drivers(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Drivers& d = c.device.drivers();
  using M = wire::Method;
  switch (m) {
    case M::PowerRead: {
      auto p = d.read_power_status();
      out.boolean(p.has_value());
      wire::put(out, p.value_or(PowerStatus{}));
      return true;
    }
    case M::PowerGet:
      wire::put(out, d.power_status());
      return true;
    case M::PowerSet:
      d.set_power_status(wire::get<PowerStatus>(in));
      return true;
    case M::PowerSetFailing:
      d.set_power_failing(in.boolean("failing"));
      return true;
    case M::PowerFailing:
      out.boolean(d.power_failing());
      return true;
    case M::ModelSet:
      out.boolean(d.set_battery_model(wire::get<BatteryModel>(in)));
      return true;
    case M::ModelGet:
      wire::put(out, d.battery_model());
      return true;
    case M::StreamDevices:
      wire::put_list(out, d.stream_devices());
      return true;
    case M::StreamOpen: {
      std::string name = in.text("name");
      uint32_t access = in.u32("access");
      uint32_t share = in.u32("share");
      StreamOpen o = d.open_stream(name, access, share);
      if (o.id) {
        std::lock_guard lock(c.owner.mutex);
        c.owner.streams.insert(o.id);
      }
      out.u64(o.id).u64(o.error);
      return true;
    }
    case M::StreamIo: {
      uint64_t id = in.u64("open_id");
      uint32_t code = in.u32("code");
      std::vector<uint8_t> input = in.bytes("input");
      uint32_t size = in.u32("output_size");
      bool mine;
      {
        std::lock_guard lock(c.owner.mutex);
        mine = c.owner.streams.count(id) > 0;
      }
      wire::put(out, mine ? d.stream_io_control(id, code, input, size) : IoResult{false, ERROR_INVALID_HANDLE, {}});
      return true;
    }
    case M::StreamClose: {
      uint64_t id = in.u64("open_id");
      bool mine;
      {
        std::lock_guard lock(c.owner.mutex);
        mine = c.owner.streams.erase(id) > 0;
      }
      out.boolean(mine && d.close_stream(id));
      return true;
    }
    case M::StreamCounters:
      wire::put(out, d.stream_counters(in.text("name")));
      return true;
    case M::BackpackAttach: {
      std::vector<uint8_t> bytes = in.bytes("record");
      BackpackRecord record{};
      if (bytes.size() != record.size()) {
        throw wire::ProtocolError("backpack record of " + std::to_string(bytes.size()) + " bytes, not 22");
      }
      std::copy(bytes.begin(), bytes.end(), record.begin());
      d.attach_backpack(record);
      return true;
    }
    case M::BackpackDetach:
      d.detach_backpack();
      return true;
    case M::BackpackFailing:
      d.set_backpack_failing(in.boolean("failing"));
      return true;
    case M::BackpackShort: {
      bool has = in.boolean("has");
      uint32_t bytes = in.u32("bytes");
      d.set_backpack_short_answer(has ? std::optional(bytes) : std::nullopt);
      return true;
    }
    case M::BackpackGet:
      wire::put(out, d.backpack());
      return true;
    case M::HalIo: {
      uint32_t code = in.u32("code");
      std::vector<uint8_t> input = in.bytes("input");
      wire::put(out, d.hal_io_control(code, input, in.u32("output_size")));
      return true;
    }
    case M::HalRequests:
      out.u64(d.hal_requests(in.u32("code")));
      return true;
    case M::DisplayGet:
      out.i64(d.display_orientation());
      return true;
    case M::DisplaySet: {
      int degrees = in.i32("degrees");
      if (!c.owner.process) {
        out.u64(change_code(d.rotate_display(degrees)));
        return true;
      }
      DisplayChange r = d.set_display_orientation(degrees);
      out.u64(change_code(r));
      if (r == DisplayChange::Successful) c.server.announce_setting(SETTINGCHANGE_RESET, &c.owner);
      return true;
    }
    case M::DisplayRotate:
      out.u64(change_code(d.rotate_display(in.i32("degrees"))));
      return true;
    case M::DisplayRefuse:
      d.set_display_refusing(in.boolean("refusing"));
      return true;
    case M::DisplayRefusing:
      out.boolean(d.display_refusing());
      return true;
    case M::OemGet:
      out.text(d.oem_info());
      return true;
    case M::TimeGet:
      out.i64(d.system_time_ms());
      return true;
    case M::TimeSet:
      out.boolean(d.set_system_time_ms(in.i64("ms")));
      return true;
    case M::ZoneGet:
      wire::put(out, d.time_zone());
      return true;
    case M::ZoneSet:
      out.boolean(d.set_time_zone(wire::get<TimeZone>(in)));
      return true;
    case M::OemSet:
      d.set_oem_info(in.text("text"));
      return true;
    default:
      return false;
  }
}

}  // namespace ce::device::transport
