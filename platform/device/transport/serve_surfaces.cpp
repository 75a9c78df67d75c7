// Surface table requests. A process publishes and damages only its own surface (the pid it
// names must be the connection's), so one process cannot show pixels in another's place.
#include "device/surfaces/surfaces.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

bool own(Context& c, uint32_t pid) { return c.owner.process && pid_t(pid) == c.owner.pid; }

}  // namespace

bool serve_surfaces(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Surfaces& table = c.device.surfaces();
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::SurfPublish:
      return serve<M::SurfPublish>(in, out, [&](uint32_t pid, const std::string& name, int32_t width, int32_t height) {
        return own(c, pid) && table.publish(pid, name, width, height);
      });
    case M::SurfDamage:
      return serve<M::SurfDamage>(in, out, [&](uint32_t pid) { return own(c, pid) && table.damage(pid); });
    case M::SurfWithdraw:
      return serve<M::SurfWithdraw>(in, out, [&](uint32_t pid) {
        if (own(c, pid)) table.withdraw(pid);
      });
    case M::SurfGet:
      return serve<M::SurfGet>(in, out, [&](uint32_t pid) { return table.surface(pid); });
    case M::SurfList:
      return serve<M::SurfList>(in, out, [&] { return table.surfaces(); });
    case M::SurfChanges:
      return serve<M::SurfChanges>(in, out, [&] { return table.changes(); });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
