// What a file dialog lists: the documents folder and its folders one level down, and the files
// in them that match a type, sorted by name.
#pragma once

#include "commdlg/file_filter.h"

#include <string>
#include <vector>

namespace ce::commdlg {

struct Folder {
  std::u16string label;  // "My Documents", or the subfolder's name
  std::u16string path;   // full device path, no trailing backslash
};

struct ListedFile {
  std::u16string name;
  size_t folder = 0;  // index into the folders listed
};

// The documents folder (the shell's CSIDL_PERSONAL, made when missing) first, then its
// subfolders sorted by name (no case).
std::vector<Folder> list_folders();

// The files matching `type` in folders[only] or, when `only` is npos, in every folder; sorted by
// name then by folder.
std::vector<ListedFile> list_files(const std::vector<Folder>& folders, size_t only, const FileType& type);

// The index of the folder whose path is `path` (no case, a trailing backslash ignored), or npos.
size_t find_folder(const std::vector<Folder>& folders, std::u16string_view path);

std::u16string full_path(const Folder& folder, std::u16string_view name);

}  // namespace ce::commdlg
