// The window manager's string functions: lstrcpyW, lstrcpynW, lstrcatW, lstrlenW, lstrcmpW and
// lstrcmpiW. They take NULL for an empty string instead of failing.
#include <windows.h>

#include <cwchar>

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

const wchar_t* or_empty(LPCWSTR s) { return s ? s : L""; }

}  // namespace

extern "C" LPWSTR WINAPI lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  return wcscpy(lpString1, lpString2);
}

extern "C" LPWSTR WINAPI lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength) {
  if (!lpString1 || !lpString2 || iMaxLength <= 0) return nullptr;
  int i = 0;
  for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = 0;
  return lpString1;
}

extern "C" LPWSTR WINAPI lstrcatW(LPWSTR lpString1, LPCWSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  return wcscat(lpString1, lpString2);
}

extern "C" int WINAPI lstrlenW(LPCWSTR lpString) { return lpString ? static_cast<int>(wcslen(lpString)) : 0; }

extern "C" int WINAPI lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2) {
  return sign(_wcsicmp(or_empty(lpString1), or_empty(lpString2)));
}

// Strings that differ beyond case order as they do without it; otherwise the first place where
// the case differs decides, the lower case letter first. A letter's lower case has the higher
// code in every alphabet the run-time folds (A and a, \u00C0 and \u00E0, \u0410 and \u0430),
// Latin Extended-A's pairs included.
extern "C" int WINAPI lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2) {
  const wchar_t* a = or_empty(lpString1);
  const wchar_t* b = or_empty(lpString2);
  if (int folded = _wcsicmp(a, b)) return sign(folded);
  for (; *a; ++a, ++b) {
    if (*a != *b) return *a > *b ? -1 : 1;
  }
  return 0;
}
