// Reading the hive file and replacing it atomically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ce::device::reg {

// Reads the whole file. Returns false with `exists` false when there is no file, or with an
// error message when it exists but cannot be read.
bool read_hive(const std::string& path, std::string& text, bool& exists, std::string& error);

// Writes a temporary file beside `path` (`path`.tmpPID, readable by this user only), syncs it,
// renames it over `path` and syncs the folder, so that a crash leaves either the old file or
// the new one, never a mixture.
bool write_hive_file(const std::string& path, std::string_view text, std::string& error);

// Removes the temporaries beside `path` that processes which no longer run left behind (killed
// while saving); returns the names of those removed. One of a running process is left alone.
std::vector<std::string> remove_stale_temporaries(const std::string& path);

// Keeps the file as it is now beside itself, as `path`.bad-N with the first free N, so that a
// later save over `path` loses nothing of it. Returns the copy's path, or empty with `error`.
std::string keep_bad_copy(const std::string& path, std::string& error);

}  // namespace ce::device::reg
