// Host paths of modules: where a library named without a folder is looked for, and the names
// GetModuleHandleW matches ("todayplug.dll", "coredll" and "libcoredll.so" name the same
// modules as their files do).
#pragma once

#include <string>
#include <string_view>

namespace ce::modules {

// A library name as given (UTF-8, '\' taken as '/'), made absolute when the file exists: a name
// without a folder is looked for next to the program, then in the current directory.
std::string resolve_module_path(std::string_view name);

// The name a module is matched by: the file name in lower case, without a ".dll", ".exe" or
// ".so" ending, and without the "lib" prefix of a ".so".
std::string module_match_name(std::string_view path_or_name);

std::string program_directory();

}  // namespace ce::modules
