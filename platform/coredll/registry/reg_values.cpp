// Registry functions on values: query, set, delete, enumerate.
#include <windows.h>

#include <cstring>
#include <vector>

#include "coredll/registry/key_handles.h"
#include "base/utf.h"

using ce::device::KeyId;
using ce::registry::key_of;
using ce::registry::store;

namespace {

// Hands out data the way the query functions do: the size alone when there is no buffer,
// ERROR_MORE_DATA with the needed size when the buffer is short.
LONG put_data(const std::vector<uint8_t>& data, LPBYTE buffer, LPDWORD bytes) {
  // A caller that wants only the type, or only to know that the value exists, passes no count and
  // succeeds.
  if (!bytes) return ERROR_SUCCESS;
  // The room is saved before *bytes is overwritten with the full size. For 12 bytes of data and a
  // room of 4, *bytes becomes 12, the buffer stays untouched and the result is ERROR_MORE_DATA.
  DWORD room = *bytes;
  *bytes = DWORD(data.size());
  if (!buffer) return ERROR_SUCCESS;
  if (data.size() > room) return ERROR_MORE_DATA;
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                             LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  KeyId key = 0;
  if (!key_of(hKey, key)) return ERROR_INVALID_HANDLE;
  thread_local std::vector<uint8_t> data;  // reused, so that a read allocates nothing
  uint32_t type = 0;
  if (LONG r = store().query_value(key, ce::view16(lpValueName), type, data)) return r;
  // The type is written before the size is checked, so it is valid even when ERROR_MORE_DATA comes
  // back.
  if (lpType) *lpType = type;
  return put_data(data, lpData, lpcbData);
}

LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                           DWORD cbData) {
  if (!lpData && cbData > 0) return ERROR_INVALID_PARAMETER;
  KeyId key = 0;
  if (!key_of(hKey, key)) return ERROR_INVALID_HANDLE;
  thread_local std::vector<uint8_t> data;
  // A null lpData gets this far only with cbData at 0; the range is then empty and the value is
  // set with no data.
  data.assign(lpData, lpData + (lpData ? cbData : 0));
  return store().set_value(key, ce::view16(lpValueName), dwType, data);
}

LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  KeyId key = 0;
  if (!key_of(hKey, key)) return ERROR_INVALID_HANDLE;
  return store().delete_value(key, ce::view16(lpValueName));
}

LONG WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) {
    return ERROR_INVALID_PARAMETER;
  }
  KeyId key = 0;
  if (!key_of(hKey, key)) return ERROR_INVALID_HANDLE;
  thread_local ce::device::RegValue value;
  if (LONG r = store().enum_value(key, dwIndex, value)) return r;
  // The name is checked first, so a short name buffer leaves the type, the data and the data size
  // unwritten.
  if (value.name.size() + 1 > *lpcchValueName) {
    *lpcchValueName = DWORD(value.name.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(lpValueName, value.name.c_str(), (value.name.size() + 1) * sizeof(WCHAR));
  *lpcchValueName = DWORD(value.name.size());
  if (lpType) *lpType = value.type;
  // When the data buffer is short, the name has already been copied and its count now holds the
  // length, so a retry has to set the name's room again.
  return put_data(value.data, lpData, lpcbData);
}

}  // extern "C"
