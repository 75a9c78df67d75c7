// CreateFileW: a stream device ("BAT2:") or a file of the device's files.
//
// The file is opened without truncation, recorded in the device's table of open files, and only
// then emptied when the disposition asks for it, so an open refused for sharing loses nothing.
#include <fcntl.h>
#include <unistd.h>

#include "coredll/devices/stream_open.h"
#include "coredll/files/file_object.h"
#include "coredll/files/file_system.h"

namespace {


HANDLE refuse(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

// GENERIC_ALL and GENERIC_EXECUTE in the terms the table of open files knows.
DWORD plain_access(DWORD access) {
  if (access & GENERIC_ALL) access |= GENERIC_READ | GENERIC_WRITE;
  if (access & GENERIC_EXECUTE) access |= GENERIC_READ;
  return access & (GENERIC_READ | GENERIC_WRITE | DELETE);
}

int host_flags(DWORD access) {
  bool r = access & GENERIC_READ, w = access & GENERIC_WRITE;
  return r && w ? O_RDWR : w ? O_WRONLY : O_RDONLY;
}

}  // namespace

extern "C" HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                     LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition,
                                     DWORD dwFlagsAndAttributes, HANDLE) {
  if (!lpFileName) return refuse(ERROR_INVALID_PARAMETER);
  if (ce::devices::is_stream_device_name(lpFileName))
    return ce::devices::open_stream_device(lpFileName, dwDesiredAccess, dwShareMode);
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) return refuse(ERROR_INVALID_PARAMETER);
  DWORD access = plain_access(dwDesiredAccess);
  if (dwCreationDisposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) return refuse(ERROR_INVALID_PARAMETER);

  ce::files::Located at = ce::files::locate(lpFileName);
  if (at.error) return refuse(at.error);
  if (at.path.parts.empty()) return refuse(ERROR_ACCESS_DENIED);  // the root is a folder
  auto& place = at.place;
  if (place.exists && S_ISDIR(place.st.st_mode)) return refuse(ERROR_ACCESS_DENIED);
  if (place.exists && dwCreationDisposition == CREATE_NEW) return refuse(ERROR_FILE_EXISTS);
  if (!place.exists && (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING))
    return refuse(ERROR_FILE_NOT_FOUND);
  bool truncate = place.exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING);
  if (place.exists && (access & GENERIC_WRITE || truncate) &&
      ce::files::is_read_only(place.folder.get(), place.name, place.st))
    return refuse(ERROR_ACCESS_DENIED);

  int flags = host_flags(access | (truncate ? GENERIC_WRITE : 0));
  if (!place.exists) flags |= O_CREAT | O_EXCL;
  ce::Fd fd(ce::device::open_beneath(place.folder.get(), place.name, flags, 0600));
  if (!fd) {
    int e = errno;
    if (e == EEXIST) return refuse(dwCreationDisposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
    return refuse(ce::files::error_of_errno(e));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return refuse(ce::files::error_of_errno(errno));
  uint64_t id = ce::files::share(st, access | (truncate ? GENERIC_WRITE : 0), dwShareMode);
  if (!id) {
    if (!place.exists) ::unlinkat(place.folder.get(), place.name.c_str(), 0);
    return INVALID_HANDLE_VALUE;
  }
  // From here the object owns the entry in the table: dropping it closes that too.
  auto file = std::make_shared<ce::files::FileObject>(std::move(fd), access, id);
  if (truncate && ::ftruncate(file->fd(), 0) != 0) return refuse(ce::files::error_of_errno(errno));
  if (truncate || !place.exists) ce::files::stamp_written(file->fd(), !place.exists);
  if (!place.exists || dwCreationDisposition == CREATE_ALWAYS) {
    DWORD attributes = dwFlagsAndAttributes & 0xFFFF;
    if (attributes == 0 || attributes == FILE_ATTRIBUTE_NORMAL) attributes = FILE_ATTRIBUTE_ARCHIVE;
    DWORD error = 0;
    ::fstat(file->fd(), &st);
    // A host folder that keeps no extended attributes still holds the file; only what it
    // cannot keep is lost, and the file is the caller's all the same.
    ce::files::store_attributes(place.folder.get(), place.name, st, attributes, error);
  }
  HANDLE h = ce::kernel::insert_handle(file);
  if (!h) return INVALID_HANDLE_VALUE;
  bool existed = place.exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}
