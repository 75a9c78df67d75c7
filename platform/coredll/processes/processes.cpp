// CreateProcessW, GetExitCodeProcess and TerminateProcess.
#include <windows.h>

#include <unistd.h>

#include "coredll/processes/launch.h"
#include "coredll/kernel/handles.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "base/command_line.h"
#include "device/processes/launcher.h"
#include "device/kernel/objects.h"

namespace {

std::u16string text_of(LPCWSTR s) { return std::u16string(ce::view16(s)); }

// The device process object behind a process handle, or nothing with ERROR_INVALID_HANDLE.
std::optional<uint64_t> process_id_of(HANDLE h) {
  auto object = ce::kernel::lookup_handle(h, ce::kernel::Kind::Process);
  if (!object) return std::nullopt;
  auto id = object->wait_id();
  if (!id) SetLastError(ERROR_INVALID_HANDLE);
  return id;
}

}  // namespace

// The application name names the program and the command line holds its arguments. Without an
// application name the command line's first argument is the program.
extern "C" BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPCWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                                      LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID, LPCWSTR,
                                      LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  if (!lpApplicationName && !lpCommandLine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dwCreationFlags & CREATE_SUSPENDED) {  // a program cannot be held before its first instruction here
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::u16string path, params;
  if (lpApplicationName) {
    path = text_of(lpApplicationName);
    params = text_of(lpCommandLine);
  } else {
    ce::CommandHead head = ce::split_program(ce::to_utf8(ce::view16(lpCommandLine)));
    path = ce::to_utf16(head.program);
    params = ce::to_utf16(head.rest);
  }
  int show = SW_SHOWNORMAL;
  if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESHOWWINDOW)) show = lpStartupInfo->wShowWindow;

  bool want = lpProcessInformation != nullptr;
  ce::devices::Started started;
  if (!ce::devices::start_program(path, params, show, want, want, started)) return FALSE;
  if (want) {
    lpProcessInformation->hProcess = started.process;
    lpProcessInformation->hThread = started.thread;
    lpProcessInformation->dwProcessId = started.pid;
    lpProcessInformation->dwThreadId = started.pid;  // the main thread's id is the process's
  }
  return TRUE;
}

extern "C" BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hProcess == GetCurrentProcess()) {
    *lpExitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto id = process_id_of(hProcess);
  if (!id) return FALSE;
  auto info = ce::device::current().objects().process(*id);
  if (!info) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpExitCode = info->ended ? info->exit_code : STILL_ACTIVE;
  return TRUE;
}

// Ends the process at once (it runs none of its own clean-up); the handle is signalled when it
// has gone. The current process saves the device's state first.
extern "C" BOOL WINAPI TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  if (hProcess == GetCurrentProcess()) {
    ce::device::current().shutdown();
    _exit(static_cast<int>(uExitCode & 0xFF));
  }
  auto id = process_id_of(hProcess);
  if (!id) return FALSE;
  ce::device::Device& dev = ce::device::current();
  if (dev.launcher().terminate(*id, uExitCode)) return TRUE;
  auto info = dev.objects().process(*id);
  SetLastError(info && info->ended ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
  return FALSE;
}
