#include "device/files/attributes.h"

#include <fcntl.h>
#include <sys/xattr.h>

#include <cerrno>
#include <string>

#include "winbase.h"

namespace ce::device {
namespace {

// Attributes other than READONLY on files (kept by the host's write permission) and DIRECTORY
// are kept in an extended attribute of the entry, as a little-endian DWORD.
constexpr char kAttributes[] = "user.ce.attributes";
constexpr char kCreated[] = "user.ce.created";
constexpr uint32_t kStored = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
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

bool read_stored(int folder, const std::string& name, uint32_t& bits) {
  unsigned char b[4];
  ssize_t n = get_attribute(folder, name, kAttributes, b, sizeof b);
  if (n != 4) return false;
  bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

uint32_t error_of(int e) {
  switch (e) {
    case ENOTSUP:
      return ERROR_NOT_SUPPORTED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

}  // namespace

bool is_read_only(int folder, const std::string& name, const struct stat& st) {
  if (S_ISREG(st.st_mode)) return (st.st_mode & S_IWUSR) == 0;
  uint32_t bits = 0;
  return read_stored(folder, name, bits) && (bits & FILE_ATTRIBUTE_READONLY);
}

uint32_t attributes_of(int folder, const std::string& name, const struct stat& st) {
  uint32_t bits = 0;
  bool dir = S_ISDIR(st.st_mode);
  // A file the handset has never marked is one it was given: to be backed up.
  if (!read_stored(folder, name, bits)) bits = dir ? 0 : FILE_ATTRIBUTE_ARCHIVE;
  bits &= kStored;
  if (dir) {
    bits |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    bits &= ~uint32_t(FILE_ATTRIBUTE_READONLY);
    if (!(st.st_mode & S_IWUSR)) bits |= FILE_ATTRIBUTE_READONLY;
  }
  return bits ? bits : FILE_ATTRIBUTE_NORMAL;
}

bool store_attributes(int folder, const std::string& name, const struct stat& st, uint32_t attributes, uint32_t& error) {
  uint32_t bits = attributes & kStored;
  unsigned char b[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
  bool kept = set_attribute(folder, name, kAttributes, b, sizeof b) == 0;
  if (!kept) {
    // A host folder without extended attributes still keeps a file's READONLY.
    uint32_t plain = S_ISREG(st.st_mode) ? (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE) : 0;
    if ((bits & ~plain) != 0 || errno != ENOTSUP) {
      error = errno == ENOTSUP ? ERROR_NOT_SUPPORTED : error_of(errno);
      return false;
    }
  }
  if (S_ISREG(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    mode = (bits & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (::fchmodat(folder, name.c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0) {
      error = error_of(errno);
      return false;
    }
  }
  return true;
}

FILETIME filetime_of(const struct timespec& t) {
  uint64_t v = uint64_t(int64_t(t.tv_sec) * 10000000 + t.tv_nsec / 100) + kEpochOffset;
  return FILETIME{uint32_t(v), uint32_t(v >> 32)};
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
    return FILETIME{uint32_t(v), uint32_t(v >> 32)};
  }
  return filetime_of(st.st_mtim);
}

bool store_creation_time(int folder, const std::string& name, const FILETIME& t) {
  uint64_t v = uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
  return set_attribute(folder, name, kCreated, b, sizeof b) == 0;
}

}  // namespace ce::device
