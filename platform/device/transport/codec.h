// How the device's values travel as frame fields, shared by both ends. Codec<T> writes a T and
// reads one back, refusing what does not fit it: numbers by their C++ type (a uint8_t is a
// field of at most 255), texts, byte strings, lists (a count, then each element), fixed arrays,
// optionals (a flag, then the value or its default), enums within their range, and records
// member by member in the order their Layout lists them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/state_value.h"
#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/processes/launcher.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/registry/registry.h"
#include "device/station/station.h"
#include "device/surfaces/surfaces.h"
#include "device/station/process_hooks.h"
#include "device/transport/screen_control.h"
#include "device/transport/wire.h"

namespace ce::device::wire {

template <typename T, typename = void>
struct Codec;

// A record's members, in wire order: Layout<T>::members is a tuple of member(&T::m, "m").
template <typename T>
struct Layout;

template <typename S, typename V>
struct Member {
  V S::*ptr;
  const char* name;
};
template <typename S, typename V>
constexpr Member<S, V> member(V S::*ptr, const char* name) {
  return {ptr, name};
}

template <typename T>
concept Record = requires { Layout<T>::members; };

// The last value of an enum that travels: EnumRange<E>::last.
template <typename E>
struct EnumRange;

template <typename T>
void put(Writer& w, const T& v) {
  Codec<T>::put(w, v);
}
template <typename T>
T get(Reader& r, const char* name = "value") {
  return Codec<T>::get(r, name);
}

template <>
struct Codec<bool> {
  static void put(Writer& w, bool v) { w.boolean(v); }
  static bool get(Reader& r, const char* name) { return r.boolean(name); }
};

// Unsigned numbers up to 64 bits, each refused beyond its width.
template <typename T>
struct Codec<T, std::enable_if_t<std::is_unsigned_v<T> && !std::is_same_v<T, bool>>> {
  static void put(Writer& w, T v) { w.u64(v); }
  static T get(Reader& r, const char* name) {
    if constexpr (sizeof(T) == 8) {
      return r.u64(name);
    } else {
      return T(r.unsigned_within(name, sizeof(T) * 8));
    }
  }
};

template <>
struct Codec<int32_t> {
  static void put(Writer& w, int32_t v) { w.i64(v); }
  static int32_t get(Reader& r, const char* name) { return r.i32(name); }
};

template <>
struct Codec<int64_t> {
  static void put(Writer& w, int64_t v) { w.i64(v); }
  static int64_t get(Reader& r, const char* name) { return r.i64(name); }
};

template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void put(Writer& w, E v) { w.u64(uint64_t(v)); }
  static E get(Reader& r, const char* name) {
    uint32_t v = r.u32(name);
    if (v > uint32_t(EnumRange<E>::last)) {
      r.refuse_last(name, std::to_string(v) + " is not one of 0.." + std::to_string(uint32_t(EnumRange<E>::last)));
    }
    return E(v);
  }
};

template <>
struct Codec<std::string> {
  static void put(Writer& w, std::string_view v) { w.text(v); }
  static std::string get(Reader& r, const char* name) { return r.text(name); }
};

template <>
struct Codec<std::u16string> {
  static void put(Writer& w, std::u16string_view v) { w.text16(v); }
  static std::u16string get(Reader& r, const char* name) { return r.text16(name); }
};

// Bytes travel as one field.
template <>
struct Codec<std::vector<uint8_t>> {
  static void put(Writer& w, std::span<const uint8_t> v) { w.bytes(v); }
  static std::vector<uint8_t> get(Reader& r, const char* name) { return r.bytes(name); }
};

template <size_t N>
struct Codec<std::array<uint8_t, N>> {
  static void put(Writer& w, const std::array<uint8_t, N>& v) { w.bytes(v); }
  static std::array<uint8_t, N> get(Reader& r, const char* name) {
    std::vector<uint8_t> bytes = r.bytes(name);
    if (bytes.size() != N) {
      r.refuse_last(name, std::to_string(bytes.size()) + " bytes, not " + std::to_string(N));
    }
    std::array<uint8_t, N> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
  }
};

template <typename T, size_t N>
struct Codec<std::array<T, N>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
  static void put(Writer& w, const std::array<T, N>& v) {
    for (const T& item : v) Codec<T>::put(w, item);
  }
  static std::array<T, N> get(Reader& r, const char* name) {
    std::array<T, N> out{};
    for (T& item : out) item = Codec<T>::get(r, name);
    return out;
  }
};

template <typename T>
struct Codec<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
  static void put(Writer& w, const std::vector<T>& items) {
    w.u64(items.size());
    for (const T& item : items) Codec<T>::put(w, item);
  }
  static std::vector<T> get(Reader& r, const char* name) {
    uint64_t n = r.u64(name);
    // Each element takes at least one field: a count beyond the frame's fields is refused
    // before anything is reserved.
    if (n > r.frame().fields.size()) r.refuse_last(name, "list of " + std::to_string(n) + " items is longer than its frame");
    std::vector<T> out;
    out.reserve(size_t(n));
    for (uint64_t i = 0; i < n; ++i) out.push_back(Codec<T>::get(r, name));
    return out;
  }
};

template <typename T>
struct Codec<std::optional<T>> {
  static void put(Writer& w, const std::optional<T>& v) {
    w.boolean(v.has_value());
    Codec<T>::put(w, v ? *v : T{});
  }
  static std::optional<T> get(Reader& r, const char* name) {
    bool present = r.boolean(name);
    T value = Codec<T>::get(r, name);
    return present ? std::optional<T>(std::move(value)) : std::nullopt;
  }
};

template <Record T>
struct Codec<T> {
  static void put(Writer& w, const T& v) {
    std::apply([&](const auto&... m) { (wire::put(w, v.*(m.ptr)), ...); }, Layout<T>::members);
  }
  static T get(Reader& r, const char*) {
    T v{};
    std::apply([&](const auto&... m) { ((v.*(m.ptr) = Codec<std::remove_cvref_t<decltype(v.*(m.ptr))>>::get(r, m.name)), ...); },
               Layout<T>::members);
    return v;
  }
};

// The battery rate travels in millionths of a percent per minute (codec.cpp).
template <>
struct Codec<BatteryModel> {
  static void put(Writer& w, const BatteryModel& v);
  static BatteryModel get(Reader& r, const char* name);
};

// A window's state fields: the kind, then what that kind holds (a boolean or integer, a text,
// or a count of items, each an object's member preceded by its name); nested at most
// StateValue::kMaxDepth deep (codec.cpp).
template <>
struct Codec<StateValue> {
  static void put(Writer& w, const StateValue& v);
  static StateValue get(Reader& r, const char* name);
};

// A list: its count, then each element.
template <typename T>
void put_list(Writer& w, const std::vector<T>& items) {
  Codec<std::vector<T>>::put(w, items);
}
template <typename T>
std::vector<T> get_list(Reader& r) {
  return Codec<std::vector<T>>::get(r, "count");
}

}  // namespace ce::device::wire

#include "device/transport/layouts.h"
