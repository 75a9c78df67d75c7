// What the file functions share: the device's file root as this process reaches it, paths from
// the caller located in it, the platform's errors for the host's, the table of open files.
#pragma once

#include <windows.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "device/files/attributes.h"
#include "device/files/file_path.h"
#include "device/files/file_root.h"

namespace ce::files {

// The device's file root, opened once per device; null with the error set when the device
// cannot give one.
std::shared_ptr<const ce::device::FileRoot> root();

// A caller's path located in the device's files. `error` is the platform's reason when the
// path is refused or a folder above the last part is missing.
struct Located {
  uint32_t error = 0;
  ce::device::FilePath path;
  ce::device::FileRoot::Place place;
};
Located locate(LPCWSTR path, ce::device::Wildcards wildcards = ce::device::Wildcards::Refused);

// The platform's error for an errno of a host call.
DWORD error_of_errno(int e);

// Sets the last error and returns FALSE, for the API's early returns.
BOOL fail(DWORD error);

// Attributes and times (device/files/attributes.h).
using ce::device::attributes_of;
using ce::device::creation_time_of;
using ce::device::filetime_of;
using ce::device::is_read_only;
using ce::device::store_attributes;
using ce::device::store_creation_time;
using ce::device::timespec_of;

// The device's wall-clock time as the host keeps file times, so that files are stamped by the
// device's clock (a virtual clock stamps them as it is advanced, a set time as set).
struct timespec device_now();
// Stamps the last write of the open file `fd` with the device's time; a new file (`created`)
// gets it as its creation time too. What the host cannot keep is left as the host stamped it.
void stamp_written(int fd, bool created = false);

// Records an open in the device's table of open files: its id, or 0 with
// ERROR_SHARING_VIOLATION set.
uint64_t share(const struct stat& st, DWORD access, DWORD share_mode);
void unshare(uint64_t id);

}  // namespace ce::files
