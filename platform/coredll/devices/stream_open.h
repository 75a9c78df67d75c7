// Opening a stream device ("BAT2:"), for CreateFileW.
#pragma once

#include <windows.h>

namespace ce::devices {

// Whether a name names a stream device rather than a file.
bool is_stream_device_name(LPCWSTR name);
// Opens it through the device manager: its handle, or INVALID_HANDLE_VALUE with the error set.
HANDLE open_stream_device(LPCWSTR name, DWORD access, DWORD share);

}  // namespace ce::devices
