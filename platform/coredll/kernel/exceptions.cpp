// Exceptions. There is no structured exception handling here, so a raised exception is never
// handled: the process ends, saying which exception it was, with the code as its exit status.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/core/device.h"
#include "device/kernel/log.h"

namespace {

// Gives null for a code it does not know; the message then shows the number alone.
const char* exception_name(DWORD code) {
  switch (code) {
    case 0x80000001: return "guard page violation";
    case 0x80000002: return "datatype misalignment";
    case 0x80000003: return "breakpoint";
    case 0x80000004: return "single step";
    case 0xC0000005: return "access violation";
    case 0xC0000006: return "in-page error";
    case 0xC0000008: return "invalid handle";
    case 0xC000001D: return "illegal instruction";
    case 0xC0000025: return "non-continuable exception";
    case 0xC0000026: return "invalid disposition";
    case 0xC000008C: return "array bounds exceeded";
    case 0xC000008D: return "floating-point denormal operand";
    case 0xC000008E: return "floating-point division by zero";
    case 0xC000008F: return "floating-point inexact result";
    case 0xC0000090: return "floating-point invalid operation";
    case 0xC0000091: return "floating-point overflow";
    case 0xC0000092: return "floating-point stack check";
    case 0xC0000093: return "floating-point underflow";
    case 0xC0000094: return "integer division by zero";
    case 0xC0000095: return "integer overflow";
    case 0xC0000096: return "privileged instruction";
    case 0xC00000FD: return "stack overflow";
    default: return nullptr;
  }
}

}  // namespace

// Does not return to its caller, even when the exception is flagged as continuable: that flag only
// changes a word in the message.
extern "C" void WINAPI RaiseException(DWORD dwExceptionCode, DWORD dwExceptionFlags, DWORD nNumberOfArguments,
                                      const ULONG_PTR* lpArguments) {
  char head[160];
  const char* name = exception_name(dwExceptionCode);
  // For code 0xC0000094 with flags 0 in process 7 this gives "unhandled exception 0xC0000094
  // (integer division by zero), continuable, in process 7".
  std::snprintf(head, sizeof head, "unhandled exception 0x%08X%s%s%s, %s, in process %u", dwExceptionCode,
                name ? " (" : "", name ? name : "", name ? ")" : "",
                (dwExceptionFlags & EXCEPTION_NONCONTINUABLE) ? "non-continuable" : "continuable",
                static_cast<unsigned>(GetCurrentProcessId()));
  std::string message = head;
  if (nNumberOfArguments > 0 && lpArguments) {
    message += "; arguments";
    // The caller's count is capped, so a larger one neither reads further through the pointer nor
    // makes the line grow without limit.
    DWORD n = nNumberOfArguments < EXCEPTION_MAXIMUM_PARAMETERS ? nNumberOfArguments : EXCEPTION_MAXIMUM_PARAMETERS;
    for (DWORD i = 0; i < n; ++i) {
      // A space, "0x", up to 16 hexadecimal digits and the terminator take 20 bytes, so a 64-bit
      // argument fits.
      char arg[24];
      std::snprintf(arg, sizeof arg, " 0x%llX", static_cast<unsigned long long>(lpArguments[i]));
      message += arg;
    }
  }
  message += ": the process ends";

  ce::device::Device& device = ce::device::current();
  // A log that echoes to stderr will show the line there itself; printing it here as well would
  // show it twice.
  if (!device.log().echoes_to_stderr()) {
    std::fprintf(stderr, "%s\n", message.c_str());
    // The process ends through _Exit, which need not flush open streams, so the text is pushed out
    // now.
    std::fflush(stderr);
  }
  // The line has to be written before the device is shut down below.
  device.log().write(message);
  // The registry belongs to the device, not to the process: keep what was written before.
  device.shutdown();
  // Ends at once, without running static destructors or atexit handlers, which is why the shutdown
  // above is called explicitly. The cast makes codes with the top bit set negative: 0xC0000005
  // becomes -1073741819.
  std::_Exit(static_cast<int>(dwExceptionCode));
}
