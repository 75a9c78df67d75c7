// The standard counted swprintf and vswprintf for the handset's 16-bit wchar_t (no <wchar.h>
// here, see strings.cpp). The output is always terminated when the count is not zero; a result
// that does not fit is cut at count - 1 characters and reported as -1.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstddef>

#include "coredll/crt/format.h"

extern "C" {

int vswprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) noexcept {
  if (!format || (!buffer && count)) {
    errno = EINVAL;
    return -1;
  }
  auto out = reinterpret_cast<char16_t*>(buffer);
  size_t length = ce::crt::format(out, count ? count - 1 : 0, reinterpret_cast<const char16_t*>(format), args);
  if (count == 0) return -1;
  out[length < count ? length : count - 1] = u'\0';
  if (length >= count || length > INT_MAX) return -1;
  return static_cast<int>(length);
}

int swprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  int n = vswprintf(buffer, count, format, args);
  va_end(args);
  return n;
}

}  // extern "C"
