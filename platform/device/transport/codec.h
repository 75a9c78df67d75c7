// Encoding of the device's value types as frame fields, shared by both ends.
#pragma once

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/drivers/launcher.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/registry/registry.h"
#include "device/station/station.h"
#include "device/transport/push.h"
#include "device/transport/wire.h"

namespace ce::device::wire {

void put(Writer& w, const Screen& v);
void put(Writer& w, const StationRect& v);
void put(Writer& w, const TopLevelWindow& v);
void put(Writer& w, const ForegroundRequest& v);
void put(Writer& w, const EventInfo& v);
void put(Writer& w, const ProcessInfo& v);
void put(Writer& w, const PowerStatus& v);
void put(Writer& w, const BatteryModel& v);
void put(Writer& w, const TimeZone& v);
void put(Writer& w, const BackpackState& v);
void put(Writer& w, const StreamCounters& v);
void put(Writer& w, const IoResult& v);
void put(Writer& w, const LaunchRecord& v);
void put(Writer& w, const ProgramEntry& v);
void put(Writer& w, const RegKeyInfo& v);
void put(Writer& w, const LogEntry& v);
void put(Writer& w, const WindowNode& v);

template <typename T>
T get(Reader& r);
template <> Screen get<Screen>(Reader& r);
template <> StationRect get<StationRect>(Reader& r);
template <> TopLevelWindow get<TopLevelWindow>(Reader& r);
template <> ForegroundRequest get<ForegroundRequest>(Reader& r);
template <> EventInfo get<EventInfo>(Reader& r);
template <> ProcessInfo get<ProcessInfo>(Reader& r);
template <> PowerStatus get<PowerStatus>(Reader& r);
template <> BatteryModel get<BatteryModel>(Reader& r);
template <> TimeZone get<TimeZone>(Reader& r);
template <> BackpackState get<BackpackState>(Reader& r);
template <> StreamCounters get<StreamCounters>(Reader& r);
template <> IoResult get<IoResult>(Reader& r);
template <> LaunchRecord get<LaunchRecord>(Reader& r);
template <> ProgramEntry get<ProgramEntry>(Reader& r);
template <> RegKeyInfo get<RegKeyInfo>(Reader& r);
template <> LogEntry get<LogEntry>(Reader& r);
template <> WindowNode get<WindowNode>(Reader& r);

// A list: its count, then each element.
template <typename T>
void put_list(Writer& w, const std::vector<T>& items) {
  w.u64(items.size());
  for (const T& item : items) put(w, item);
}

template <typename T>
std::vector<T> get_list(Reader& r) {
  uint64_t n = r.u64("count");
  std::vector<T> out;
  // Each element takes at least one field of at least 9 bytes: a count beyond the frame's
  // fields is refused before anything is reserved.
  if (n > r.frame().fields.size()) throw ProtocolError("list of " + std::to_string(n) + " items is longer than its frame");
  out.reserve(size_t(n));
  for (uint64_t i = 0; i < n; ++i) out.push_back(get<T>(r));
  return out;
}

inline void put(Writer& w, const std::string& v) { w.text(v); }
template <> inline std::string get<std::string>(Reader& r) { return r.text("text"); }

}  // namespace ce::device::wire
