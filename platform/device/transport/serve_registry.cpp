// Registry requests. Key ids are the store's own: they stay valid for as long as their key
// exists and are never reused, so nothing per connection needs undoing.
#include "device/registry/registry.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

// Each case hands `serve` a lambda that makes one call on the store. Where the store fills
// reference parameters, the lambda packs them behind `rc` into one tuple, so the order in the
// tuple matters to whoever reads the reply. Unlike the object requests, nothing is written in the
// owner's ledger.
bool serve_registry(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Registry& reg = c.device.registry();
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::RegOpen:
      return serve<M::RegOpen>(in, out, [&](KeyId parent, const std::u16string& path) {
        // Starts at 0 because the key is returned whatever `rc` is: if the store leaves it unset,
        // the reply carries 0 and not an indeterminate value.
        KeyId key = 0;
        int32_t rc = reg.open_key(parent, path, key);
        return std::tuple{rc, key};
      });
    case M::RegCreate:
      return serve<M::RegCreate>(in, out, [&](KeyId parent, const std::u16string& path) {
        KeyId key = 0;
        bool created = false;
        int32_t rc = reg.create_key(parent, path, key, created);
        return std::tuple{rc, key, created};
      });
    case M::RegDeleteKey:
      return serve<M::RegDeleteKey>(in, out, [&](KeyId parent, const std::u16string& path) { return reg.delete_key(parent, path); });
    case M::RegQuery:
      return serve<M::RegQuery>(in, out, [&](KeyId key, const std::u16string& name) {
        uint32_t type = 0;
        std::vector<uint8_t> data;
        int32_t rc = reg.query_value(key, name, type, data);
        // The move spares a copy of the value's bytes, which can be long; `data` is not used
        // again.
        return std::tuple{rc, type, std::move(data)};
      });
    case M::RegSet:
      return serve<M::RegSet>(in, out, [&](KeyId key, const std::u16string& name, uint32_t type, const std::vector<uint8_t>& data) {
        return reg.set_value(key, name, type, data);
      });
    case M::RegDeleteValue:
      return serve<M::RegDeleteValue>(in, out, [&](KeyId key, const std::u16string& name) { return reg.delete_value(key, name); });
    case M::RegEnumKey:
      // No position is kept between calls: the caller names the index each time, so other requests
      // may change the key in the middle of an enumeration.
      return serve<M::RegEnumKey>(in, out, [&](KeyId key, uint32_t index) {
        std::u16string name;
        int32_t rc = reg.enum_key(key, index, name);
        return std::tuple{rc, std::move(name)};
      });
    case M::RegEnumValue:
      return serve<M::RegEnumValue>(in, out, [&](KeyId key, uint32_t index) {
        RegValue v;
        int32_t rc = reg.enum_value(key, index, v);
        return std::tuple{rc, std::move(v)};
      });
    case M::RegInfo:
      return serve<M::RegInfo>(in, out, [&](KeyId key) {
        RegKeyInfo info;
        int32_t rc = reg.query_info(key, info);
        return std::tuple{rc, info};
      });
    case M::RegFlush:
      return serve<M::RegFlush>(in, out, [&](KeyId key) { return reg.flush(key); });
    case M::RegFlushAll:
      return serve<M::RegFlushAll>(in, out, [&] { return reg.flush_all(); });
    case M::RegExport:
      return serve<M::RegExport>(in, out, [&](KeyId key) {
        std::string text;
        int32_t rc = reg.export_reg(key, text);
        return std::tuple{rc, std::move(text)};
      });
    case M::RegImport:
      return serve<M::RegImport>(in, out, [&](const std::vector<uint8_t>& bytes) {
        std::string error;
        // The length comes from the vector, so zero bytes do not end the text: 41 00 42 00 gives a
        // view of 4 characters, not 1. The view borrows `bytes` and is good only during this call.
        int32_t rc = reg.import_reg(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        return std::tuple{rc, std::move(error)};
      });
    default:
      // Neither `in` nor `out` has been touched here.
      return false;
  }
}

}  // namespace ce::device::transport
