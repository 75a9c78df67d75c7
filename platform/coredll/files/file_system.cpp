/*
 * Connects the file functions to the current device. A caller's path is parsed, then located under
 * a root folder that is cached for one boot of the device, and failures come back as platform
 * error codes. Opens are recorded with the device under an id that share() gives and unshare()
 * takes back. File times come from the device's clock, not the host's.
 */
#include "coredll/files/file_system.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/utf.h"
#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/drivers/real_time_clock.h"
#include "device/files/files.h"
#include "device/kernel/log.h"

namespace ce::files {
namespace {

struct RootCache {
  std::mutex mutex;
  uint64_t boot = 0;
  std::shared_ptr<const ce::device::FileRoot> root;
};

RootCache& cache() {
  static RootCache c;
  return c;
}

}  // namespace

// The lock is held while the root is opened, so threads arriving together open it once. A caller's
// pointer keeps its root alive even if a later boot replaces the cached one.
std::shared_ptr<const ce::device::FileRoot> root() {
  RootCache& c = cache();
  std::lock_guard lock(c.mutex);
  uint64_t boot = ce::device::boot_count();
  if (!c.root || c.boot != boot) {
    // Dropping the old root first leaves the cache empty if opening fails, so the next call tries
    // again.
    c.root.reset();
    auto& device = ce::device::current();
    // Read again so that the root is filed under the count as it stands after current().
    boot = ce::device::boot_count();
    std::string folder = device.files().root_folder();
    if (folder.empty()) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return nullptr;
    }
    try {
      c.root = std::make_shared<const ce::device::FileRoot>(folder);
      c.boot = boot;
    } catch (const std::exception& e) {
      device.log().write(std::string("files: ") + e.what());
      SetLastError(ERROR_PATH_NOT_FOUND);
      return nullptr;
    }
  }
  return c.root;
}

Located locate(LPCWSTR path, ce::device::Wildcards wildcards) {
  Located out;
  if (!path) {
    out.error = ERROR_INVALID_PARAMETER;
    return out;
  }
  out.path = ce::device::parse_file_path(ce::view16(path), wildcards);
  if (!out.path.ok()) {
    out.error = out.path.error;
    return out;
  }
  auto r = root();
  if (!r) {
    // root() reports its reason only through the last error, so it is picked up at once.
    out.error = GetLastError();
    return out;
  }
  out.place = r->locate(out.path.parts);
  out.error = out.place.error;
  return out;
}

DWORD error_of_errno(int e) {
  switch (e) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EACCES:
    case EPERM:
    case ELOOP:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOTSUP:
      return ERROR_NOT_SUPPORTED;
    default:
      return ERROR_GEN_FAILURE;
  }
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

uint64_t share(const struct stat& st, DWORD access, DWORD share_mode) {
  uint64_t id = ce::device::current().files().open_share(st.st_dev, st.st_ino, access, share_mode);
  if (!id) SetLastError(ERROR_SHARING_VIOLATION);
  return id;
}

void unshare(uint64_t id) {
  // An id of 0 is what share() returns on refusal, so there is nothing to close.
  if (id) ce::device::current().files().close_share(id);
}

struct timespec device_now() {
  int64_t ms = ce::device::current().drivers().system_time_ms() - ce::device::kUnixEpochMs;
  int64_t seconds = ms / 1000, rest = ms % 1000;
  // Division rounds toward zero, but the nanoseconds must not be negative. For -1 ms, 0 s and -1
  // ms become -1 s and 999 ms.
  if (rest < 0) seconds -= 1, rest += 1000;
  return timespec{time_t(seconds), long(rest * 1000000)};
}

void stamp_written(int fd, bool created) {
  struct timespec times[2];
  // The access time is left as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = device_now();
  ::futimens(fd, times);
  if (created) store_creation_time(fd, "", filetime_of(times[1]));
}

}  // namespace ce::files
