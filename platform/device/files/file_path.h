// The handset's file names, checked and split before anything reaches the host.
//
// The handset has no drives and no current folder: every path is taken from the root "\", a
// relative one too. '\' separates the parts and '/' counts as '\'; empty parts and "." drop out
// and ".." removes the part before it. A path is refused with ERROR_INVALID_NAME when ".."
// climbs above the root, or when a part holds a control character or one of : * ? < > | "
// (wildcards are allowed in the last part where a search asks for them), ends in a dot or a
// space, or is a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an
// extension); and with ERROR_FILENAME_EXCED_RANGE when a part is longer than 255 characters or
// the whole path than MAX_PATH. An empty path is ERROR_PATH_NOT_FOUND.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ce::device {

struct FilePath {
  uint32_t error = 0;                // 0, or the platform error that refuses the path
  std::vector<std::u16string> parts;  // from the root down; empty for the root itself
  bool ok() const { return error == 0; }
};

enum class Wildcards : uint8_t { Refused, InLastPart };

FilePath parse_file_path(std::u16string_view path, Wildcards wildcards = Wildcards::Refused);

// The path's device form: "\My Documents\a.txt" ("\" for the root).
std::u16string join_file_path(const std::vector<std::u16string>& parts);

// Whether two names are the same on the handset: letters (of ASCII and Latin-1) compare without
// regard to case.
bool same_file_name(std::u16string_view a, std::u16string_view b);
// The name with those letters in lower case, for ordering names as the handset compares them.
std::u16string folded_file_name(std::u16string_view name);

// Whether `name` matches `pattern` with '*' (any run) and '?' (any one character), without
// regard to case. "*.*" matches every name, with or without a dot.
bool file_name_matches(std::u16string_view pattern, std::u16string_view name);

}  // namespace ce::device
