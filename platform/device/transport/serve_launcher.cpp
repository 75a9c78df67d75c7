// Launcher requests. The caller gets the launch's reference on the process object (in its
// ledger); the device keeps one more so that the process stays listed after it ended. A process
// started on a virtual clock counts as busy until it has connected.
#include "device/processes/launcher.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

bool serve_launcher(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Launcher& l = c.device.launcher();
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::Launch:
      return serve<M::Launch>(in, out, [&](const std::string& path, const std::string& params, int32_t show) {
        Launched r = l.launch(path, params, show);
        if (r.error == 0) {
          c.server.hold_start(pid_t(r.pid), r.process);
          {
            std::lock_guard lock(c.owner.mutex);
            ++c.owner.refs[r.process];
          }
          if (c.device.objects().add_ref(r.process)) c.server.keep_history(r.process);
        }
        return r;
      });
    case M::Terminate:
      return serve<M::Terminate>(in, out, [&](ObjectId id, uint32_t code) { return l.terminate(id, code); });
    case M::Launches:
      return serve<M::Launches>(in, out, [&] { return l.launches(); });
    case M::Programs:
      return serve<M::Programs>(in, out, [&] { return l.programs(); });
    case M::SetProgram:
      return serve<M::SetProgram>(in, out, [&](const std::string& device_path, const std::string& host_path) {
        return l.set_program(device_path, host_path);
      });
    case M::AddProgram:
      return serve<M::AddProgram>(in, out, [&](const std::string& device_path, const std::string& host_path) {
        return l.add_program(device_path, host_path);
      });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
