#include "device/transport/codec.h"

#include <cmath>
#include <cstdint>

namespace ce::device::wire {

void put(Writer& w, const Screen& v) {
  w.i64(v.width).i64(v.height).i64(v.dpi).i64(v.orientation_degrees);
}
template <> Screen get<Screen>(Reader& r) {
  Screen s;
  s.width = r.i32("width");
  s.height = r.i32("height");
  s.dpi = r.i32("dpi");
  s.orientation_degrees = r.i32("orientation");
  return s;
}

void put(Writer& w, const StationRect& v) { w.i64(v.left).i64(v.top).i64(v.right).i64(v.bottom); }
template <> StationRect get<StationRect>(Reader& r) {
  StationRect s;
  s.left = r.i32("left");
  s.top = r.i32("top");
  s.right = r.i32("right");
  s.bottom = r.i32("bottom");
  return s;
}

void put(Writer& w, const TopLevelWindow& v) {
  w.u64(v.hwnd).u64(v.process_id).u64(v.thread_id).u64(v.owner).text16(v.class_name).text16(v.title);
  w.u64(v.style).u64(v.ex_style).boolean(v.visible);
  put(w, v.rect);
}
template <> TopLevelWindow get<TopLevelWindow>(Reader& r) {
  TopLevelWindow t;
  t.hwnd = r.u64("hwnd");
  t.process_id = r.u32("process_id");
  t.thread_id = r.u32("thread_id");
  t.owner = r.u64("owner");
  t.class_name = r.text16("class_name");
  t.title = r.text16("title");
  t.style = r.u32("style");
  t.ex_style = r.u32("ex_style");
  t.visible = r.boolean("visible");
  t.rect = get<StationRect>(r);
  return t;
}

void put(Writer& w, const ForegroundRequest& v) { w.u64(v.hwnd).u64(v.process_id).u64(v.requested_by); }
template <> ForegroundRequest get<ForegroundRequest>(Reader& r) {
  ForegroundRequest f;
  f.hwnd = r.u64("hwnd");
  f.process_id = r.u32("process_id");
  f.requested_by = r.u32("requested_by");
  return f;
}

void put(Writer& w, const EventInfo& v) {
  w.u64(v.id).text(v.name).boolean(v.manual_reset).boolean(v.signalled).u64(v.sets).u64(v.pulses);
  w.u64(v.waiters).u64(v.references);
}
template <> EventInfo get<EventInfo>(Reader& r) {
  EventInfo e;
  e.id = r.u64("id");
  e.name = r.text("name");
  e.manual_reset = r.boolean("manual_reset");
  e.signalled = r.boolean("signalled");
  e.sets = r.u64("sets");
  e.pulses = r.u64("pulses");
  e.waiters = r.u32("waiters");
  e.references = r.u32("references");
  return e;
}

void put(Writer& w, const ProcessInfo& v) { w.u64(v.id).u64(v.pid).text(v.image).boolean(v.ended).u64(v.exit_code); }
template <> ProcessInfo get<ProcessInfo>(Reader& r) {
  ProcessInfo p;
  p.id = r.u64("id");
  p.pid = r.u32("pid");
  p.image = r.text("image");
  p.ended = r.boolean("ended");
  p.exit_code = r.u32("exit_code");
  return p;
}

void put(Writer& w, const PowerStatus& v) {
  w.u64(v.ac_line_status).u64(v.battery_flag).u64(v.battery_life_percent).u64(v.reserved1);
  w.u64(v.battery_life_time).u64(v.battery_full_life_time).u64(v.reserved2).u64(v.backup_battery_flag);
  w.u64(v.backup_battery_life_percent).u64(v.reserved3).u64(v.backup_battery_life_time);
  w.u64(v.backup_battery_full_life_time).u64(v.battery_voltage).u64(v.battery_current);
  w.u64(v.battery_average_current).u64(v.battery_average_interval).u64(v.battery_mah_consumed);
  w.u64(v.battery_temperature).u64(v.backup_battery_voltage).u64(v.battery_chemistry);
}
template <> PowerStatus get<PowerStatus>(Reader& r) {
  auto byte = [&](const char* name) {
    uint32_t v = r.u32(name);
    if (v > 255) throw ProtocolError(std::string("power status field '") + name + "': " + std::to_string(v) + " is not a byte");
    return uint8_t(v);
  };
  PowerStatus p;
  p.ac_line_status = byte("ac_line_status");
  p.battery_flag = byte("battery_flag");
  p.battery_life_percent = byte("battery_life_percent");
  p.reserved1 = byte("reserved1");
  p.battery_life_time = r.u32("battery_life_time");
  p.battery_full_life_time = r.u32("battery_full_life_time");
  p.reserved2 = byte("reserved2");
  p.backup_battery_flag = byte("backup_battery_flag");
  p.backup_battery_life_percent = byte("backup_battery_life_percent");
  p.reserved3 = byte("reserved3");
  p.backup_battery_life_time = r.u32("backup_battery_life_time");
  p.backup_battery_full_life_time = r.u32("backup_battery_full_life_time");
  p.battery_voltage = r.u32("battery_voltage");
  p.battery_current = r.u32("battery_current");
  p.battery_average_current = r.u32("battery_average_current");
  p.battery_average_interval = r.u32("battery_average_interval");
  p.battery_mah_consumed = r.u32("battery_mah_consumed");
  p.battery_temperature = r.u32("battery_temperature");
  p.backup_battery_voltage = r.u32("backup_battery_voltage");
  p.battery_chemistry = byte("battery_chemistry");
  return p;
}

// The rate travels in millionths of a percent per minute, so that it is exact both ways for
// every rate a person types. A rate beyond that range (or not a number) travels as the nearest
// end, which the device refuses as it refuses the rate itself.
void put(Writer& w, const BatteryModel& v) {
  const double micro = v.percent_per_minute * 1e6;
  int64_t n = micro < 0 ? INT64_MIN : INT64_MAX;
  if (std::fabs(micro) < 9.2e18) n = static_cast<int64_t>(micro + (micro < 0 ? -0.5 : 0.5));
  w.boolean(v.enabled).i64(n);
}
template <> BatteryModel get<BatteryModel>(Reader& r) {
  BatteryModel m;
  m.enabled = r.boolean("enabled");
  m.percent_per_minute = double(r.i64("micro_percent_per_minute")) / 1e6;
  return m;
}

void put(Writer& w, const TimeZone& v) {
  w.i64(v.bias).text(v.standard_name).i64(v.standard_bias);
  for (uint16_t f : v.standard_date) w.u64(f);
  w.text(v.daylight_name).i64(v.daylight_bias);
  for (uint16_t f : v.daylight_date) w.u64(f);
}
template <> TimeZone get<TimeZone>(Reader& r) {
  TimeZone z;
  auto bias = [&](const char* name) {
    int64_t b = r.i64(name);
    if (b < INT32_MIN || b > INT32_MAX) throw ProtocolError(std::string(name) + " out of range");
    return int32_t(b);
  };
  auto date = [&](std::array<uint16_t, 8>& d) {
    for (uint16_t& f : d) {
      uint32_t v = r.u32("date");
      if (v > 0xFFFF) throw ProtocolError("date field out of range");
      f = uint16_t(v);
    }
  };
  z.bias = bias("bias");
  z.standard_name = r.text("standard_name");
  z.standard_bias = bias("standard_bias");
  date(z.standard_date);
  z.daylight_name = r.text("daylight_name");
  z.daylight_bias = bias("daylight_bias");
  date(z.daylight_date);
  return z;
}

void put(Writer& w, const BackpackState& v) {
  w.boolean(v.attached).bytes(v.record).boolean(v.failing).boolean(v.short_answer.has_value());
  w.u64(v.short_answer.value_or(0));
}
template <> BackpackState get<BackpackState>(Reader& r) {
  BackpackState b;
  b.attached = r.boolean("attached");
  std::vector<uint8_t> record = r.bytes("record");
  if (record.size() != b.record.size()) {
    throw ProtocolError("backpack record of " + std::to_string(record.size()) + " bytes, not " + std::to_string(b.record.size()));
  }
  std::copy(record.begin(), record.end(), b.record.begin());
  b.failing = r.boolean("failing");
  bool has_short = r.boolean("has_short_answer");
  uint32_t bytes = r.u32("short_answer");
  if (has_short) b.short_answer = bytes;
  return b;
}

void put(Writer& w, const StreamCounters& v) {
  w.u64(v.opens).u64(v.failed_opens).u64(v.requests).u64(v.failed_requests).u64(v.closes);
}
template <> StreamCounters get<StreamCounters>(Reader& r) {
  StreamCounters c;
  c.opens = r.u64("opens");
  c.failed_opens = r.u64("failed_opens");
  c.requests = r.u64("requests");
  c.failed_requests = r.u64("failed_requests");
  c.closes = r.u64("closes");
  return c;
}

void put(Writer& w, const IoResult& v) { w.boolean(v.ok).u64(v.error).bytes(v.output); }
template <> IoResult get<IoResult>(Reader& r) {
  IoResult io;
  io.ok = r.boolean("ok");
  io.error = r.u32("error");
  io.output = r.bytes("output");
  return io;
}

void put(Writer& w, const LaunchRecord& v) { w.text(v.path).text(v.params).u64(v.error).text(v.result).u64(v.pid); }
template <> LaunchRecord get<LaunchRecord>(Reader& r) {
  LaunchRecord l;
  l.path = r.text("path");
  l.params = r.text("params");
  l.error = r.u32("error");
  l.result = r.text("result");
  l.pid = r.u32("pid");
  return l;
}

void put(Writer& w, const ProgramEntry& v) { w.text(v.device_path).text(v.host_path); }
template <> ProgramEntry get<ProgramEntry>(Reader& r) {
  ProgramEntry p;
  p.device_path = r.text("device_path");
  p.host_path = r.text("host_path");
  return p;
}

void put(Writer& w, const RegKeyInfo& v) {
  w.u64(v.subkeys).u64(v.max_subkey_name).u64(v.values).u64(v.max_value_name).u64(v.max_value_data);
  w.u64(v.last_write_filetime);
}
template <> RegKeyInfo get<RegKeyInfo>(Reader& r) {
  RegKeyInfo i;
  i.subkeys = r.u32("subkeys");
  i.max_subkey_name = r.u32("max_subkey_name");
  i.values = r.u32("values");
  i.max_value_name = r.u32("max_value_name");
  i.max_value_data = r.u32("max_value_data");
  i.last_write_filetime = r.u64("last_write_filetime");
  return i;
}

void put(Writer& w, const LogEntry& v) { w.u64(v.n).text(v.text); }
template <> LogEntry get<LogEntry>(Reader& r) {
  LogEntry e;
  e.n = r.u64("n");
  e.text = r.text("text");
  return e;
}

void put(Writer& w, const WindowNode& v) {
  w.u64(v.pid).u64(v.hwnd).u64(v.parent).u64(v.owner).u64(v.depth).text(v.class_name).i64(v.id).text(v.text);
  w.u64(v.style).u64(v.ex_style).boolean(v.visible).boolean(v.enabled);
  put(w, v.rect);
  w.text(v.state).boolean(v.answering);
}
template <> WindowNode get<WindowNode>(Reader& r) {
  WindowNode n;
  n.pid = r.u32("pid");
  n.hwnd = r.u64("hwnd");
  n.parent = r.u64("parent");
  n.owner = r.u64("owner");
  n.depth = r.u32("depth");
  n.class_name = r.text("class");
  n.id = r.i64("id");
  n.text = r.text("text");
  n.style = r.u32("style");
  n.ex_style = r.u32("ex_style");
  n.visible = r.boolean("visible");
  n.enabled = r.boolean("enabled");
  n.rect = get<StationRect>(r);
  n.state = r.text("state");
  n.answering = r.boolean("answering");
  return n;
}

}  // namespace ce::device::wire
