// The folder for temporary files (\Temp\) and unique names in it.
#include <chrono>
#include <cstdio>
#include <string>

#include "base/utf.h"
#include "coredll/files/file_system.h"

namespace {

constexpr char16_t kTempPath[] = u"\\Temp\\";

}  // namespace

extern "C" DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  DWORD length = DWORD(std::char_traits<char16_t>::length(kTempPath));
  if (!lpBuffer || nBufferLength <= length) return length + 1;  // the size needed, with the NUL
  std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(lpBuffer), kTempPath, length + 1);
  return length;
}

// PREFIX (its first three characters) and the number in hexadecimal, with .tmp, in the folder.
// With uUnique 0 the number is chosen so that the name is new, and the file is made empty;
// otherwise the name is only formed.
extern "C" UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string folder(ce::view16(lpPathName));
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  std::u16string prefix(ce::view16(lpPrefixString).substr(0, 3));
  auto name_for = [&](unsigned n) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    return folder + prefix + ce::to_utf16(hex) + u".tmp";
  };
  auto deliver = [&](const std::u16string& name) {
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return false;
    }
    std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(lpTempFileName), name.c_str(), name.size() + 1);
    return true;
  };
  if (uUnique != 0) return deliver(name_for(uUnique)) ? (uUnique & 0xFFFF) : 0;
  unsigned start = unsigned(std::chrono::steady_clock::now().time_since_epoch().count()) & 0xFFFF;
  for (unsigned i = 0; i < 0xFFFF; ++i) {
    unsigned n = (start + i) % 0xFFFF + 1;  // 1 ... 0xFFFF
    std::u16string name = name_for(n);
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(name.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return deliver(name) ? n : 0;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
