// GetOpenFileNameW, GetSaveFileNameW and CommDlgExtendedError.
#include <windows.h>
#include <commdlg.h>

#include "commdlg/choice_result.h"
#include "commdlg/file_dialog.h"
#include "commdlg/file_name.h"

#include <string>

namespace {

using namespace ce::commdlg;

// Why this thread's last file dialog call returned FALSE; 0 after a cancel or a success.
thread_local DWORD t_last_error = 0;

BOOL fail(DWORD code, const std::wstring& why) {
  t_last_error = code;
  OutputDebugStringW((L"commdlg: " + why + L"\n").c_str());
  return FALSE;
}

// Where the dialog starts: lpstrInitialDir, else the folder of a path in lpstrFile; the name in
// lpstrFile is the one proposed. Returns false with *why set when lpstrFile's name is not one.
bool read_start(FileDialog& d, std::wstring* why) {
  const OPENFILENAMEW& ofn = *d.ofn;
  std::wstring given(ofn.lpstrFile, wcsnlen(ofn.lpstrFile, ofn.nMaxFile));
  size_t slash = given.find_last_of(L'\\');
  std::wstring dir = slash == std::wstring::npos ? std::wstring() : given.substr(0, slash);
  d.start_name = slash == std::wstring::npos ? given : given.substr(slash + 1);
  if (!d.start_name.empty()) {
    if (std::wstring problem = name_problem(d.start_name); !problem.empty()) {
      *why = L"lpstrFile: " + problem;
      return false;
    }
  }
  d.folders = list_folders();
  if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) d.start_folder = find_folder(d.folders, ofn.lpstrInitialDir);
  if (d.start_folder == std::wstring::npos && !dir.empty()) d.start_folder = find_folder(d.folders, dir);
  return true;
}

BOOL run(LPOPENFILENAMEW ofn, bool save) {
  const wchar_t* api = save ? L"GetSaveFileNameW" : L"GetOpenFileNameW";
  t_last_error = 0;
  if (!ofn) return fail(CDERR_INITIALIZATION, std::wstring(api) + L": no OPENFILENAMEW");
  if (ofn->lStructSize != sizeof(OPENFILENAMEW))
    return fail(CDERR_STRUCTSIZE, std::wstring(api) + L": lStructSize is " + std::to_wstring(ofn->lStructSize) +
                                      L", not " + std::to_wstring(sizeof(OPENFILENAMEW)));
  if (!ofn->lpstrFile || ofn->nMaxFile == 0)
    return fail(CDERR_INITIALIZATION, std::wstring(api) + L": no lpstrFile buffer");
  FileDialog d;
  d.save = save;
  d.ofn = ofn;
  std::wstring why;
  auto types = parse_filter(ofn->lpstrFilter, &why);
  if (!types) return fail(CDERR_INITIALIZATION, std::wstring(api) + L": lpstrFilter: " + why);
  d.types = std::move(*types);
  if (!read_start(d, &why)) return fail(FNERR_INVALIDFILENAME, std::wstring(api) + L": " + why);
  INT_PTR r = show_file_dialog(d, ofn->hwndOwner);
  if (r == -1) return fail(CDERR_DIALOGFAILURE, std::wstring(api) + L": the dialog could not be made");
  if (r != IDOK) return FALSE;
  if (DWORD e = write_choice(*ofn, d.chosen_path, d.chosen_type))
    return fail(e, std::wstring(api) + L": the buffer is too small for " + d.chosen_path);
  return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return run(lpofn, false); }
extern "C" BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return run(lpofn, true); }
extern "C" DWORD WINAPI CommDlgExtendedError(void) { return t_last_error; }
