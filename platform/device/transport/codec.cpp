/*
 * Converts the battery model and the window state to frame fields and back. The battery rate is
 * scaled to a whole number; the state is a tree, written and read depth first by put_value() and
 * get_value(), which call themselves for each item and must keep the same field order.
 */
#include "device/transport/codec.h"

#include <cmath>
#include <cstdint>

namespace ce::device::wire {

// The rate travels in millionths of a percent per minute, so that it is exact both ways for
// every rate a person types. A rate beyond that range (or not a number) travels as the nearest
// end, which the device refuses as it refuses the rate itself.
void Codec<BatteryModel>::put(Writer& w, const BatteryModel& v) {
  const double micro = v.percent_per_minute * 1e6;
  // Not-a-number compares false both here and below, so it travels as INT64_MAX.
  int64_t n = micro < 0 ? INT64_MIN : INT64_MAX;
  // The bound lies just under 2^63, so the cast cannot overflow. The cast cuts toward zero, hence
  // the half added away from zero: 0.25 travels as 250000.
  if (std::fabs(micro) < 9.2e18) n = static_cast<int64_t>(micro + (micro < 0 ? -0.5 : 0.5));
  w.boolean(v.enabled).i64(n);
}

BatteryModel Codec<BatteryModel>::get(Reader& r, const char*) {
  BatteryModel m;
  m.enabled = r.boolean("enabled");
  m.percent_per_minute = double(r.i64("micro_percent_per_minute")) / 1e6;
  return m;
}

namespace {

void put_value(Writer& w, const StateValue& v) {
  using K = StateValue::Kind;
  w.u64(uint64_t(v.kind()));
  switch (v.kind()) {
    case K::Null: break;
    case K::Bool: w.boolean(v.boolean()); break;
    case K::Int: w.i64(v.number()); break;
    case K::Text: w.text(v.text()); break;
    case K::List:
    case K::Object:
      w.u64(v.items().size());
      for (size_t i = 0; i < v.items().size(); ++i) {
        // An object whose member "a" is the integer 7 goes out as the Object kind, 1, "a", the Int
        // kind, 7.
        if (v.kind() == K::Object) w.text(v.names()[i]);
        put_value(w, v.items()[i]);
      }
      break;
  }
}

StateValue get_value(Reader& r, const char* name, int depth) {
  using K = StateValue::Kind;
  uint32_t kind = r.u32(name);
  if (kind > uint32_t(K::Object)) r.refuse_last(name, "state kind " + std::to_string(kind) + " is not one of 0..5");
  switch (K(kind)) {
    case K::Null: return {};
    case K::Bool: return StateValue(r.boolean(name));
    case K::Int: return StateValue(static_cast<long long>(r.i64(name)));
    case K::Text: return StateValue(r.text(name));
    case K::List:
    case K::Object: break;
  }
  uint64_t n = r.u64(name);
  // The outermost value has depth 0. A list or object at kMaxDepth is refused, while a plain value
  // there has already returned, so the recursion is bounded.
  if (depth >= StateValue::kMaxDepth) r.refuse_last(name, "state nested deeper than " + std::to_string(StateValue::kMaxDepth));
  if (n > r.frame().fields.size()) r.refuse_last(name, "state of " + std::to_string(n) + " items is longer than its frame");
  std::vector<StateValue> items;
  std::vector<std::string> names;
  items.reserve(size_t(n));
  for (uint64_t i = 0; i < n; ++i) {
    if (K(kind) == K::Object) {
      std::string member = r.text(name);
      // Compares within this object only; a nested object may use the same name again.
      for (const std::string& seen : names)
        if (seen == member) r.refuse_last(name, "state member \"" + member + "\" given twice");
      names.push_back(std::move(member));
    }
    items.push_back(get_value(r, name, depth + 1));
  }
  return StateValue::from_parts(K(kind), 0, {}, std::move(items), std::move(names));
}

}  // namespace

void Codec<StateValue>::put(Writer& w, const StateValue& v) { put_value(w, v); }

StateValue Codec<StateValue>::get(Reader& r, const char* name) { return get_value(r, name, 0); }

}  // namespace ce::device::wire
