// The C library's remove and rename on the device's files: the handset's DeleteFileW (or
// RemoveDirectoryW for an empty folder, as remove does) and MoveFileW, failing with errno set
// from the platform's error.
#include <windows.h>

#include <cerrno>
#include <string>

#include "base/utf.h"
#include "coredll/files/streams.h"

namespace {

LPCWSTR wide(const std::u16string& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

int result(BOOL ok) {
  if (ok) return 0;
  errno = ce::files::errno_of(GetLastError());
  return -1;
}

int remove_wide(LPCWSTR path) {
  DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return result(RemoveDirectoryW(path));
  return result(DeleteFileW(path));
}

}  // namespace

extern "C" int _wremove(const wchar_t* path) {
  if (!path) return errno = EINVAL, -1;
  return remove_wide(path);
}

extern "C" int _wrename(const wchar_t* from, const wchar_t* to) {
  if (!from || !to) return errno = EINVAL, -1;
  return result(MoveFileW(from, to));
}

extern "C" int ce_remove(const char* path) {
  if (!path) return errno = EINVAL, -1;
  return remove_wide(wide(ce::files::widen_ansi(path)));
}

extern "C" int ce_rename(const char* from, const char* to) {
  if (!from || !to) return errno = EINVAL, -1;
  return result(MoveFileW(wide(ce::files::widen_ansi(from)), wide(ce::files::widen_ansi(to))));
}
