// Registry requests. Key ids are the store's own: they stay valid for as long as their key
// exists and are never reused, so nothing per connection needs undoing.
#include "device/registry/registry.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

bool serve_registry(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Registry& reg = c.device.registry();
  using M = wire::Method;
  switch (m) {
    case M::RegOpen: {
      KeyId parent = in.u64("parent");
      std::u16string path = in.text16("path");
      KeyId key = 0;
      int32_t rc = reg.open_key(parent, path, key);
      out.i64(rc).u64(key);
      return true;
    }
    case M::RegCreate: {
      KeyId parent = in.u64("parent");
      std::u16string path = in.text16("path");
      KeyId key = 0;
      bool created = false;
      int32_t rc = reg.create_key(parent, path, key, created);
      out.i64(rc).u64(key).boolean(created);
      return true;
    }
    case M::RegDeleteKey: {
      KeyId parent = in.u64("parent");
      std::u16string path = in.text16("path");
      out.i64(reg.delete_key(parent, path));
      return true;
    }
    case M::RegQuery: {
      KeyId key = in.u64("key");
      std::u16string name = in.text16("name");
      uint32_t type = 0;
      std::vector<uint8_t> data;
      int32_t rc = reg.query_value(key, name, type, data);
      out.i64(rc).u64(type).bytes(data);
      return true;
    }
    case M::RegSet: {
      KeyId key = in.u64("key");
      std::u16string name = in.text16("name");
      uint32_t type = in.u32("type");
      std::vector<uint8_t> data = in.bytes("data");
      out.i64(reg.set_value(key, name, type, data));
      return true;
    }
    case M::RegDeleteValue: {
      KeyId key = in.u64("key");
      std::u16string name = in.text16("name");
      out.i64(reg.delete_value(key, name));
      return true;
    }
    case M::RegEnumKey: {
      KeyId key = in.u64("key");
      uint32_t index = in.u32("index");
      std::u16string name;
      int32_t rc = reg.enum_key(key, index, name);
      out.i64(rc).text16(name);
      return true;
    }
    case M::RegEnumValue: {
      KeyId key = in.u64("key");
      uint32_t index = in.u32("index");
      RegValue v;
      int32_t rc = reg.enum_value(key, index, v);
      out.i64(rc).text16(v.name).u64(v.type).bytes(v.data);
      return true;
    }
    case M::RegInfo: {
      KeyId key = in.u64("key");
      RegKeyInfo info;
      int32_t rc = reg.query_info(key, info);
      out.i64(rc);
      wire::put(out, info);
      return true;
    }
    case M::RegFlush:
      out.i64(reg.flush(in.u64("key")));
      return true;
    case M::RegFlushAll:
      out.i64(reg.flush_all());
      return true;
    case M::RegExport: {
      KeyId key = in.u64("key");
      std::string text;
      int32_t rc = reg.export_reg(key, text);
      out.i64(rc).text(text);
      return true;
    }
    case M::RegImport: {
      std::vector<uint8_t> bytes = in.bytes("text");
      std::string error;
      int32_t rc = reg.import_reg(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
      out.i64(rc).text(error);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace ce::device::transport
