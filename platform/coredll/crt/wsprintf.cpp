// The platform's own formatting functions: swprintf and vswprintf without a count (also as
// _swprintf and _vswprintf, for C), _snwprintf,
// and the window manager's wsprintfW, which never writes more than 1024 characters.
#include <windows.h>

#include <climits>
#include <cstdint>

#include "coredll/crt/format.h"

namespace {

// Characters a wsprintfW buffer receives at most, the terminator included.
constexpr size_t kWsprintfLimit = 1024;

int as_int(size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

}  // namespace

// Unbounded, as on the platform: the caller's buffer must hold the result.
int vswprintf(wchar_t* buffer, const wchar_t* format, va_list args) {
  if (!buffer || !format) return -1;
  auto out = reinterpret_cast<char16_t*>(buffer);
  size_t n = ce::crt::format(out, SIZE_MAX, reinterpret_cast<const char16_t*>(format), args);
  out[n] = u'\0';
  return as_int(n);
}

int swprintf(wchar_t* buffer, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vswprintf(buffer, format, args);
  va_end(args);
  return n;
}

extern "C" int _vswprintf(wchar_t* buffer, const wchar_t* format, va_list args) {
  return vswprintf(buffer, format, args);
}

extern "C" int _swprintf(wchar_t* buffer, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vswprintf(buffer, format, args);
  va_end(args);
  return n;
}

// At most count characters. The terminator is added only when it fits; a result longer than
// count gives -1 (count characters written, no terminator).
extern "C" int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) {
  if (!format || (!buffer && count)) return -1;
  auto out = reinterpret_cast<char16_t*>(buffer);
  size_t n = ce::crt::format(out, count, reinterpret_cast<const char16_t*>(format), args);
  if (n < count) out[n] = u'\0';
  return n > count ? -1 : as_int(n);
}

extern "C" int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = _vsnwprintf(buffer, count, format, args);
  va_end(args);
  return n;
}

// Writes at most 1023 characters and the terminator; returns the characters written.
extern "C" int wvsprintfW(wchar_t* buffer, const wchar_t* format, va_list args) {
  if (!buffer || !format) return -1;
  auto out = reinterpret_cast<char16_t*>(buffer);
  size_t n = ce::crt::format(out, kWsprintfLimit - 1, reinterpret_cast<const char16_t*>(format), args);
  if (n > kWsprintfLimit - 1) n = kWsprintfLimit - 1;
  out[n] = u'\0';
  return as_int(n);
}

extern "C" int wsprintfW(wchar_t* buffer, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfW(buffer, format, args);
  va_end(args);
  return n;
}
