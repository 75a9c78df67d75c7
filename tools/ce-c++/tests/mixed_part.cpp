// The C++ half of mixed_main.c: C++ is compiled as C++20 with the same macros.
#include <windows.h>
#include <tchar.h>

#include <string>

#if __cplusplus < 202002L
#error "C++ is older than C++20"
#endif
#if !defined(_WIN32) || _WIN32_WCE != 0x501 || !defined(UNDER_CE)
#error "the platform's macros are missing"
#endif
#if defined(__unix__) || defined(__linux__)
#error "the host's macros are visible"
#endif

extern "C" int c_part_value(void);

extern "C" int cxx_part_checks(void) {
  TCHAR text[16];
  swprintf(text, L"%d", c_part_value());  // the platform's form, without a count
  return std::wstring(text) == L"17" ? 0 : 1;
}
