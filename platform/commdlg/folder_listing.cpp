#include "commdlg/folder_listing.h"

#include <windows.h>
#include <shlobj.h>

#include "base/ascii.h"

#include <algorithm>

namespace ce::commdlg {
namespace {

std::wstring folded(std::wstring_view s) { return ascii_lowered(s); }

bool name_less(const std::wstring& a, const std::wstring& b) { return folded(a) < folded(b); }

// The entries of `folder`: directories when `directories`, plain files otherwise.
std::vector<std::wstring> entries(const std::wstring& folder, bool directories) {
  std::vector<std::wstring> out;
  std::wstring pattern = folder + L"\\*";
  WIN32_FIND_DATAW fd{};
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::wstring_view n(fd.cFileName);
    if (n == L"." || n == L"..") continue;
    if (bool(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == directories) out.emplace_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  std::sort(out.begin(), out.end(), name_less);
  return out;
}

}  // namespace

std::vector<Folder> list_folders() {
  wchar_t documents[MAX_PATH] = L"\\My Documents";
  SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, TRUE);
  std::vector<Folder> out{{L"My Documents", documents}};
  for (auto& name : entries(documents, true)) out.push_back({name, std::wstring(documents) + L"\\" + name});
  return out;
}

std::vector<ListedFile> list_files(const std::vector<Folder>& folders, size_t only, const FileType& type) {
  std::vector<ListedFile> out;
  for (size_t i = 0; i < folders.size(); ++i) {
    if (only != std::wstring::npos && i != only) continue;
    for (auto& name : entries(folders[i].path, false))
      if (matches_type(name, type)) out.push_back({name, i});
  }
  std::stable_sort(out.begin(), out.end(), [](const ListedFile& a, const ListedFile& b) { return name_less(a.name, b.name); });
  return out;
}

size_t find_folder(const std::vector<Folder>& folders, std::wstring_view path) {
  while (path.size() > 1 && path.back() == L'\\') path.remove_suffix(1);
  std::wstring want = folded(path);
  for (size_t i = 0; i < folders.size(); ++i)
    if (folded(folders[i].path) == want) return i;
  return std::wstring::npos;
}

std::wstring full_path(const Folder& folder, std::wstring_view name) { return folder.path + L"\\" + std::wstring(name); }

}  // namespace ce::commdlg
