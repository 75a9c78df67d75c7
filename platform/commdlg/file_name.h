// What a file dialog accepts as a typed name, and the extension it adds to one without.
#pragma once

#include <string>
#include <string_view>

namespace ce::commdlg {

// Empty when `name` can be a file's name in a folder; otherwise why not (for the message box).
// A name is refused when empty, made of dots and spaces only, or holding \ / : * ? " < > | or a
// control character.
std::u16string name_problem(std::u16string_view name);

// `name` with ".EXT" added when it has no extension and `default_ext` is set (a leading dot of
// `default_ext` is not doubled).
std::u16string with_default_extension(std::u16string_view name, const wchar_t* default_ext);

// The offsets OPENFILENAMEW reports for a full path: of the name, and of the extension after its
// dot (the terminating NUL's offset when the name has none).
struct PathOffsets {
  size_t name = 0;
  size_t extension = 0;
};
PathOffsets path_offsets(std::u16string_view path);

}  // namespace ce::commdlg
