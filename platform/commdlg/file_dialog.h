// The file dialog window: the "Folder" and "Type" choices, the list of files and, to save, the
// "Name" box, full screen with "ok" in the navigation bar.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "commdlg/file_filter.h"
#include "commdlg/folder_listing.h"

#include <string>
#include <vector>

namespace ce::commdlg {

enum : int { kFolderBox = 1001, kTypeBox = 1002, kNameBox = 1003, kFileList = 1004 };

struct FileDialog {
  bool save = false;
  const OPENFILENAMEW* ofn = nullptr;
  std::vector<FileType> types;
  // Filled by the dialog when it ends with IDOK.
  std::u16string chosen_path;
  size_t chosen_type = 0;

  // The dialog's working state.
  std::vector<Folder> folders;
  std::vector<ListedFile> files;
  size_t start_folder = std::u16string::npos;  // npos: all folders
  std::u16string start_name;
};

// Runs the dialog modally over `owner`: IDOK with chosen_path set, IDCANCEL, or -1 when the
// dialog could not be made.
INT_PTR show_file_dialog(FileDialog& d, HWND owner);
// The same dialog without a modal loop, for a caller that runs the messages itself.
HWND create_file_dialog(FileDialog& d, HWND owner);

}  // namespace ce::commdlg
