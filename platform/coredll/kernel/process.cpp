// The calling process and thread.
#include <windows.h>

#include <sys/syscall.h>
#include <unistd.h>

#include "coredll/kernel/handles.h"

// The process is named by a constant pseudo handle, while the ids are the host's process and
// thread numbers as DWORDs.
extern "C" HANDLE WINAPI GetCurrentProcess(void) { return ce::kernel::current_process_pseudo_handle(); }

extern "C" DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

extern "C" DWORD WINAPI GetCurrentThreadId(void) { return static_cast<DWORD>(syscall(SYS_gettid)); }
