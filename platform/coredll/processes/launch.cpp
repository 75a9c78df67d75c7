#include "coredll/processes/launch.h"

#include <memory>

#include "coredll/kernel/device_object.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/processes/launcher.h"
#include "device/kernel/objects.h"

namespace ce::devices {

bool start_program(const std::u16string& path, const std::u16string& params, int show, bool want_process,
                   bool want_thread, Started& out) {
  device::Device& dev = device::current();
  device::Launched launched = dev.launcher().launch(to_utf8(path), to_utf8(params), show);
  if (launched.error != 0) {
    SetLastError(launched.error);
    return false;
  }
  out.pid = launched.pid;
  // The launch gave one reference; each handle holds one, the main thread's handle on the same
  // process object (a main thread ends with its process).
  if (want_thread) dev.objects().add_ref(launched.process);
  if (want_process) {
    out.process = kernel::insert_handle(std::make_shared<kernel::DeviceObject>(kernel::Kind::Process, launched.process));
  } else {
    dev.objects().release(launched.process);
  }
  if (want_thread) {
    out.thread = kernel::insert_handle(std::make_shared<kernel::DeviceObject>(kernel::Kind::Thread, launched.process));
  }
  if ((want_process && !out.process) || (want_thread && !out.thread)) {
    if (out.process) CloseHandle(out.process);
    if (out.thread) CloseHandle(out.thread);
    out.process = out.thread = nullptr;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

}  // namespace ce::devices
