// Surface table requests. A process publishes and damages only its own surface (the pid it
// names must be the connection's), so one process cannot show pixels in another's place.
#include "device/surfaces/surfaces.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

void put_info(wire::Writer& out, const SurfaceInfo& s) {
  out.u64(s.pid).text(s.name).i64(s.width).i64(s.height).u64(s.damage);
}

bool own(Context& c, uint32_t pid) { return c.owner.process && pid_t(pid) == c.owner.pid; }

}  // namespace

bool serve_surfaces(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Surfaces& table = surfaces();
  using M = wire::Method;
  switch (m) {
    case M::SurfPublish: {
      uint32_t pid = in.u32("pid");
      std::string name = in.text("name");
      int width = in.i32("width");
      int height = in.i32("height");
      out.boolean(own(c, pid) && table.publish(pid, name, width, height));
      return true;
    }
    case M::SurfDamage: {
      uint32_t pid = in.u32("pid");
      out.boolean(own(c, pid) && table.damage(pid));
      return true;
    }
    case M::SurfWithdraw: {
      uint32_t pid = in.u32("pid");
      if (own(c, pid)) table.withdraw(pid);
      return true;
    }
    case M::SurfGet: {
      auto s = table.surface(in.u32("pid"));
      out.boolean(s.has_value());
      if (s) put_info(out, *s);
      return true;
    }
    case M::SurfList: {
      auto all = table.surfaces();
      out.u64(all.size());
      for (const SurfaceInfo& s : all) put_info(out, s);
      return true;
    }
    case M::SurfChanges:
      out.u64(table.changes());
      return true;
    default:
      return false;
  }
}

}  // namespace ce::device::transport
