// The surface table of a served device: a process publishes its screen surface and reports its
// damage there, where the compositor of the serving process reads them.
#include "device/surfaces/surfaces.h"
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteSurfaces final : public Surfaces {
 public:
  explicit RemoteSurfaces(Client& c) : c_(c) {}

  bool publish(uint32_t pid, const std::string& name, int width, int height) override {
    return call<M::SurfPublish>(c_, pid, name, width, height);
  }
  bool damage(uint32_t pid) override { return call<M::SurfDamage>(c_, pid); }
  void withdraw(uint32_t pid) override { call<M::SurfWithdraw>(c_, pid); }
  std::optional<SurfaceInfo> surface(uint32_t pid) const override { return call<M::SurfGet>(c_, pid); }
  std::vector<SurfaceInfo> surfaces() const override { return call<M::SurfList>(c_); }
  uint64_t changes() const override { return call<M::SurfChanges>(c_); }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Surfaces> make_remote_surfaces(Client& client) { return std::make_unique<RemoteSurfaces>(client); }

}  // namespace ce::device::transport
