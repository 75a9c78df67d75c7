// The registry of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

// Turns the registry's style of result code plus out parameters into calls that answer both at
// once as a tuple. The methods that read something fill their out parameters only when the code is
// 0; import_reg is the exception.
class RemoteRegistry final : public Registry {
 public:
  explicit RemoteRegistry(Client& c) : c_(c) {}

  int32_t open_key(KeyId parent, std::u16string_view path, KeyId& key) override {
    auto [rc, k] = call<M::RegOpen>(c_, parent, path);
    // On failure the caller's key keeps its old value: with rc 2 and key holding 7 before the
    // call, key is still 7 afterwards.
    if (rc == 0) key = k;
    return rc;
  }

  int32_t create_key(KeyId parent, std::u16string_view path, KeyId& key, bool& created) override {
    auto [rc, k, made] = call<M::RegCreate>(c_, parent, path);
    if (rc == 0) {
      key = k;
      created = made;
    }
    return rc;
  }

  int32_t delete_key(KeyId parent, std::u16string_view path) override { return call<M::RegDeleteKey>(c_, parent, path); }

  int32_t query_value(KeyId key, std::u16string_view name, uint32_t& type, std::vector<uint8_t>& data) override {
    auto [rc, t, d] = call<M::RegQuery>(c_, key, name);
    // Type and data change together or not at all, so a caller never sees a new type beside old
    // data.
    if (rc == 0) {
      type = t;
      data = std::move(d);
    }
    return rc;
  }

  int32_t set_value(KeyId key, std::u16string_view name, uint32_t type, const std::vector<uint8_t>& data) override {
    return call<M::RegSet>(c_, key, name, type, data);
  }

  int32_t delete_value(KeyId key, std::u16string_view name) override { return call<M::RegDeleteValue>(c_, key, name); }

  int32_t enum_key(KeyId key, uint32_t index, std::u16string& name) override {
    auto [rc, n] = call<M::RegEnumKey>(c_, key, index);
    if (rc == 0) name = std::move(n);
    return rc;
  }

  int32_t enum_value(KeyId key, uint32_t index, RegValue& value) override {
    auto [rc, v] = call<M::RegEnumValue>(c_, key, index);
    if (rc == 0) value = std::move(v);
    return rc;
  }

  int32_t query_info(KeyId key, RegKeyInfo& info) override {
    auto [rc, i] = call<M::RegInfo>(c_, key);
    if (rc == 0) info = i;
    return rc;
  }

  int32_t flush(KeyId key) override { return call<M::RegFlush>(c_, key); }
  int32_t flush_all() override { return call<M::RegFlushAll>(c_); }

  int32_t export_reg(KeyId key, std::string& text) override {
    auto [rc, t] = call<M::RegExport>(c_, key);
    if (rc == 0) text = std::move(t);
    return rc;
  }

  int32_t import_reg(std::string_view text, std::string& error) override {
    // The text goes over as bytes with an explicit length, so it needs no terminating zero, and a
    // zero byte inside does not end it.
    auto [rc, e] = call<M::RegImport>(c_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    // Set whatever the code is, since the message matters most when the import failed; it also
    // replaces anything the caller had left in error.
    error = std::move(e);
    return rc;
  }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Registry> make_remote_registry(Client& client) { return std::make_unique<RemoteRegistry>(client); }

}  // namespace ce::device::transport
