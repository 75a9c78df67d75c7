// Files and folders by name: deleting, moving, copying, making and removing folders,
// attributes.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <vector>

#include "base/utf.h"
#include "coredll/files/file_system.h"

using ce::files::fail;
using ce::files::Located;

namespace {

// Whether the entry may go away under the opens of the device's processes: it may when every
// open of it shares deletion.
bool free_to_delete(const struct stat& st) {
  // This is a trial claim: it asks for DELETE while sharing everything itself, so only the other
  // opens can refuse it. An id of 0 is a refusal; otherwise the claim is dropped at once, as only
  // the answer matters. Callers return a bare FALSE on refusal and set no error of their own.
  uint64_t id = ce::files::share(st, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (!id) return false;
  ce::files::unshare(id);
  return true;
}

}  // namespace

extern "C" BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
  Located at = ce::files::locate(lpFileName);
  if (at.error) return fail(at.error);
  auto& p = at.place;
  // The root and folders are refused here; folders go through RemoveDirectoryW.
  if (at.path.parts.empty() || (p.exists && S_ISDIR(p.st.st_mode))) return fail(ERROR_ACCESS_DENIED);
  if (!p.exists) return fail(ERROR_FILE_NOT_FOUND);
  if (ce::files::is_read_only(p.folder.get(), p.name, p.st)) return fail(ERROR_ACCESS_DENIED);
  if (!free_to_delete(p.st)) return FALSE;
  if (::unlinkat(p.folder.get(), p.name.c_str(), 0) != 0) return fail(ce::files::error_of_errno(errno));
  return TRUE;
}

extern "C" BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  Located from = ce::files::locate(lpExistingFileName);
  if (from.error) return fail(from.error);
  if (from.path.parts.empty()) return fail(ERROR_ACCESS_DENIED);
  if (!from.place.exists) return fail(ERROR_FILE_NOT_FOUND);
  Located to = ce::files::locate(lpNewFileName);
  if (to.error) return fail(to.error);
  if (to.path.parts.empty()) return fail(ERROR_ALREADY_EXISTS);
  auto& a = from.place;
  auto& b = to.place;
  // The same entry under another spelling is renamed to the new spelling.
  bool same = b.exists && a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino;
  if (b.exists && !same) return fail(ERROR_ALREADY_EXISTS);
  // A folder cannot go inside itself.
  if (S_ISDIR(a.st.st_mode) && to.path.parts.size() > from.path.parts.size()) {
    bool inside = true;
    // Whole parts are compared, not text. Moving \a\b to \a\b\c matches both parts and is refused,
    // while \a\b to \a\bc\d differs at the second part and may go on.
    for (size_t i = 0; i < from.path.parts.size(); ++i)
      inside = inside && ce::device::same_file_name(from.path.parts[i], to.path.parts[i]);
    if (inside) return fail(ERROR_ACCESS_DENIED);
  }
  // Only regular files are tested against other opens; folders skip this.
  if (S_ISREG(a.st.st_mode) && !free_to_delete(a.st)) return FALSE;
  // The new name comes from the path as given, not from b.name, or a change of spelling alone
  // would be lost.
  std::string new_name = ce::to_utf8(to.path.parts.back());
  // RENAME_NOREPLACE makes the kernel refuse a target that appears after the check above. It must
  // be off for the same entry, since a file moved onto its exact own name would otherwise fail
  // with EEXIST.
  unsigned flags = same ? 0 : RENAME_NOREPLACE;
  if (::renameat2(a.folder.get(), a.name.c_str(), b.folder.get(), new_name.c_str(), flags) != 0)
    return fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : ce::files::error_of_errno(errno));
  return TRUE;
}

