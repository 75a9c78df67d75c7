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
  auto w = request(wire::Method::PostTo);
  w.u64(hwnd).u64(msg).u64(wparam).i64(lparam);
  return Answer(client, w)->boolean("ok");
}

std::optional<int64_t> send_to_window(Client& client, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) {
  auto w = request(wire::Method::SendTo);
  w.u64(hwnd).u64(msg).u64(wparam).i64(lparam);
  Answer a(client, w);
  bool ok = a->boolean("ok");
  int64_t result = a->i64("result");
  if (!ok) return std::nullopt;
  return result;
}

}  // namespace ce::device::transport
