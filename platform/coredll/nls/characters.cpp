// Character case and classes, and stepping through text.
#include <windows.h>

#include "coredll/nls/char_case.h"

namespace {

// A pointer whose high bits are clear carries a single character in its low word.
bool is_single_character(const void* p) { return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0; }

template <char16_t (*Map)(char16_t)>
LPWSTR map_string(LPWSTR text) {
  if (is_single_character(text)) {
    auto c = static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(text));
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(Map(c)));
  }
  for (WCHAR* p = text; *p; ++p) *p = static_cast<WCHAR>(Map(static_cast<char16_t>(*p)));
  return text;
}

template <char16_t (*Map)(char16_t)>
DWORD map_buffer(LPWSTR text, DWORD length) {
  if (!text) return 0;
  for (DWORD i = 0; i < length; ++i) text[i] = static_cast<WCHAR>(Map(static_cast<char16_t>(text[i])));
  return length;
}

}  // namespace

extern "C" LPWSTR WINAPI CharUpperW(LPWSTR lpsz) { return map_string<ce::nls::to_upper>(lpsz); }
extern "C" LPWSTR WINAPI CharLowerW(LPWSTR lpsz) { return map_string<ce::nls::to_lower>(lpsz); }
extern "C" DWORD WINAPI CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) {
  return map_buffer<ce::nls::to_upper>(lpsz, cchLength);
}
extern "C" DWORD WINAPI CharLowerBuffW(LPWSTR lpsz, DWORD cchLength) {
  return map_buffer<ce::nls::to_lower>(lpsz, cchLength);
}

extern "C" BOOL WINAPI IsCharAlphaW(WCHAR ch) { return ce::nls::is_alpha(static_cast<char16_t>(ch)); }
extern "C" BOOL WINAPI IsCharAlphaNumericW(WCHAR ch) {
  auto c = static_cast<char16_t>(ch);
  return ce::nls::is_alpha(c) || ce::nls::is_digit(c);
}
extern "C" BOOL WINAPI IsCharUpperW(WCHAR ch) { return ce::nls::is_upper(static_cast<char16_t>(ch)); }
extern "C" BOOL WINAPI IsCharLowerW(WCHAR ch) { return ce::nls::is_lower(static_cast<char16_t>(ch)); }

// The next character; the end of the text stays where it is.
extern "C" LPWSTR WINAPI CharNextW(LPCWSTR lpsz) {
  if (!lpsz) return nullptr;
  return const_cast<LPWSTR>(*lpsz ? lpsz + 1 : lpsz);
}

// The character before lpszCurrent; the start of the text stays where it is.
extern "C" LPWSTR WINAPI CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent) {
  if (!lpszCurrent) return nullptr;
  return const_cast<LPWSTR>(lpszCurrent > lpszStart ? lpszCurrent - 1 : lpszCurrent);
}
