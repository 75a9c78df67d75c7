// The handset shell library's registry readers.
#pragma once

#include <windows.h>

#ifndef RC_INVOKED
#ifdef __cplusplus
extern "C" {
#endif
// Both readers return an HRESULT, so test it with SUCCEEDED or FAILED: S_OK is zero.
HRESULT WINAPI RegistryGetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD* pdwData);
// cchData counts wide characters, not bytes.
HRESULT WINAPI RegistryGetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPWSTR pszData,
                                 UINT cchData);
#ifdef __cplusplus
}
#endif
#endif  // RC_INVOKED
