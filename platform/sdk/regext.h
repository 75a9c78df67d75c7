// Registry readers of the shell library.
#pragma once

#include "windef.h"

#ifndef RC_INVOKED
CE_BEGIN_DECLS
HRESULT WINAPI RegistryGetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD* pdwData);
HRESULT WINAPI RegistryGetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPWSTR pszData,
                                 UINT cchData);
CE_END_DECLS
#endif  // RC_INVOKED
