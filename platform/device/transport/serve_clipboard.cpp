// Clipboard requests. A process acts only in its own name (the pid it gives must be the
// connection's), so one process cannot close or fill the clipboard another has open.
#include "device/clipboard/clipboard.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

bool own(Context& c, uint32_t pid) { return c.owner.process && pid_t(pid) == c.owner.pid; }

}  // namespace

bool serve_clipboard(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Clipboard& board = c.device.clipboard();
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::ClipOpen:
      return serve<M::ClipOpen>(in, out, [&](uint32_t pid, uint64_t window) { return own(c, pid) && board.open(pid, window); });
    case M::ClipClose:
      return serve<M::ClipClose>(in, out, [&](uint32_t pid) { return own(c, pid) && board.close(pid); });
    case M::ClipEmpty:
      return serve<M::ClipEmpty>(in, out, [&](uint32_t pid) { return own(c, pid) && board.empty(pid); });
    case M::ClipSet:
      return serve<M::ClipSet>(in, out, [&](uint32_t pid, uint32_t format, const Clipboard::Bytes& data) {
        return own(c, pid) && board.set(pid, format, data);
      });
    case M::ClipGet:
      return serve<M::ClipGet>(in, out, [&](uint32_t pid, uint32_t format) {
        return own(c, pid) ? board.get(pid, format) : std::nullopt;
      });
    case M::ClipFormats:
      return serve<M::ClipFormats>(in, out, [&] { return board.formats(); });
    case M::ClipOwner:
      return serve<M::ClipOwner>(in, out, [&] { return board.owner(); });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
