// Messages for a window of another process, asked of the served device.
#include "device/transport/window_messages.h"

#include "device/transport/remote.h"
#include "device/transport/remote_device.h"

namespace ce::device::transport {

Client* served_client() {
  auto* remote = dynamic_cast<RemoteDevice*>(&current());
  return remote ? &remote->client() : nullptr;
}

bool post_to_window(Client& client, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) {
  return call<wire::Method::PostTo>(client, hwnd, msg, wparam, lparam);
}

std::optional<int64_t> send_to_window(Client& client, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) {
  auto [ok, result] = call<wire::Method::SendTo>(client, hwnd, msg, wparam, lparam);
  if (!ok) return std::nullopt;
  return result;
}

}  // namespace ce::device::transport
