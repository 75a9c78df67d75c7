// The device socket's value decoders: the fields of a frame read as a list of each of the
// device's value types (screens, windows, power records, log lines, ...). A list either reads or
// is refused with a protocol error; one that reads is written again, and that writing reads back
// into values that write the same bytes.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "check.h"
#include "device/transport/codec.h"

using namespace ce::device;
using namespace ce::device::wire;

namespace {

// Whether a value must come back to the same bytes. A battery rate is exact only within the
// range the device takes; beyond it the rate may move by rounding, but stays out of range.
template <typename T>
bool exact(const T&) {
  return true;
}
bool exact(const BatteryModel& m) { return std::fabs(m.percent_per_minute) <= 6000; }

template <typename T>
std::vector<uint8_t> encode(const std::vector<T>& items) {
  Writer w(0, Kind::Reply);
  put_list(w, items);
  return w.finish(0);
}

template <typename T>
void round_trip(const Frame& frame) {
  std::vector<T> items;
  try {
    Reader r(frame, "fuzz");
    items = get_list<T>(r);
  } catch (const ProtocolError&) {
    return;
  }
  std::vector<uint8_t> first = encode(items);
  Decoded d = decode_frame(first);
  FUZZ_CHECK(d.status == Decoded::Status::Complete, "written values do not decode: %s", d.error.c_str());
  Reader again(d.frame, "fuzz again");
  std::vector<T> back;
  try {
    back = get_list<T>(again);
    again.end();
  } catch (const ProtocolError& e) {
    FUZZ_CHECK(false, "written values are refused: %s", e.what());
  }
  bool all_exact = true;
  for (const T& item : items) all_exact = all_exact && exact(item);
  if (all_exact) FUZZ_CHECK(encode(back) == first, "values changed on the way back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Decoded d = decode_frame(std::span<const uint8_t>(data, size));
  if (d.status != Decoded::Status::Complete) return 0;
  round_trip<Screen>(d.frame);
  round_trip<StationRect>(d.frame);
  round_trip<TopLevelWindow>(d.frame);
  round_trip<ForegroundRequest>(d.frame);
  round_trip<EventInfo>(d.frame);
  round_trip<ProcessInfo>(d.frame);
  round_trip<PowerStatus>(d.frame);
  round_trip<BatteryModel>(d.frame);
  round_trip<BackpackState>(d.frame);
  round_trip<StreamCounters>(d.frame);
  round_trip<IoResult>(d.frame);
  round_trip<LaunchRecord>(d.frame);
  round_trip<ProgramEntry>(d.frame);
  round_trip<RegKeyInfo>(d.frame);
  round_trip<LogEntry>(d.frame);
  round_trip<WindowNode>(d.frame);
  round_trip<std::string>(d.frame);
  return 0;
}
