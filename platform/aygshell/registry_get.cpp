// The shell library's registry readers: one value of a subkey, typed, with HRESULT results.
// On failure the caller's buffer is left untouched.
#include <windows.h>
#include <aygshell.h>

#include <vector>

namespace {

HRESULT read_value(HKEY root, LPCWSTR subkey, LPCWSTR name, DWORD expected_type, std::vector<BYTE>& data) {
  HKEY key;
  LONG rc = RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, &key);
  if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
  DWORD type = REG_NONE;
  DWORD size = 0;
  rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
  if (rc == ERROR_SUCCESS && type != expected_type) rc = ERROR_DATATYPE_MISMATCH;
  if (rc == ERROR_SUCCESS) {
    data.resize(size);
    rc = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    data.resize(size);
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

}  // namespace

extern "C" HRESULT WINAPI RegistryGetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD* pdwData) {
  if (pdwData == nullptr) return E_INVALIDARG;
  std::vector<BYTE> data;
  HRESULT hr = read_value(hKey, pszSubKey, pszValueName, REG_DWORD, data);
  if (FAILED(hr)) return hr;
  if (data.size() != sizeof(DWORD)) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
  memcpy(pdwData, data.data(), sizeof(DWORD));
  return S_OK;
}

// Copies the text with its NUL. A text that does not fit in cchData characters fails with
// ERROR_MORE_DATA and leaves the buffer alone: a cut path would name another file.
extern "C" HRESULT WINAPI RegistryGetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPWSTR pszData,
                                            UINT cchData) {
  if (pszData == nullptr || cchData == 0) return E_INVALIDARG;
  std::vector<BYTE> data;
  HRESULT hr = read_value(hKey, pszSubKey, pszValueName, REG_SZ, data);
  if (FAILED(hr)) return hr;
  size_t chars = data.size() / sizeof(WCHAR);
  const auto* text = reinterpret_cast<const WCHAR*>(data.data());
  size_t length = 0;
  while (length < chars && text[length] != 0) ++length;
  if (length > cchData - 1) return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
  memcpy(pszData, text, length * sizeof(WCHAR));
  pszData[length] = 0;
  return S_OK;
}
