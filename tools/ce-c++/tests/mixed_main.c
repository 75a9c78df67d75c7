/* A handset program in C and C++ (mixed_part.cpp) built with ce-c++: C is compiled as C,
   both see the platform's macros and none of the host's, and the generic-text run-time works
   from C. Each check that fails gives its own exit code; 3 is success. */
#include <windows.h>
#include <tchar.h>

#ifdef __cplusplus
#error "a .c file is compiled as C++"
#endif
#if __STDC_VERSION__ < 201710L
#error "C is older than C17"
#endif
#if !defined(_WIN32) || !defined(UNDER_CE) || !defined(WINCE) || !defined(UNICODE) || !defined(_UNICODE)
#error "the platform's macros are missing"
#endif
#if _WIN32_WCE != 0x501
#error "_WIN32_WCE is not 0x501"
#endif
#if defined(__unix__) || defined(__unix) || defined(unix) || defined(__linux__) || defined(__linux) || defined(linux)
#error "the host's macros are visible"
#endif

int cxx_part_checks(void); /* mixed_part.cpp */

int c_part_value(void) { return 17; }

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nShowCmd) {
  TCHAR text[32];
  (void)hInstance; (void)hPrevInstance; (void)nShowCmd;
  /* The platform's swprintf has no count; the C library's counted form still works. */
  if (_stprintf(text, _T("%d-%s"), 42, _T("x")) != 4 || _tcscmp(text, _T("42-x")) != 0) return 10;
  if (swprintf(text, 3, L"%d", 12345) >= 0) return 11;
  if (_sntprintf(text, 32, _T("%03d"), 7) != 3 || lstrcmp(text, TEXT("007")) != 0) return 12;
  if (_ttoi(_itot(-255, text, 10)) != -255 || _tcscmp(_itot(255, text, 16), _T("ff")) != 0) return 13;
  if (lstrlen(lpCmdLine) != (int)_tcslen(GetCommandLine()) || _tcscmp(lpCmdLine, _T("one \"two words\"")) != 0)
    return 14;
  if (cxx_part_checks() != 0) return 15;
  return 3;
}
