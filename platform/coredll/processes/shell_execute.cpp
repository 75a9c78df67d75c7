// ShellExecuteExW: opening a program by its device path with the "open" verb.
#include <windows.h>
#include <shellapi.h>

#include "coredll/processes/launch.h"
#include "base/ascii.h"
#include "base/utf.h"

namespace {

// Turns a shell request into a program start. The record is checked first, then the verb, then the
// file name, and what passes goes to the launch code shared with CreateProcessW. The result comes
// back in three places: the return value, the last error, and the record's hInstApp, which holds a
// value above 32 on success and a shell error code otherwise.
bool is_open_verb(LPCWSTR verb) {
  if (!verb || !verb[0]) return true;
  return ce::ascii_iequal(ce::view16(verb), std::u16string_view(u"open"));
}

// The shell's codes are coarser than the system's: an error without its own code, such as
// ERROR_BAD_EXE_FORMAT, reads as "file not found" here, while the last error keeps the exact
// reason.
HINSTANCE shell_error(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
    case ERROR_PATH_NOT_FOUND: return reinterpret_cast<HINSTANCE>(SE_ERR_PNF);
    case ERROR_ACCESS_DENIED: return reinterpret_cast<HINSTANCE>(SE_ERR_ACCESSDENIED);
    case ERROR_NOT_ENOUGH_MEMORY: return reinterpret_cast<HINSTANCE>(SE_ERR_OOM);
    case ERROR_NO_ASSOCIATION: return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
    default: return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
  }
}

}  // namespace

extern "C" BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW lpExecInfo) {
  if (!lpExecInfo || lpExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SHELLEXECUTEINFOW& info = *lpExecInfo;
  // Cleared before anything can fail, so the caller never finds an old handle in a refused record.
  info.hProcess = nullptr;
  DWORD error = ERROR_SUCCESS;
  if (!is_open_verb(info.lpVerb)) {
    error = ERROR_NO_ASSOCIATION;  // programs are all this shell opens
  } else if (!info.lpFile || !info.lpFile[0]) {
    error = ERROR_FILE_NOT_FOUND;
  } else {
    // Without this mask bit the launch makes no handle, and the caller has nothing to close.
    bool keep = (info.fMask & SEE_MASK_NOCLOSEPROCESS) != 0;
    ce::devices::Started started;
    if (ce::devices::start_program(std::u16string(ce::view16(info.lpFile)), std::u16string(ce::view16(info.lpParameters)),
                                   info.nShow, keep, false, started)) {
      info.hProcess = started.process;
      info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(33));  // above 32: success
      return TRUE;
    }
    error = GetLastError();
  }
  info.hInstApp = shell_error(error);
  SetLastError(error);
  return FALSE;
}
