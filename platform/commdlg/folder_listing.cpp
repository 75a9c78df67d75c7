/*
 * Reads the documents folder and its direct subfolders from the device and gathers the files that
 * match a type. list_folders comes first; list_files and find_folder then work with positions in
 * the vector it returned, so its order must not change while those indexes are in use.
 */
#include "commdlg/folder_listing.h"
#include "commdlg/wide.h"

#include <windows.h>
#include <shlobj.h>

#include "base/ascii.h"

#include <algorithm>

namespace ce::commdlg {
namespace {

// Folds ASCII letters only; other letters compare by their exact code units.
std::u16string folded(std::u16string_view s) { return ascii_lowered(s); }

bool name_less(const std::u16string& a, const std::u16string& b) { return folded(a) < folded(b); }

// The entries of `folder`: directories when `directories`, plain files otherwise.
std::vector<std::u16string> entries(const std::u16string& folder, bool directories) {
  std::vector<std::u16string> out;
  std::u16string pattern = folder + u"\\*";
  WIN32_FIND_DATAW fd{};
  HANDLE h = FindFirstFileW(wide(pattern), &fd);
  // A folder that cannot be read gives an empty list, not an error.
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::u16string_view n = text(fd.cFileName);
    // In a do-while, continue still evaluates the condition, so FindNextFileW moves on.
    if (n == u"." || n == u"..") continue;
    if (bool(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == directories) out.emplace_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  std::sort(out.begin(), out.end(), name_less);
  return out;
}

}  // namespace

std::vector<Folder> list_folders() {
  // The buffer is preset, so a path is there even if the call leaves it alone.
  wchar_t buffer[MAX_PATH] = L"\\My Documents";
  SHGetSpecialFolderPath(nullptr, buffer, CSIDL_PERSONAL, TRUE);
  std::u16string documents(text(buffer));
  // The documents folder has to be entry 0: choose_to_save falls back to that index.
  std::vector<Folder> out{{u"My Documents", documents}};
  for (auto& name : entries(documents, true)) out.push_back({name, documents + u"\\" + name});
  return out;
}

std::vector<ListedFile> list_files(const std::vector<Folder>& folders, size_t only, const FileType& type) {
  std::vector<ListedFile> out;
  for (size_t i = 0; i < folders.size(); ++i) {
    if (only != std::u16string::npos && i != only) continue;
    for (auto& name : entries(folders[i].path, false))
      if (matches_type(name, type)) out.push_back({name, i});
  }
  // Files were gathered in folder order and a stable sort keeps it for equal names, so b.txt of
  // folder 0 precedes b.txt of folder 1.
  std::stable_sort(out.begin(), out.end(), [](const ListedFile& a, const ListedFile& b) { return name_less(a.name, b.name); });
  return out;
}

// The length test keeps a lone "\" from being trimmed to nothing. "\my documents\WORK\" finds "\My
// Documents\Work".
size_t find_folder(const std::vector<Folder>& folders, std::u16string_view path) {
  while (path.size() > 1 && path.back() == u'\\') path.remove_suffix(1);
  std::u16string want = folded(path);
  for (size_t i = 0; i < folders.size(); ++i)
    if (folded(folders[i].path) == want) return i;
  return std::u16string::npos;
}

std::u16string full_path(const Folder& folder, std::u16string_view name) { return folder.path + u"\\" + std::u16string(name); }

}  // namespace ce::commdlg
