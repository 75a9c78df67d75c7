// Messages for a window of another process, asked of the served device.
#include "device/station/window_messages.h"

#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

// Each call is one request to the device through the client. The client is held by reference and
// not owned, so it must outlive this object.
class RemoteWindowMessages final : public WindowMessages {
 public:
  explicit RemoteWindowMessages(Client& c) : c_(c) {}

  bool reaches_other_processes() const override { return true; }
  bool post(uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) override {
    return call<M::PostTo>(c_, hwnd, msg, wparam, lparam);
  }
  std::optional<int64_t> send(uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) override {
    // The reply carries a success flag beside the result, so a message answered with 0 stays
    // distinct from one that got no answer, which becomes nullopt.
    auto [ok, result] = call<M::SendTo>(c_, hwnd, msg, wparam, lparam);
    if (!ok) return std::nullopt;
    return result;
  }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<WindowMessages> make_remote_window_messages(Client& client) {
  return std::make_unique<RemoteWindowMessages>(client);
}

}  // namespace ce::device::transport
