// LoadStringW: a string of the module's string table, copied or by address.
#include <algorithm>
#include <cstring>

#include "coredll/modules/resources.h"

extern "C" INT_PTR WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  std::optional<std::u16string_view> s = ce::modules::find_string(hInstance, uID);
  // No buffer: the read-only address of the string inside the resource.
  if (!lpBuffer) return s ? reinterpret_cast<INT_PTR>(s->data()) : 0;
  // No room: the buffer receives that address, the result is the string's length.
  if (cchBufferMax == 0) {
    const WCHAR* address = s ? reinterpret_cast<const WCHAR*>(s->data()) : nullptr;
    std::memcpy(lpBuffer, &address, sizeof address);
    return s ? static_cast<INT_PTR>(s->size()) : 0;
  }
  if (cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t n = s ? std::min(s->size(), static_cast<size_t>(cchBufferMax) - 1) : 0;
  if (n) std::memcpy(lpBuffer, s->data(), n * sizeof(WCHAR));
  lpBuffer[n] = 0;
  return static_cast<INT_PTR>(n);
}
