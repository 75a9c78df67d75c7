// The standard wide-string functions for the handset's 16-bit wchar_t. This unit must not see
// the C library's <wchar.h>: its prototypes describe the same functions, and their definitions
// here replace the C library's 32-bit ones for every handset module.
#include <cstddef>
#include <cstdlib>
#include <cstring>

static_assert(sizeof(wchar_t) == 2, "the handset is built with 16-bit wchar_t");

namespace {

// The functions below call these rather than each other: a call to an exported name could be
// taken by an interceptor of the sanitizer's run-time.
size_t length(const wchar_t* s) {
  const wchar_t* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}

const wchar_t* find(const wchar_t* s, wchar_t c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}

}  // namespace

extern "C" {

size_t wcslen(const wchar_t* s) noexcept { return length(s); }

size_t wcsnlen(const wchar_t* s, size_t max) noexcept {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

wchar_t* wcscpy(wchar_t* dst, const wchar_t* src) noexcept {
  wchar_t* d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

// Copies at most n characters and fills the rest of the n with NULs; like the standard
// function, it leaves dst unterminated when src has n characters or more.
wchar_t* wcsncpy(wchar_t* dst, const wchar_t* src, size_t n) noexcept {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

wchar_t* wcscat(wchar_t* dst, const wchar_t* src) noexcept {
  wchar_t* d = dst + length(dst);
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

// Appends at most n characters and always terminates.
wchar_t* wcsncat(wchar_t* dst, const wchar_t* src, size_t n) noexcept {
  wchar_t* d = dst + length(dst);
  size_t i = 0;
  for (; i < n && src[i]; ++i) d[i] = src[i];
  d[i] = 0;
  return dst;
}

// Characters compare as unsigned 16-bit code units.
int wcscmp(const wchar_t* a, const wchar_t* b) noexcept {
  auto x = reinterpret_cast<const char16_t*>(a);
  auto y = reinterpret_cast<const char16_t*>(b);
  while (*x && *x == *y) ++x, ++y;
  return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

int wcsncmp(const wchar_t* a, const wchar_t* b, size_t n) noexcept {
  auto x = reinterpret_cast<const char16_t*>(a);
  auto y = reinterpret_cast<const char16_t*>(b);
  for (size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    if (!x[i]) break;
  }
  return 0;
}

wchar_t* wcschr(const wchar_t* s, wchar_t c) noexcept { return const_cast<wchar_t*>(find(s, c)); }

wchar_t* wcsrchr(const wchar_t* s, wchar_t c) noexcept {
  const wchar_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return const_cast<wchar_t*>(found);
  }
}

wchar_t* wcsstr(const wchar_t* haystack, const wchar_t* needle) noexcept {
  if (!*needle) return const_cast<wchar_t*>(haystack);
  for (; *haystack; ++haystack) {
    size_t i = 0;
    while (needle[i] && haystack[i] == needle[i]) ++i;
    if (!needle[i]) return const_cast<wchar_t*>(haystack);
  }
  return nullptr;
}

size_t wcsspn(const wchar_t* s, const wchar_t* accept) noexcept {
  size_t n = 0;
  while (s[n] && find(accept, s[n])) ++n;
  return n;
}

size_t wcscspn(const wchar_t* s, const wchar_t* reject) noexcept {
  size_t n = 0;
  while (s[n] && !find(reject, s[n])) ++n;
  return n;
}

wchar_t* wcspbrk(const wchar_t* s, const wchar_t* accept) noexcept {
  while (*s && !find(accept, *s)) ++s;
  return *s ? const_cast<wchar_t*>(s) : nullptr;
}

wchar_t* wcsdup(const wchar_t* s) noexcept {
  size_t bytes = (length(s) + 1) * sizeof(wchar_t);
  auto copy = static_cast<wchar_t*>(std::malloc(bytes));
  if (copy) std::memcpy(copy, s, bytes);
  return copy;
}

wchar_t* wmemcpy(wchar_t* dst, const wchar_t* src, size_t n) noexcept {
  if (n) std::memcpy(dst, src, n * sizeof(wchar_t));
  return dst;
}

wchar_t* wmemmove(wchar_t* dst, const wchar_t* src, size_t n) noexcept {
  if (n) std::memmove(dst, src, n * sizeof(wchar_t));
  return dst;
}

wchar_t* wmemset(wchar_t* dst, wchar_t c, size_t n) noexcept {
  for (size_t i = 0; i < n; ++i) dst[i] = c;
  return dst;
}

int wmemcmp(const wchar_t* a, const wchar_t* b, size_t n) noexcept {
  auto x = reinterpret_cast<const char16_t*>(a);
  auto y = reinterpret_cast<const char16_t*>(b);
  for (size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

wchar_t* wmemchr(const wchar_t* s, wchar_t c, size_t n) noexcept {
  for (size_t i = 0; i < n; ++i) {
    if (s[i] == c) return const_cast<wchar_t*>(s + i);
  }
  return nullptr;
}

}  // extern "C"

// The same functions under the names <wcrt.h> gives them in sanitized builds, where the
// sanitizer's run-time intercepts the standard names and measures in 32-bit units.
extern "C" {
size_t ce_wcslen(const wchar_t*) noexcept __attribute__((alias("wcslen")));
size_t ce_wcsnlen(const wchar_t*, size_t) noexcept __attribute__((alias("wcsnlen")));
wchar_t* ce_wcscat(wchar_t*, const wchar_t*) noexcept __attribute__((alias("wcscat")));
wchar_t* ce_wcsncat(wchar_t*, const wchar_t*, size_t) noexcept __attribute__((alias("wcsncat")));
wchar_t* ce_wcsdup(const wchar_t*) noexcept __attribute__((alias("wcsdup")));
}
