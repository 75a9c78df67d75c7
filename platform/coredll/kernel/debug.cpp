// Debug output: each call is one line of the device log, in UTF-8.
#include <windows.h>

#include <cstdarg>
#include <string>

#include "coredll/crt/format.h"
#include "coredll/internal/log.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/kernel/log.h"

void ce::internal::write_log(const std::string& line) { ce::device::current().log().write(line); }

extern "C" void WINAPI OutputDebugStringW(LPCWSTR lpOutputString) {
  if (!lpOutputString) return;
  ce::device::current().log().write(ce::to_utf8(ce::view16(lpOutputString)));
}

extern "C" void WINAPIV NKDbgPrintfW(LPCWSTR lpszFmt, ...) {
  if (!lpszFmt) return;
  auto format = reinterpret_cast<const char16_t*>(lpszFmt);
  va_list args, again;
  va_start(args, lpszFmt);
  // The argument list can be walked only once, and formatting takes two passes, so the second pass
  // gets its own copy.
  va_copy(again, args);
  // With no buffer the first pass only yields the length, which sizes the string that the second
  // pass fills.
  std::u16string text(ce::crt::format(nullptr, 0, format, args), u'\0');
  ce::crt::format(text.data(), text.size(), format, again);
  va_end(again);
  va_end(args);
  ce::device::current().log().write(ce::to_utf8(text));
}
