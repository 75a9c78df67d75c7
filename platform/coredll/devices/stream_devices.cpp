// Stream devices ("BAT2:"): CreateFileW opens one through the device manager (stream_open.h), DeviceIoControl
// passes requests to its driver, and closing the handle closes the open.
#include <windows.h>

#include <memory>

#include "coredll/devices/io_buffers.h"
#include "coredll/devices/stream_open.h"
#include "coredll/kernel/handles.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/drivers/device_manager.h"

namespace {

// An open of a stream device. It belongs to the device that was running when it was made: once
// that device has been replaced (tests boot fresh ones) the open stands for nothing.
class StreamHandle final : public ce::kernel::KernelObject {
 public:
  explicit StreamHandle(uint64_t open_id)
      : KernelObject(ce::kernel::Kind::Device), open_id_(open_id), boot_(ce::device::boot_count()) {}
  ~StreamHandle() override {
    if (current()) ce::device::current().drivers().close_stream(open_id_);
  }
  bool current() const { return ce::device::boot_count() == boot_; }
  uint64_t open_id() const { return open_id_; }

 private:
  uint64_t open_id_;
  uint64_t boot_;
};

}  // namespace

namespace ce::devices {

bool is_stream_device_name(LPCWSTR name) {
  return ce::device::DeviceManager::is_device_name(ce::to_utf8(ce::view16(name)));
}

HANDLE open_stream_device(LPCWSTR name, DWORD access, DWORD share) {
  auto& drivers = ce::device::current().drivers();
  ce::device::StreamOpen open = drivers.open_stream(ce::to_utf8(ce::view16(name)), access, share);
  if (open.id == 0) {
    SetLastError(open.error);
    return INVALID_HANDLE_VALUE;
  }
  // From here the handle owns the open: if the table is full, dropping the object closes it.
  HANDLE h = ce::kernel::insert_handle(std::make_shared<StreamHandle>(open.id));
  return h ? h : INVALID_HANDLE_VALUE;
}

}  // namespace ce::devices

extern "C" BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuf, DWORD nInBufSize,
                                       LPVOID lpOutBuf, DWORD nOutBufSize, LPDWORD lpBytesReturned,
                                       LPOVERLAPPED) {
  auto stream = std::dynamic_pointer_cast<StreamHandle>(ce::kernel::lookup_handle(hDevice, ce::kernel::Kind::Device));
  if (!stream || !stream->current()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!ce::devices::valid_buffers(lpInBuf, nInBufSize, lpOutBuf, nOutBufSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto r = ce::device::current().drivers().stream_io_control(
      stream->open_id(), dwIoControlCode, ce::devices::input_bytes(lpInBuf, nInBufSize), nOutBufSize);
  return ce::devices::deliver(r, lpOutBuf, nOutBufSize, lpBytesReturned);
}
