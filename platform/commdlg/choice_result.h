// Writing a file dialog's choice back into the caller's OPENFILENAMEW.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string_view>

namespace ce::commdlg {

// Fills lpstrFile (the full path), lpstrFileTitle (the name), nFileOffset, nFileExtension and
// nFilterIndex (`type` is 0-based). Returns 0, or FNERR_BUFFERTOOSMALL with nothing written but
// the first WORD of the buffer that is too small: the characters it needs, the NUL included.
DWORD write_choice(OPENFILENAMEW& ofn, std::u16string_view path, size_t type);

}  // namespace ce::commdlg
