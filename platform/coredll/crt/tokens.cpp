// Splitting wide strings into tokens: the standard wcstok (the caller keeps the place) and the
// platform's two-argument form, _wcstok, which keeps it for the calling thread.
#include <tchar.h>

namespace {

bool is_delimiter(wchar_t c, const wchar_t* delimiters) {
  for (const wchar_t* d = delimiters; *d; ++d)
    if (*d == c) return true;
  return false;
}

}  // namespace

extern "C" wchar_t* wcstok(wchar_t* s, const wchar_t* delimiters, wchar_t** place) noexcept {
  if (!delimiters || !place) return nullptr;
  wchar_t* p = s ? s : *place;
  if (!p) return nullptr;
  while (*p && is_delimiter(*p, delimiters)) ++p;
  if (!*p) {
    *place = p;
    return nullptr;
  }
  wchar_t* token = p;
  while (*p && !is_delimiter(*p, delimiters)) ++p;
  if (*p) *p++ = 0;
  *place = p;
  return token;
}

extern "C" wchar_t* _wcstok(wchar_t* s, const wchar_t* delimiters) {
  thread_local wchar_t* place = nullptr;
  return wcstok(s, delimiters, &place);
}
