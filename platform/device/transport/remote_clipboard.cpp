// The clipboard of a served device: the data stays with the device, so every process of the
// handset sees the same.
#include "device/clipboard/clipboard.h"
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteClipboard final : public Clipboard {
 public:
  explicit RemoteClipboard(Client& c) : c_(c) {}

  bool open(uint32_t pid, uint64_t window) override { return call<M::ClipOpen>(c_, pid, window); }
  bool close(uint32_t pid) override { return call<M::ClipClose>(c_, pid); }
  bool empty(uint32_t pid) override { return call<M::ClipEmpty>(c_, pid); }
  bool set(uint32_t pid, uint32_t format, const Bytes& data) override {
    return data.size() <= kMaxBytes && call<M::ClipSet>(c_, pid, format, data);
  }
  std::optional<Bytes> get(uint32_t pid, uint32_t format) const override { return call<M::ClipGet>(c_, pid, format); }
  std::vector<uint32_t> formats() const override { return call<M::ClipFormats>(c_); }
  uint64_t owner() const override { return call<M::ClipOwner>(c_); }
  // The device lets go of a process when its connection closes.
  void release(uint32_t) override {}

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Clipboard> make_remote_clipboard(Client& client) { return std::make_unique<RemoteClipboard>(client); }

}  // namespace ce::device::transport
