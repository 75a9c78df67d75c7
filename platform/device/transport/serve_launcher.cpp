// Launcher requests. The caller gets the launch's reference on the process object (in its
// ledger); the device keeps one more so that the process stays listed after it ended. A process
// started on a virtual clock counts as busy until it has connected.
#include "device/drivers/launcher.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

bool serve_launcher(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Launcher& l = c.device.launcher();
  using M = wire::Method;
  switch (m) {
    case M::Launch: {
      std::string path = in.text("path");
      std::string params = in.text("params");
      int show = in.i32("show");
      Launched r = l.launch(path, params, show);
      if (r.error == 0) {
        c.server.hold_start(pid_t(r.pid), r.process);
        {
          std::lock_guard lock(c.owner.mutex);
          ++c.owner.refs[r.process];
        }
        if (c.device.objects().add_ref(r.process)) c.server.keep_history(r.process);
      }
      out.u64(r.error).u64(r.process).u64(r.pid);
      return true;
    }
    case M::Terminate: {
      ObjectId id = in.u64("process");
      out.boolean(l.terminate(id, in.u32("exit_code")));
      return true;
    }
    case M::Launches:
      wire::put_list(out, l.launches());
      return true;
    case M::Programs:
      wire::put_list(out, l.programs());
      return true;
    case M::SetProgram: {
      std::string device_path = in.text("device_path");
      out.boolean(l.set_program(device_path, in.text("host_path")));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace ce::device::transport