extern "C" BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  // The source's attributes are read first: they rule out folders and are handed to CreateFileW
  // for the copy.
  DWORD attributes = GetFileAttributesW(lpExistingFileName);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail(ERROR_ACCESS_DENIED);
  // Others may go on reading the source during the copy, while the target is opened with no
  // sharing at all.
  HANDLE in = CreateFileW(lpExistingFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return FALSE;
  HANDLE out = CreateFileW(lpNewFileName, GENERIC_WRITE, 0, nullptr, bFailIfExists ? CREATE_NEW : CREATE_ALWAYS,
                           attributes, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    // Saved before CloseHandle, which may change the last error.
    DWORD e = GetLastError();
    CloseHandle(in);
    return fail(e);
  }
  std::vector<unsigned char> buffer(64 * 1024);
  DWORD error = 0;
  // A read of 0 bytes ends the loop. A file of 150000 bytes goes across as 65536, 65536 and 18928,
  // then 0.
  for (;;) {
    DWORD got = 0, put = 0;
    if (!ReadFile(in, buffer.data(), DWORD(buffer.size()), &got, nullptr)) {
      error = GetLastError();
      break;
    }
    if (got == 0) break;
    if (!WriteFile(out, buffer.data(), got, &put, nullptr)) {
      error = GetLastError();
      break;
    }
  }
  FILETIME written{};
  // Done after the last write, because WriteFile stamps the target and would replace the time
  // carried over from the source.
  if (!error && GetFileTime(in, nullptr, nullptr, &written)) SetFileTime(out, nullptr, nullptr, &written);
  CloseHandle(in);
  CloseHandle(out);
  return error ? fail(error) : TRUE;
}

extern "C" BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  Located at = ce::files::locate(lpPathName);
  if (at.error) return fail(at.error);
  if (at.path.parts.empty() || at.place.exists) return fail(ERROR_ALREADY_EXISTS);
  if (::mkdirat(at.place.folder.get(), at.place.name.c_str(), 0700) != 0) return fail(ce::files::error_of_errno(errno));
  return TRUE;
}

extern "C" BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName) {
  Located at = ce::files::locate(lpPathName);
  if (at.error) return fail(at.error);
  auto& p = at.place;
  if (at.path.parts.empty()) return fail(ERROR_ACCESS_DENIED);
  if (!p.exists) return fail(ERROR_FILE_NOT_FOUND);
  // A missing entry has been reported above, so ERROR_DIRECTORY means that something is there but
  // is not a folder.
  if (!S_ISDIR(p.st.st_mode)) return fail(ERROR_DIRECTORY);
  if (ce::files::is_read_only(p.folder.get(), p.name, p.st)) return fail(ERROR_ACCESS_DENIED);
  // AT_REMOVEDIR removes only an empty folder; one with entries makes unlinkat fail and stays
  // whole.
  if (::unlinkat(p.folder.get(), p.name.c_str(), AT_REMOVEDIR) != 0) return fail(ce::files::error_of_errno(errno));
  return TRUE;
}

extern "C" DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
  Located at = ce::files::locate(lpFileName);
  if (!at.error && !at.place.exists) at.error = ERROR_FILE_NOT_FOUND;
  if (at.error) {
    SetLastError(at.error);
    return INVALID_FILE_ATTRIBUTES;
  }
  // The root has no name within a parent folder to look attributes up by, so its answer is fixed.
  if (at.path.parts.empty()) return FILE_ATTRIBUTE_DIRECTORY;
  return ce::files::attributes_of(at.place.folder.get(), at.place.name, at.place.st);
}

extern "C" BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  Located at = ce::files::locate(lpFileName);
  if (at.error) return fail(at.error);
  if (at.path.parts.empty()) return fail(ERROR_ACCESS_DENIED);
  if (!at.place.exists) return fail(ERROR_FILE_NOT_FOUND);
  DWORD error = 0;
  // The reason for a failure comes back through the last argument, not through errno.
  if (!ce::files::store_attributes(at.place.folder.get(), at.place.name, at.place.st, dwFileAttributes, error))
    return fail(error);
  return TRUE;
}
