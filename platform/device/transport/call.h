// Messages built and read from the method table (methods.h): a request's fields, its reply's,
// a push's or a notice's, in the declared order with the declared types.
#pragma once

#include <string>
#include <tuple>
#include <utility>

#include "device/transport/methods.h"

namespace ce::device::wire {

template <typename... Fs, typename... Vs>
void put_fields(Fields<Fs...>, Writer& w, const Vs&... values) {
  static_assert(sizeof...(Fs) == sizeof...(Vs), "a value for each declared field");
  (Codec<typename Fs::type>::put(w, values), ...);
}

template <typename... Fs>
typename Fields<Fs...>::Values get_fields(Fields<Fs...>, Reader& r) {
  // A braced list reads its elements in order.
  return typename Fields<Fs...>::Values{Codec<typename Fs::type>::get(r, Fs::name)...};
}

// Nothing, the one value, or the tuple of values.
template <typename... Ts>
auto unwrap(std::tuple<Ts...>&& values) {
  if constexpr (sizeof...(Ts) == 0) {
    return;
  } else if constexpr (sizeof...(Ts) == 1) {
    return std::get<0>(std::move(values));
  } else {
    return std::move(values);
  }
}

// A push, a notice or a request of method M with its fields.
template <Method M, typename... Vs>
Writer message(Kind kind, const Vs&... values) {
  Writer w(static_cast<uint16_t>(M), kind);
  put_fields(typename Call<M>::Args{}, w, values...);
  return w;
}

// The fields of a push, a notice or a request of method M; refuses any left over.
template <Method M>
typename Call<M>::Args::Values read_args(Reader& r) {
  auto values = get_fields(typename Call<M>::Args{}, r);
  r.end();
  return values;
}

// A reply of method M with its results: what the stub returned (nothing, one value, or a tuple).
template <Method M, typename R>
void put_results(Writer& w, const R& result) {
  using Results = typename Call<M>::Results;
  if constexpr (Results::size == 1) {
    put_fields(Results{}, w, result);
  } else {
    std::apply([&](const auto&... v) { put_fields(Results{}, w, v...); }, result);
  }
}

// The results of a reply of method M.
template <Method M>
auto read_results(const Frame& reply) {
  Reader r(reply, std::string("reply to ") + method_name(uint16_t(M)));
  auto values = get_fields(typename Call<M>::Results{}, r);
  r.end();
  return unwrap(std::move(values));
}

// Serves a request of method M: reads its fields, calls `serve` with them and writes what it
// returns as the reply.
template <Method M, typename Serve>
bool serve(Reader& in, Writer& out, Serve&& serve) {
  auto args = read_args<M>(in);
  if constexpr (Call<M>::Results::size == 0) {
    std::apply(serve, std::move(args));
  } else {
    put_results<M>(out, std::apply(serve, std::move(args)));
  }
  return true;
}

}  // namespace ce::device::wire
