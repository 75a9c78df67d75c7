// Floating-point numbers from wide text: wcstod and _wtof. The number is read by the C library's
// strtod from its ASCII characters, so it has the same syntax (decimal, hexadecimal, inf, nan).
#include <tchar.h>

#include <cstdlib>
#include <string>

extern "C" double wcstod(const wchar_t* s, wchar_t** end) noexcept {
  if (!s) return 0.0;
  std::string ascii;
  for (const wchar_t* p = s; *p && *p < 0x80; ++p) ascii.push_back(static_cast<char>(*p));
  char* stop = nullptr;
  double value = std::strtod(ascii.c_str(), &stop);
  if (end) *end = const_cast<wchar_t*>(s) + (stop - ascii.c_str());
  return value;
}

extern "C" double _wtof(const wchar_t* s) { return wcstod(s, nullptr); }
