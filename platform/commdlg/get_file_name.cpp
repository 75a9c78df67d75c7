// GetOpenFileNameW, GetSaveFileNameW and CommDlgExtendedError.
#include <windows.h>
#include <commdlg.h>

#include "commdlg/choice_result.h"
#include "commdlg/wide.h"
#include "commdlg/file_dialog.h"
#include "commdlg/file_name.h"

#include <string>

namespace {

using namespace ce::commdlg;

// Why this thread's last file dialog call returned FALSE; 0 after a cancel or a success.
thread_local DWORD t_last_error = 0;

// Records the code for CommDlgExtendedError and sends the reason to the debug output, then returns
// FALSE so that callers can return its result directly.
BOOL fail(DWORD code, const std::u16string& why) {
  t_last_error = code;
  OutputDebugStringW(wide(u"commdlg: " + why + u"\n"));
  return FALSE;
}

// Where the dialog starts: lpstrInitialDir, else the folder of a path in lpstrFile; the name in
// lpstrFile is the one proposed. Returns false with *why set when lpstrFile's name is not one.
bool read_start(FileDialog& d, std::u16string* why) {
  const OPENFILENAMEW& ofn = *d.ofn;
  // The length is bounded by nMaxFile, so a buffer without a NUL is not read past its end.
  std::u16string given(reinterpret_cast<const char16_t*>(ofn.lpstrFile), wcsnlen(ofn.lpstrFile, ofn.nMaxFile));
  size_t slash = given.find_last_of(u'\\');
  std::u16string dir = slash == std::u16string::npos ? std::u16string() : given.substr(0, slash);
  d.start_name = slash == std::u16string::npos ? given : given.substr(slash + 1);
  // An empty name is fine: the buffer may be blank, or hold a path ending in a backslash that
  // names just a folder.
  if (!d.start_name.empty()) {
    if (std::u16string problem = name_problem(d.start_name); !problem.empty()) {
      *why = u"lpstrFile: " + problem;
      return false;
    }
  }
  // Has to precede find_folder, whose result is an index into this vector. The dialog keeps a list
  // that is already filled, so the index stays valid.
  d.folders = list_folders();
  if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) d.start_folder = find_folder(d.folders, text(ofn.lpstrInitialDir));
  // Reached also when lpstrInitialDir is set but is not a listed folder. If neither is found, npos
  // remains and the dialog starts with all folders.
  if (d.start_folder == std::u16string::npos && !dir.empty()) d.start_folder = find_folder(d.folders, dir);
  return true;
}

BOOL run(LPOPENFILENAMEW ofn, bool save) {
  const char16_t* api = save ? u"GetSaveFileNameW" : u"GetOpenFileNameW";
  // Cleared first, so a cancel or a success leaves no code from an earlier call.
  t_last_error = 0;
  if (!ofn) return fail(CDERR_INITIALIZATION, std::u16string(api) + u": no OPENFILENAMEW");
  // Checked before the other fields are read, since the size tells whether the caller's structure
  // has this layout.
  if (ofn->lStructSize != sizeof(OPENFILENAMEW))
    return fail(CDERR_STRUCTSIZE, std::u16string(api) + u": lStructSize is " + number(ofn->lStructSize) +
                                      u", not " + number(sizeof(OPENFILENAMEW)));
  if (!ofn->lpstrFile || ofn->nMaxFile == 0)
    return fail(CDERR_INITIALIZATION, std::u16string(api) + u": no lpstrFile buffer");
  FileDialog d;
  d.save = save;
  d.ofn = ofn;
  std::u16string why;
  auto types = parse_filter(ofn->lpstrFilter, &why);
  if (!types) return fail(CDERR_INITIALIZATION, std::u16string(api) + u": lpstrFilter: " + why);
  d.types = std::move(*types);
  // The dialog opens only after the filter and the start name are accepted, so a bad request fails
  // without showing a window.
  if (!read_start(d, &why)) return fail(FNERR_INVALIDFILENAME, std::u16string(api) + u": " + why);
  INT_PTR r = show_file_dialog(d, ofn->hwndOwner);
  if (r == -1) return fail(CDERR_DIALOGFAILURE, std::u16string(api) + u": the dialog could not be made");
  // A cancel returns FALSE with the code still 0, which is how a caller tells it from a failure.
  if (r != IDOK) return FALSE;
  // A nonzero result is the error code to report. The user has already accepted by then, yet the
  // call still returns FALSE.
  if (DWORD e = write_choice(*ofn, d.chosen_path, d.chosen_type))
    return fail(e, std::u16string(api) + u": the buffer is too small for " + d.chosen_path);
  return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return run(lpofn, false); }
extern "C" BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return run(lpofn, true); }
// Reading does not clear the code, and each thread sees its own.
extern "C" DWORD WINAPI CommDlgExtendedError(void) { return t_last_error; }
