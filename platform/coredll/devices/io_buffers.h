// Checks and copies of the caller's buffers of a control request (DeviceIoControl,
// KernelIoControl).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "device/drivers/drivers.h"

namespace ce::devices {

// A buffer pointer may be NULL only with a size of 0.
inline bool valid_buffers(const void* in, DWORD in_size, const void* out, DWORD out_size) {
  return (in || in_size == 0) && (out || out_size == 0);
}

inline std::vector<uint8_t> input_bytes(const void* in, DWORD in_size) {
  const auto* p = static_cast<const uint8_t*>(in);
  return in ? std::vector<uint8_t>(p, p + in_size) : std::vector<uint8_t>{};
}

// Writes what the driver answered (never more than out_size bytes: the rest of the caller's
// buffer is left as it was) and the count; sets the error of a failed request.
inline BOOL deliver(const device::IoResult& r, void* out, DWORD out_size, LPDWORD bytes_returned) {
  if (!r.ok) {
    SetLastError(r.error);
    return FALSE;
  }
  size_t n = r.output.size() < out_size ? r.output.size() : out_size;
  if (n) std::memcpy(out, r.output.data(), n);
  if (bytes_returned) *bytes_returned = static_cast<DWORD>(n);
  return TRUE;
}

}  // namespace ce::devices
