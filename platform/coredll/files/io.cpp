// Reading, writing and moving through an open file; its size, end and times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "coredll/files/file_object.h"
#include "coredll/files/file_system.h"

using ce::files::fail;
using ce::files::file_of;

// Carries out the calls on an open file by turning the handle into a file object and working on
// its descriptor. The calls that read or change the content or times first check the access the
// file was opened with, and a failed system call has its errno turned into a platform error.
// ReadFile, WriteFile, SetFilePointer and SetEndOfFile share the descriptor's own offset: a read
// or write starts where the last one or a seek left it, and SetEndOfFile cuts there.
extern "C" BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                                LPOVERLAPPED) {
  // Cleared before any check, so a call refused early reports 0 bytes rather than what the
  // variable held.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto f = file_of(hFile);
  if (!f) return FALSE;
  if (!lpBuffer && nNumberOfBytesToRead) return fail(ERROR_INVALID_PARAMETER);
  if (!f->can_read()) return fail(ERROR_ACCESS_DENIED);
  auto* out = static_cast<unsigned char*>(lpBuffer);
  DWORD done = 0;
  // One read may return less than asked, so it repeats until the request is full or the file ends.
  // A read interrupted by a signal is simply tried again.
  while (done < nNumberOfBytesToRead) {
    ssize_t n = ::read(f->fd(), out + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // What was read before the error is still counted: if 4096 of 10000 bytes came in, the call
      // fails with a count of 4096.
      if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
      return fail(ce::files::error_of_errno(errno));
    }
    if (n == 0) break;  // the end of the file: a short read that succeeds
    done += DWORD(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

extern "C" BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                 LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto f = file_of(hFile);
  if (!f) return FALSE;
  if (!lpBuffer && nNumberOfBytesToWrite) return fail(ERROR_INVALID_PARAMETER);
  if (!f->can_write()) return fail(ERROR_ACCESS_DENIED);
  auto* in = static_cast<const unsigned char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = ::write(f->fd(), in + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a full disk, which also keeps the loop from spinning
    // without progress.
    if (n <= 0) {
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      return fail(n == 0 ? ERROR_DISK_FULL : ce::files::error_of_errno(errno));
    }
    done += DWORD(n);
  }
  // Writing zero bytes succeeds without touching the file's times.
  if (done) ce::files::stamp_written(f->fd());
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

extern "C" DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                       DWORD dwMoveMethod) {
  auto f = file_of(hFile);
  if (!f) return INVALID_SET_FILE_POINTER;
  int whence = dwMoveMethod == FILE_BEGIN ? SEEK_SET : dwMoveMethod == FILE_CURRENT ? SEEK_CUR : dwMoveMethod == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // Without the high part the distance is a signed 32-bit number; with it, the two make one
  // signed 64-bit distance.
  int64_t distance = lpDistanceToMoveHigh ? int64_t(uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32 | uint32_t(lDistanceToMove))
                                          : int64_t(lDistanceToMove);
  // The target is worked out before anything moves, so a refused seek leaves the position alone.
  // From position 100, a distance of -200 gives -100 and fails with ERROR_NEGATIVE_SEEK.
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = ::lseek(f->fd(), 0, SEEK_CUR);
  } else if (whence == SEEK_END) {
    struct stat st {};
    base = ::fstat(f->fd(), &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) {
    SetLastError(ce::files::error_of_errno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  int64_t target = base + distance;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // Without the high part the caller sees only 32 bits, so the furthest position allowed is
  // 0xFFFFFFFE; 0xFFFFFFFF would look like INVALID_SET_FILE_POINTER.
  if (!lpDistanceToMoveHigh && target > int64_t(UINT32_MAX - 1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(f->fd(), target, SEEK_SET) < 0) {
    SetLastError(ce::files::error_of_errno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // A target of 0x100000010 stores 1 here and returns 0x10.
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = LONG(uint64_t(target) >> 32);
  // A position whose low part is all ones is told from a failure by the last error.
  SetLastError(ERROR_SUCCESS);
  return DWORD(uint64_t(target));
}

extern "C" DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  auto f = file_of(hFile);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st {};
  if (::fstat(f->fd(), &st) != 0) {
    SetLastError(ce::files::error_of_errno(errno));
    return INVALID_FILE_SIZE;
  }
  if (lpFileSizeHigh) *lpFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
  // A size whose low half is 0xFFFFFFFF returns the same value as INVALID_FILE_SIZE, so a cleared
  // last error is what marks success.
  SetLastError(ERROR_SUCCESS);
  return DWORD(uint64_t(st.st_size));
}

extern "C" BOOL WINAPI SetEndOfFile(HANDLE hFile) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  if (!f->can_write()) return fail(ERROR_ACCESS_DENIED);
  // Moving by 0 from the current place only asks for the offset. The file is then cut there, or
  // grown with zero bytes when the offset lies past its end; the offset itself stays.
  off_t at = ::lseek(f->fd(), 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(f->fd(), at) != 0) return fail(ce::files::error_of_errno(errno));
  ce::files::stamp_written(f->fd());
  return TRUE;
}

extern "C" BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  if (!f->can_write()) return fail(ERROR_ACCESS_DENIED);
  if (::fsync(f->fd()) != 0) return fail(ce::files::error_of_errno(errno));
  return TRUE;
}

extern "C" BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                                   LPFILETIME lpLastWriteTime) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  struct stat st {};
  if (::fstat(f->fd(), &st) != 0) return fail(ce::files::error_of_errno(errno));
  if (lpCreationTime) *lpCreationTime = ce::files::creation_time_of(f->fd(), "", st);
  if (lpLastAccessTime) *lpLastAccessTime = ce::files::filetime_of(st.st_atim);
  if (lpLastWriteTime) *lpLastWriteTime = ce::files::filetime_of(st.st_mtim);
  return TRUE;
}

extern "C" BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                                   const FILETIME* lpLastWriteTime) {
  auto f = file_of(hFile);
  if (!f) return FALSE;
  if (!f->can_write()) return fail(ERROR_ACCESS_DENIED);
  struct timespec times[2];
  // UTIME_OMIT makes futimens leave that time as it is, so a null pointer from the caller means no
  // change.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lpLastAccessTime) times[0] = ce::files::timespec_of(*lpLastAccessTime);
  if (lpLastWriteTime) times[1] = ce::files::timespec_of(*lpLastWriteTime);
  if ((lpLastAccessTime || lpLastWriteTime) && ::futimens(f->fd(), times) != 0) return fail(ce::files::error_of_errno(errno));
  // futimens has no slot for a creation time, so it is stored separately, after the other two.
  if (lpCreationTime && !ce::files::store_creation_time(f->fd(), "", *lpCreationTime)) return fail(ce::files::error_of_errno(errno));
  return TRUE;
}
