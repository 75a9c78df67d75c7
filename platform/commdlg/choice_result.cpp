/*
 * Splits the chosen path with path_offsets and copies only after both the path and title buffers
 * have proved large enough, which copy_out relies on because it checks no bounds itself.
 */
#include "commdlg/choice_result.h"

#include "commdlg/file_name.h"

#include <algorithm>

namespace ce::commdlg {
namespace {

void copy_out(wchar_t* to, std::u16string_view s) {
  std::copy(s.begin(), s.end(), to);
  to[s.size()] = u'\0';
}

}  // namespace

DWORD write_choice(OPENFILENAMEW& ofn, std::u16string_view path, size_t type) {
  PathOffsets at = path_offsets(path);
  std::u16string_view name = path.substr(at.name);
  // The NUL counts too: an 8 character path needs nMaxFile 9.
  if (ofn.nMaxFile < path.size() + 1) {
    if (ofn.nMaxFile >= 1) ofn.lpstrFile[0] = wchar_t(path.size() + 1);
    return FNERR_BUFFERTOOSMALL;
  }
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle < name.size() + 1) {
    if (ofn.nMaxFileTitle >= 1) ofn.lpstrFileTitle[0] = wchar_t(name.size() + 1);
    return FNERR_BUFFERTOOSMALL;
  }
  copy_out(ofn.lpstrFile, path);
  if (ofn.lpstrFileTitle) copy_out(ofn.lpstrFileTitle, name);
  ofn.nFileOffset = WORD(at.name);
  ofn.nFileExtension = WORD(at.extension);
  ofn.nFilterIndex = DWORD(type + 1);
  return 0;
}

}  // namespace ce::commdlg
