// Requests to the hardware layer.
#include <windows.h>

#include "coredll/devices/io_buffers.h"
#include "device/core/device.h"

// Passes a control request to the current device's hardware layer: the pointers are checked
// against their sizes, the input is copied, and the answer is delivered, cut to the output size,
// with its byte count.
extern "C" BOOL WINAPI KernelIoControl(DWORD dwIoControlCode, LPVOID lpInBuf, DWORD nInBufSize, LPVOID lpOutBuf,
                                       DWORD nOutBufSize, LPDWORD lpBytesReturned) {
  if (!ce::devices::valid_buffers(lpInBuf, nInBufSize, lpOutBuf, nOutBufSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto r = ce::device::current().drivers().hal_io_control(
      dwIoControlCode, ce::devices::input_bytes(lpInBuf, nInBufSize), nOutBufSize);
  return ce::devices::deliver(r, lpOutBuf, nOutBufSize, lpBytesReturned);
}
