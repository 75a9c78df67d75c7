// Registry functions on keys: open, create, close, delete, enumerate, describe, flush.
#include <windows.h>

#include <cstring>
#include <string>

#include "coredll/registry/key_handles.h"
#include "base/utf.h"

using ce::device::KeyId;
using ce::registry::key_of;
using ce::registry::store;

namespace {

// Copies a name with its terminator into a buffer of `*chars` characters; on success *chars is
// the name's length without the terminator, otherwise the size that would be needed.
LONG put_name(const std::u16string& name, LPWSTR buffer, LPDWORD chars) {
  // The terminator counts towards the room needed. "Alpha" with *chars at 5 fails, since 6 > 5:
  // *chars becomes 6 and the buffer is left untouched.
  if (name.size() + 1 > *chars) {
    *chars = DWORD(name.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *chars = DWORD(name.size());
  return ERROR_SUCCESS;
}

// Keys have no class on this platform: the class comes back empty.
void put_empty_class(LPWSTR buffer, LPDWORD chars) {
  if (!chars) return;
  // With *chars at 0 there is no room even for a terminator, so just the count is written.
  if (buffer && *chars > 0) buffer[0] = 0;
  *chars = 0;
}

// Splits the 64-bit time into halves: 0x0000000100000002 gives a high part of 1 and a low part of
// 2.
void put_filetime(uint64_t value, PFILETIME out) {
  if (!out) return;
  out->dwLowDateTime = DWORD(value);
  out->dwHighDateTime = DWORD(value >> 32);
}

}  // namespace

extern "C" {

LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  // The result is cleared before the handle and the path are checked, so any later failure leaves
  // the caller with a null handle and not an old one.
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  KeyId parent = 0, key = 0;
  if (!key_of(hKey, parent)) return ERROR_INVALID_HANDLE;
  // ERROR_SUCCESS is 0, so a nonzero result is an error code and is passed on unchanged. No handle
  // is added in that case.
  if (LONG r = store().open_key(parent, ce::view16(lpSubKey), key)) return r;
  *phkResult = ce::registry::add_key_handle(key);
  return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM,
                            LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  KeyId parent = 0, key = 0;
  if (!key_of(hKey, parent)) return ERROR_INVALID_HANDLE;
  bool created = false;
  if (LONG r = store().create_key(parent, ce::view16(lpSubKey), key, created)) return r;
  *phkResult = ce::registry::add_key_handle(key);
  // Either way the caller gets a new handle to close; the disposition is the one sign of whether
  // the key was there before, and it may be left null.
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY hKey) {
  return ce::registry::close_key_handle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Deletes the key with everything below it. An empty name deletes the key of the handle itself.
LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  // Null is refused here because an empty name has a meaning of its own: it would delete the key
  // behind the handle.
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  KeyId parent = 0;
  if (!key_of(hKey, parent)) return ERROR_INVALID_HANDLE;
  return store().delete_key(parent, ce::view16(lpSubKey));
}

LONG WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD,
                          LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  KeyId key = 0;
  if (!key_of(hKey, key)) return ERROR_INVALID_HANDLE;
  std::u16string name;
  if (LONG r = store().enum_key(key, dwIndex, name)) return r;
  // A short name buffer ends the call before the class and the time are written, so the caller can
  // retry the same index with the size now in lpcchName.
  if (LONG r = put_name(name, lpName, lpcchName)) return r;
  put_empty_class(lpClass, lpcchClass);
  if (lpftLastWriteTime) {
    // enum_key yields just a name, so the child is opened by that name to read its time. It is a
    // bare key id with no entry in the handle table, hence nothing to close. A failure here does
    // not fail the enumeration.
    KeyId child = 0;
    ce::device::RegKeyInfo info;
    if (store().open_key(key, name, child) == ERROR_SUCCESS) store().query_info(child, info);
    put_filetime(info.last_write_filetime, lpftLastWriteTime);
  }
  return ERROR_SUCCESS;
}

// Each output may be null, and none is written unless query_info succeeds.
LONG WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD,
                             LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                             LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  KeyId key = 0;
  if (!key_of(hKey, key)) return ERROR_INVALID_HANDLE;
  ce::device::RegKeyInfo info;
  if (LONG r = store().query_info(key, info)) return r;
  put_empty_class(lpClass, lpcchClass);
  if (lpcSubKeys) *lpcSubKeys = info.subkeys;
  // The length leaves out the terminator: a longest subkey name of "longer" gives 6, and a buffer
  // for RegEnumKeyExW then needs 7.
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = info.max_subkey_name;  // characters, as documented
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = info.values;
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = info.max_value_name;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = info.max_value_data;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  put_filetime(info.last_write_filetime, lpftLastWriteTime);
  return ERROR_SUCCESS;
}

LONG WINAPI RegFlushKey(HKEY hKey) {
  KeyId key = 0;
  if (!key_of(hKey, key)) return ERROR_INVALID_HANDLE;
  return store().flush(key);
}

}  // extern "C"
