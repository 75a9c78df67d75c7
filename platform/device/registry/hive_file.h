// Reading the hive file and replacing it atomically.
#pragma once

#include <string>
#include <string_view>

namespace ce::device::reg {

// Reads the whole file. Returns false with `exists` false when there is no file, or with an
// error message when it exists but cannot be read.
bool read_hive(const std::string& path, std::string& text, bool& exists, std::string& error);

// Writes a temporary file beside `path`, syncs it, renames it over `path` and syncs the folder,
// so that a crash leaves either the old file or the new one, never a mixture.
bool write_hive_file(const std::string& path, std::string_view text, std::string& error);

}  // namespace ce::device::reg
