// Driver requests. Stream devices a caller opens are closed when its owner goes. After a
// program turned the display, every other process is told (WM_SETTINGCHANGE to its top-level
// windows); the process that turned it tells its own windows. A turn asked by a controller (the
// control command) is the rotation hardware's: the driver stores the angle and every process is
// told through the rotation listener the server sets.
#include <windows.h>

#include "device/drivers/drivers.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

// Pushes WM_SETTINGCHANGE to the connected processes, with what as wParam and 0 as lParam. The
// owner in except is left out, because the process that made the change tells its own windows; a
// null except leaves nobody out.
void Server::State::announce_setting(uint64_t what, const Owner* except) {
  for (auto& o : processes()) {
    // Compares the Owner objects themselves and not their pids, so except must point to the very
    // object that the server lists.
    if (o.get() == except) continue;
    auto w = wire::message<wire::Method::PushBroadcast>(wire::Kind::Push, uint32_t(WM_SETTINGCHANGE), what, int64_t(0));
    push(*o, w);
  }
}

// Runs a driver request on the device's one Drivers object, the counterpart of RemoteDrivers. Most
// cases pass straight through; streams are checked against the calling owner, and turning the
// display depends on who asks. A method outside the switch gives false.
bool serve_drivers(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Drivers& d = c.device.drivers();
  using M = wire::Method;
  using wire::serve;
  // Whether the calling owner opened this stream.
  auto mine = [&](uint64_t id, bool forget) {
    std::lock_guard lock(c.owner.mutex);
    // Testing and forgetting happen in one step under the lock, so if two threads close the same
    // id, only one sees erase return 1 and goes on to the driver.
    return forget ? c.owner.streams.erase(id) > 0 : c.owner.streams.count(id) > 0;
  };
  switch (m) {
    case M::PowerRead:
      return serve<M::PowerRead>(in, out, [&] { return d.read_power_status(); });
    case M::PowerGet:
      return serve<M::PowerGet>(in, out, [&] { return d.power_status(); });
    case M::PowerSet:
      return serve<M::PowerSet>(in, out, [&](const PowerStatus& p) { d.set_power_status(p); });
    case M::PowerSetFailing:
      return serve<M::PowerSetFailing>(in, out, [&](bool failing) { d.set_power_failing(failing); });
    case M::PowerFailing:
      return serve<M::PowerFailing>(in, out, [&] { return d.power_failing(); });
    case M::ModelSet:
      return serve<M::ModelSet>(in, out, [&](const BatteryModel& model) { return d.set_battery_model(model); });
    case M::ModelGet:
      return serve<M::ModelGet>(in, out, [&] { return d.battery_model(); });
    case M::StreamDevices:
      return serve<M::StreamDevices>(in, out, [&] { return d.stream_devices(); });
    case M::StreamOpen:
      return serve<M::StreamOpen>(in, out, [&](const std::string& name, uint32_t access, uint32_t share) {
        StreamOpen o = d.open_stream(name, access, share);
        // An id of 0 is not recorded, as there is no stream to use or close later.
        if (o.id) {
          // Taken only after open_stream has returned, so the owner's mutex is not held while the
          // driver works. The id is recorded before the answer is returned, so the caller's first
          // request with it already finds it.
          std::lock_guard lock(c.owner.mutex);
          c.owner.streams.insert(o.id);
        }
        return o;
      });
    case M::StreamIo:
      return serve<M::StreamIo>(in, out, [&](uint64_t id, uint32_t code, const std::vector<uint8_t>& input, uint32_t size) {
        // The id stays recorded here, and the lock is free again before the driver runs. A foreign
        // or closed id gets ERROR_INVALID_HANDLE and never reaches the driver.
        return mine(id, false) ? d.stream_io_control(id, code, input, size) : IoResult{false, ERROR_INVALID_HANDLE, {}};
      });
    case M::StreamClose:
      // The id is forgotten first and the stream closed second, so a second close stops at the set
      // and answers false. The order of the two operands matters: swapped, any caller could close
      // any stream.
      return serve<M::StreamClose>(in, out, [&](uint64_t id) { return mine(id, true) && d.close_stream(id); });
    case M::StreamCounters:
      return serve<M::StreamCounters>(in, out, [&](const std::string& name) { return d.stream_counters(name); });
    case M::BackpackAttach:
      return serve<M::BackpackAttach>(in, out, [&](const BackpackRecord& record) { d.attach_backpack(record); });
    case M::BackpackDetach:
      return serve<M::BackpackDetach>(in, out, [&] { d.detach_backpack(); });
    case M::BackpackFailing:
      return serve<M::BackpackFailing>(in, out, [&](bool failing) { d.set_backpack_failing(failing); });
    case M::BackpackShort:
      return serve<M::BackpackShort>(in, out, [&](std::optional<uint32_t> bytes) { d.set_backpack_short_answer(bytes); });
    case M::BackpackGet:
      return serve<M::BackpackGet>(in, out, [&] { return d.backpack(); });
    case M::HalIo:
      return serve<M::HalIo>(in, out, [&](uint32_t code, const std::vector<uint8_t>& input, uint32_t size) {
        return d.hal_io_control(code, input, size);
      });
    case M::HalRequests:
      return serve<M::HalRequests>(in, out, [&](uint32_t code) { return d.hal_requests(code); });
    case M::DisplayGet:
      return serve<M::DisplayGet>(in, out, [&] { return int32_t(d.display_orientation()); });
    case M::DisplaySet:
      return serve<M::DisplaySet>(in, out, [&](int32_t degrees) {
        // A request for 90 from a controller ends in rotate_display(90), and this case announces
        // nothing itself. The same request from a process goes on to set_display_orientation(90)
        // below.
        if (!c.owner.process) return d.rotate_display(degrees);
        DisplayChange r = d.set_display_orientation(degrees);
        // Told only after the driver reports success, so a refused turn does not make other
        // programs lay out their windows again.
        if (r == DisplayChange::Successful) c.server.announce_setting(SETTINGCHANGE_RESET, &c.owner);
        return r;
      });
    // Takes the rotation path for a process as well as for a controller; only DisplaySet tells the
    // two apart.
    case M::DisplayRotate:
      return serve<M::DisplayRotate>(in, out, [&](int32_t degrees) { return d.rotate_display(degrees); });
    case M::DisplayRefuse:
      return serve<M::DisplayRefuse>(in, out, [&](bool refusing) { d.set_display_refusing(refusing); });
    case M::DisplayRefusing:
      return serve<M::DisplayRefusing>(in, out, [&] { return d.display_refusing(); });
    case M::OemGet:
      return serve<M::OemGet>(in, out, [&] { return d.oem_info(); });
    case M::OemSet:
      return serve<M::OemSet>(in, out, [&](const std::string& text) { d.set_oem_info(text); });
    case M::TimeGet:
      return serve<M::TimeGet>(in, out, [&] { return d.system_time_ms(); });
    case M::TimeSet:
      return serve<M::TimeSet>(in, out, [&](int64_t ms) { return d.set_system_time_ms(ms); });
    case M::ZoneGet:
      return serve<M::ZoneGet>(in, out, [&] { return d.time_zone(); });
    case M::ZoneSet:
      return serve<M::ZoneSet>(in, out, [&](const TimeZone& zone) { return d.set_time_zone(zone); });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
