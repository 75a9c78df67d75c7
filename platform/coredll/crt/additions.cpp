// The platform's additions to the wide-string run-time: case-insensitive comparison, case
// changes in place, duplication and the simple number parsers.
#include <windows.h>

#include <climits>
#include <cstring>

namespace {

// Lower case for the letters of Latin-1, Latin Extended-A, Greek and Cyrillic; other
// characters are their own lower case.
char16_t fold(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<char16_t>(c | 1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

}  // namespace

extern "C" int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) {
  auto x = reinterpret_cast<const char16_t*>(a);
  auto y = reinterpret_cast<const char16_t*>(b);
  for (size_t i = 0; i < n; ++i) {
    char16_t p = fold(x[i]);
    char16_t q = fold(y[i]);
    if (p != q) return p < q ? -1 : 1;
    if (!p) break;
  }
  return 0;
}

extern "C" int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, SIZE_MAX); }

extern "C" wchar_t* _wcsdup(const wchar_t* s) {
  if (!s) return nullptr;
  return wcsdup(s);
}

extern "C" long _wtol(const wchar_t* s) { return s ? wcstol(s, nullptr, 10) : 0; }

// Saturates at the limits of int, as the platform does.
extern "C" int _wtoi(const wchar_t* s) {
  long v = _wtol(s);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// In place, with the window manager's case rules.
extern "C" wchar_t* _wcsupr(wchar_t* s) {
  if (s) CharUpperW(s);
  return s;
}

extern "C" wchar_t* _wcslwr(wchar_t* s) {
  if (s) CharLowerW(s);
  return s;
}
