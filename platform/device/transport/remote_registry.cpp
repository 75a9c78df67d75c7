// The registry of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteRegistry final : public Registry {
 public:
  explicit RemoteRegistry(Client& c) : c_(c) {}

  int32_t open_key(KeyId parent, std::u16string_view path, KeyId& key) override {
    auto w = request(M::RegOpen);
    w.u64(parent).text16(path);
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    uint64_t k = a->u64("key");
    if (rc == 0) key = k;
    return rc;
  }

  int32_t create_key(KeyId parent, std::u16string_view path, KeyId& key, bool& created) override {
    auto w = request(M::RegCreate);
    w.u64(parent).text16(path);
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    uint64_t k = a->u64("key");
    bool made = a->boolean("created");
    if (rc == 0) {
      key = k;
      created = made;
    }
    return rc;
  }

  int32_t delete_key(KeyId parent, std::u16string_view path) override {
    auto w = request(M::RegDeleteKey);
    w.u64(parent).text16(path);
    return Answer(c_, w)->i32("rc");
  }

  int32_t query_value(KeyId key, std::u16string_view name, uint32_t& type, std::vector<uint8_t>& data) override {
    auto w = request(M::RegQuery);
    w.u64(key).text16(name);
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    uint32_t t = a->u32("type");
    std::vector<uint8_t> d = a->bytes("data");
    if (rc == 0) {
      type = t;
      data = std::move(d);
    }
    return rc;
  }

  int32_t set_value(KeyId key, std::u16string_view name, uint32_t type, const std::vector<uint8_t>& data) override {
    auto w = request(M::RegSet);
    w.u64(key).text16(name).u64(type).bytes(data);
    return Answer(c_, w)->i32("rc");
  }

  int32_t delete_value(KeyId key, std::u16string_view name) override {
    auto w = request(M::RegDeleteValue);
    w.u64(key).text16(name);
    return Answer(c_, w)->i32("rc");
  }

  int32_t enum_key(KeyId key, uint32_t index, std::u16string& name) override {
    auto w = request(M::RegEnumKey);
    w.u64(key).u64(index);
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    std::u16string n = a->text16("name");
    if (rc == 0) name = std::move(n);
    return rc;
  }

  int32_t enum_value(KeyId key, uint32_t index, RegValue& value) override {
    auto w = request(M::RegEnumValue);
    w.u64(key).u64(index);
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    RegValue v;
    v.name = a->text16("name");
    v.type = a->u32("type");
    v.data = a->bytes("data");
    if (rc == 0) value = std::move(v);
    return rc;
  }

  int32_t query_info(KeyId key, RegKeyInfo& info) override {
    auto w = request(M::RegInfo);
    w.u64(key);
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    RegKeyInfo i = wire::get<RegKeyInfo>(*a);
    if (rc == 0) info = i;
    return rc;
  }

  int32_t flush(KeyId key) override {
    auto w = request(M::RegFlush);
    w.u64(key);
    return Answer(c_, w)->i32("rc");
  }

  int32_t flush_all() override {
    auto w = request(M::RegFlushAll);
    return Answer(c_, w)->i32("rc");
  }

  int32_t export_reg(KeyId key, std::string& text) override {
    auto w = request(M::RegExport);
    w.u64(key);
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    std::string t = a->text("text");
    if (rc == 0) text = std::move(t);
    return rc;
  }

  int32_t import_reg(std::string_view text, std::string& error) override {
    auto w = request(M::RegImport);
    w.bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    Answer a(c_, w);
    int32_t rc = a->i32("rc");
    error = a->text("error");
    return rc;
  }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Registry> make_remote_registry(Client& client) { return std::make_unique<RemoteRegistry>(client); }

}  // namespace ce::device::transport
