#include "coredll/files/file_system.h"

#include <fcntl.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/utf.h"
#include "device/core/device.h"
#include "device/files/files.h"
#include "device/kernel/log.h"

namespace ce::files {
namespace {

// Attributes other than READONLY on files (kept by the host's write permission) and DIRECTORY
// are kept in an extended attribute of the entry, as a little-endian DWORD.
constexpr char kAttributes[] = "user.ce.attributes";
constexpr char kCreated[] = "user.ce.created";
constexpr DWORD kStored = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;
constexpr uint64_t kEpochOffset = 116444736000000000ull;  // 1601 to 1970 in 100 ns

// An extended attribute of an entry of `folder`, reached through the folder's descriptor
// without following a link in the last part; of the open file `folder` itself when the name is
// empty.
std::string entry_path(int folder, const std::string& name) {
  return "/proc/self/fd/" + std::to_string(folder) + "/" + name;
}
ssize_t get_attribute(int folder, const std::string& name, const char* key, void* value, size_t size) {
  if (name.empty()) return ::fgetxattr(folder, key, value, size);
  return ::lgetxattr(entry_path(folder, name).c_str(), key, value, size);
}
int set_attribute(int folder, const std::string& name, const char* key, const void* value, size_t size) {
  if (name.empty()) return ::fsetxattr(folder, key, value, size, 0);
  return ::lsetxattr(entry_path(folder, name).c_str(), key, value, size, 0);
}

bool read_stored(int folder, const std::string& name, DWORD& bits) {
  unsigned char b[4];
  ssize_t n = get_attribute(folder, name, kAttributes, b, sizeof b);
  if (n != 4) return false;
  bits = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
  return true;
}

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

std::shared_ptr<const ce::device::FileRoot> root() {
  RootCache& c = cache();
  std::lock_guard lock(c.mutex);
  uint64_t boot = ce::device::boot_count();
  if (!c.root || c.boot != boot) {
    c.root.reset();
    auto& device = ce::device::current();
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

bool is_read_only(int folder, const std::string& name, const struct stat& st) {
  if (S_ISREG(st.st_mode)) return (st.st_mode & S_IWUSR) == 0;
  DWORD bits = 0;
  return read_stored(folder, name, bits) && (bits & FILE_ATTRIBUTE_READONLY);
}

DWORD attributes_of(int folder, const std::string& name, const struct stat& st) {
  DWORD bits = 0;
  bool dir = S_ISDIR(st.st_mode);
  // A file the handset has never marked is one it was given: to be backed up.
  if (!read_stored(folder, name, bits)) bits = dir ? 0 : FILE_ATTRIBUTE_ARCHIVE;
  bits &= kStored;
  if (dir) {
    bits |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    bits &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    if (!(st.st_mode & S_IWUSR)) bits |= FILE_ATTRIBUTE_READONLY;
  }
  return bits ? bits : FILE_ATTRIBUTE_NORMAL;
}

bool store_attributes(int folder, const std::string& name, const struct stat& st, DWORD attributes, DWORD& error) {
  DWORD bits = attributes & kStored;
  unsigned char b[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
  bool kept = set_attribute(folder, name, kAttributes, b, sizeof b) == 0;
  if (!kept) {
    // A host folder without extended attributes still keeps a file's READONLY.
    DWORD plain = S_ISREG(st.st_mode) ? (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE) : 0;
    if ((bits & ~plain) != 0 || errno != ENOTSUP) {
      error = errno == ENOTSUP ? ERROR_NOT_SUPPORTED : error_of_errno(errno);
      return false;
    }
  }
  if (S_ISREG(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    mode = (bits & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (::fchmodat(folder, name.c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0) {
      error = error_of_errno(errno);
      return false;
    }
  }
  return true;
}

FILETIME filetime_of(const struct timespec& t) {
  uint64_t v = uint64_t(int64_t(t.tv_sec) * 10000000 + t.tv_nsec / 100) + kEpochOffset;
  return FILETIME{DWORD(v), DWORD(v >> 32)};
}

struct timespec timespec_of(const FILETIME& t) {
  int64_t v = int64_t((uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) - kEpochOffset);
  struct timespec out {};
  out.tv_sec = v / 10000000;
  out.tv_nsec = (v % 10000000) * 100;
  if (out.tv_nsec < 0) {
    out.tv_nsec += 1000000000;
    --out.tv_sec;
  }
  return out;
}

FILETIME creation_time_of(int folder, const std::string& name, const struct stat& st) {
  unsigned char b[8];
  if (get_attribute(folder, name, kCreated, b, sizeof b) == 8) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    return FILETIME{DWORD(v), DWORD(v >> 32)};
  }
  return filetime_of(st.st_mtim);
}

bool store_creation_time(int folder, const std::string& name, const FILETIME& t) {
  uint64_t v = uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
  return set_attribute(folder, name, kCreated, b, sizeof b) == 0;
}

uint64_t share(const struct stat& st, DWORD access, DWORD share_mode) {
  uint64_t id = ce::device::current().files().open_share(st.st_dev, st.st_ino, access, share_mode);
  if (!id) SetLastError(ERROR_SHARING_VIOLATION);
  return id;
}

void unshare(uint64_t id) {
  if (id) ce::device::current().files().close_share(id);
}

}  // namespace ce::files
