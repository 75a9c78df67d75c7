// The surface table of a served device: a process publishes its screen surface and reports its
// damage there, where the compositor of the serving process reads them.
#include "device/surfaces/surfaces.h"
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

SurfaceInfo read_info(wire::Reader& r) {
  SurfaceInfo s;
  s.pid = r.u32("pid");
  s.name = r.text("name");
  s.width = r.i32("width");
  s.height = r.i32("height");
  s.damage = r.u64("damage");
  return s;
}

class RemoteSurfaces final : public Surfaces {
 public:
  explicit RemoteSurfaces(Client& c) : c_(c) {}

  bool publish(uint32_t pid, const std::string& name, int width, int height) override {
    auto w = request(M::SurfPublish);
    w.u64(pid).text(name).i64(width).i64(height);
    return Answer(c_, w)->boolean("ok");
  }
  bool damage(uint32_t pid) override {
    auto w = request(M::SurfDamage);
    w.u64(pid);
    return Answer(c_, w)->boolean("ok");
  }
  void withdraw(uint32_t pid) override {
    auto w = request(M::SurfWithdraw);
    w.u64(pid);
    Answer a(c_, w);
  }
  std::optional<SurfaceInfo> surface(uint32_t pid) const override {
    auto w = request(M::SurfGet);
    w.u64(pid);
    Answer a(c_, w);
    if (!a->boolean("found")) return std::nullopt;
    return read_info(*a);
  }
  std::vector<SurfaceInfo> surfaces() const override {
    auto w = request(M::SurfList);
    Answer a(c_, w);
    uint64_t n = a->u64("count");
    std::vector<SurfaceInfo> all;
    for (uint64_t i = 0; i < n; ++i) all.push_back(read_info(*a));
    return all;
  }
  uint64_t changes() const override {
    auto w = request(M::SurfChanges);
    return Answer(c_, w)->u64("changes");
  }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Surfaces> make_remote_surfaces(Client& client) { return std::make_unique<RemoteSurfaces>(client); }

}  // namespace ce::device::transport
