// The "Type" choices of a file dialog: lpstrFilter's pairs of description and patterns, and the
// matching of a file name against a pattern list such as "*.txt;*.doc".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce::commdlg {

struct FileType {
  std::u16string description;
  std::vector<std::u16string> patterns;  // each "*.txt", "a?c.*" ...; never empty
};

// The pairs of a double-NUL-terminated filter. A null filter gives one "All files" type. A
// description without patterns, or patterns that are blank, is refused: nullopt, with what and
// where in *error.
std::optional<std::vector<FileType>> parse_filter(const wchar_t* filter, std::u16string* error);

// `*` any run of characters, `?` any one; letters compared without case. "*.*" matches every
// name, with an extension or without.
bool matches_pattern(std::u16string_view name, std::u16string_view pattern);
bool matches_type(std::u16string_view name, const FileType& type);

// The 0-based type a 1-based nFilterIndex picks: 0 (the custom filter) and out-of-range
// indexes fall back to the first.
size_t start_type(unsigned long filter_index, size_t count);

}  // namespace ce::commdlg
