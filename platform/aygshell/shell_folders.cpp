// The handset's special folders: where each CSIDL_ folder lies in the device's files.
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "base/utf.h"

namespace {

struct Folder {
  int id;
  const wchar_t* path;
};

// Searched from the top by path_of. Two ids may share a path, as the two desktop ids do.
constexpr Folder kFolders[] = {
    {CSIDL_DESKTOP, L"\\Windows\\Desktop"},
    {CSIDL_DESKTOPDIRECTORY, L"\\Windows\\Desktop"},
    {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
    {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
    {CSIDL_STARTUP, L"\\Windows\\StartUp"},
    {CSIDL_PERSONAL, L"\\My Documents"},
    {CSIDL_MYMUSIC, L"\\My Documents\\My Music"},
    {CSIDL_MYVIDEO, L"\\My Documents\\My Videos"},
    {CSIDL_MYPICTURES, L"\\My Documents\\My Pictures"},
    {CSIDL_FAVORITES, L"\\Windows\\Favorites"},
    {CSIDL_RECENT, L"\\Windows\\Recent"},
    {CSIDL_FONTS, L"\\Windows\\Fonts"},
    {CSIDL_APPDATA, L"\\Application Data"},
    {CSIDL_WINDOWS, L"\\Windows"},
    {CSIDL_PROGRAM_FILES, L"\\Program Files"},
};

// Null for an id the table lacks, which SHGetSpecialFolderPath reports as ERROR_INVALID_PARAMETER.
const wchar_t* path_of(int id) {
  for (const Folder& f : kFolders)
    if (f.id == id) return f.path;
  return nullptr;
}

// Makes each folder on the path that is missing; false when one cannot be made.
bool make_folders(std::u16string_view path) {
  // Starting at 1 skips the leading backslash, and running up to size() itself takes in the last
  // folder. For "\Windows\Start Menu" the prefixes are the first 8 characters, "\Windows", then
  // all 19, so a parent is there before its child is made.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != u'\\') continue;
    // A prefix of the view has no NUL after it, so it is copied to a string the file calls can
    // read.
    std::u16string part(path.substr(0, i));
    auto* name = reinterpret_cast<LPCWSTR>(part.c_str());
    DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      if (!CreateDirectoryW(name, nullptr)) return false;
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      SetLastError(ERROR_ALREADY_EXISTS);  // a file holds the folder's name
      return false;
    }
  }
  return true;
}

}  // namespace

// The call is not told the buffer's size: the caller must have room for the path and its NUL.
extern "C" BOOL WINAPI SHGetSpecialFolderPath(HWND, LPWSTR lpszPath, int nFolder, BOOL fCreate) {
  const wchar_t* path = path_of(nFolder);
  if (!lpszPath || !path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string_view text = ce::view16(path);
  // Done before the copy, so a failure leaves the caller's buffer as it was and keeps the last
  // error set on the way.
  if (fCreate && !make_folders(text)) return FALSE;
  std::copy(text.begin(), text.end(), lpszPath);
  lpszPath[text.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
