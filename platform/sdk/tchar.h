// Generic-text names of the C run-time. The handset is always UNICODE, so every generic name is
// the wide one: _TCHAR is wchar_t (16 bits), _T("x") is L"x", _tcslen is wcslen.
#pragma once

#include "wcrt.h"

#ifndef RC_INVOKED
#include <wctype.h>

#ifdef __cplusplus
extern "C" {
#endif
// Numbers as text in a base from 2 to 36, a minus sign only for negative values in base 10.
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(long value, wchar_t* buffer, int radix);
wchar_t* _ultow(unsigned long value, wchar_t* buffer, int radix);
#ifdef __cplusplus
}
#endif

typedef wchar_t _TCHAR;
typedef wchar_t _TSCHAR;
typedef wchar_t _TUCHAR;
typedef wchar_t _TXCHAR;
typedef wint_t _TINT;
#endif  // RC_INVOKED

#ifndef _T
#define _T(x) L##x
#endif
#define __T(x) L##x
#define _TEXT(x) L##x
#define _TEOF WEOF

#define _tWinMain WinMain

// Strings.
#define _tcslen wcslen
#define _tcsnlen wcsnlen
#define _tcsclen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcspbrk wcspbrk
#define _tcsdup _wcsdup
#define _tcstok _wcstok
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcsnccpy wcsncpy
#define _tcsnccat wcsncat
#define _tcsnccmp wcsncmp
#define _tcsncicmp _wcsnicmp

// Formatting.
#define _stprintf swprintf
#define _vstprintf vswprintf
#define _sntprintf _snwprintf
#define _vsntprintf _vsnwprintf

// Conversions.
#define _ttoi _wtoi
#define _ttol _wtol
#define _tstoi _wtoi
#define _tstol _wtol
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstod wcstod
#define _ttof _wtof
#define _tstof _wtof
#define _itot _itow
#define _ltot _ltow
#define _ultot _ultow

// Characters.
#define _istalpha iswalpha
#define _istupper iswupper
#define _istlower iswlower
#define _istdigit iswdigit
#define _istxdigit iswxdigit
#define _istspace iswspace
#define _istpunct iswpunct
#define _istalnum iswalnum
#define _istprint iswprint
#define _istgraph iswgraph
#define _istcntrl iswcntrl
#define _totupper towupper
#define _totlower towlower
