// The platform's wide-character C run-time. coredll defines these under their standard names
// for 16-bit WCHAR, so every handset module resolves them there. The standard functions are
// declared by the C library's own headers; only the platform's additions are declared here.
#pragma once

#ifndef RC_INVOKED
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// Under AddressSanitizer the sanitizer's run-time comes first among the libraries and takes
// wcslen, wcsnlen, wcscat, wcsncat and wcsdup for itself, measuring strings in 32-bit units.
// Handset code then calls coredll's own functions under other names (same functions, same
// types). GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature; clang refuses the
// renaming after a first use (libstdc++'s char_traits uses wcslen), so a clang build includes
// this header ahead of everything (-include wcrt.h).
#if defined(__SANITIZE_ADDRESS__)
#define CE_WCRT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CE_WCRT_ASAN 1
#endif
#endif
#if defined(CE_WCRT_ASAN)
// C++ puts its throw()/noexcept clause before the label, C the label before the attributes.
#ifdef __cplusplus
#define CE_WCRT_RENAMED(name) __THROW __asm__(name)
#else
#define CE_WCRT_RENAMED(name) __asm__(name) __THROW
#endif
#ifdef __cplusplus
extern "C" {
#endif
size_t wcslen(const wchar_t* s) CE_WCRT_RENAMED("ce_wcslen");
size_t wcsnlen(const wchar_t* s, size_t n) CE_WCRT_RENAMED("ce_wcsnlen");
wchar_t* wcscat(wchar_t* dst, const wchar_t* src) CE_WCRT_RENAMED("ce_wcscat");
wchar_t* wcsncat(wchar_t* dst, const wchar_t* src, size_t n) CE_WCRT_RENAMED("ce_wcsncat");
wchar_t* wcsdup(const wchar_t* s) CE_WCRT_RENAMED("ce_wcsdup");
#ifdef __cplusplus
}
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
wchar_t* _wcsdup(const wchar_t* s);
int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
int _wtoi(const wchar_t* s);
long _wtol(const wchar_t* s);
double _wtof(const wchar_t* s);
wchar_t* _wcsupr(wchar_t* s);
wchar_t* _wcslwr(wchar_t* s);
// The platform's wcstok without the place argument: the place is kept for the calling thread.
wchar_t* _wcstok(wchar_t* s, const wchar_t* delimiters);
// The window manager's formatter, with the conversions of swprintf (%s and %c wide, %S, %hs
// and %hc narrow, l is 32 bits). The output is limited to 1024 characters with the terminator,
// as on the platform; the result is the number of characters written.
int wsprintfW(wchar_t* buffer, const wchar_t* format, ...);
int wvsprintfW(wchar_t* buffer, const wchar_t* format, va_list args);
// The platform's swprintf and vswprintf, which take no count, under names that C reaches too.
int _swprintf(wchar_t* buffer, const wchar_t* format, ...);
int _vswprintf(wchar_t* buffer, const wchar_t* format, va_list args);
#ifdef __cplusplus
}
// The platform's swprintf takes no count. It overloads the C library's counted form.
int swprintf(wchar_t* buffer, const wchar_t* format, ...);
int vswprintf(wchar_t* buffer, const wchar_t* format, va_list args);
#else
// C has no overloads: the platform's form is told from the C library's counted one by the type
// of the second argument, a format where the other has a count.
#define swprintf(buffer, second, ...)                                                      \
  _Generic((second), wchar_t*: _swprintf, const wchar_t*: _swprintf, default: (swprintf))( \
      buffer, second, ##__VA_ARGS__)
#define vswprintf(buffer, second, ...)                                                        \
  _Generic((second), wchar_t*: _vswprintf, const wchar_t*: _vswprintf, default: (vswprintf))( \
      buffer, second, __VA_ARGS__)
#endif
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW
#endif  // RC_INVOKED
