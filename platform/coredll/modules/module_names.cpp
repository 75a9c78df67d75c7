/*
 * Turns module names into host paths and into the short keys modules are compared by. Resolving
 * touches the file system and depends on the current directory, while matching is pure text work,
 * so the same name always gives the same key.
 */
#include "coredll/modules/module_names.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/ascii.h"
#include "coredll/modules/image.h"

namespace ce::modules {
namespace {

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string absolute_if_exists(const std::filesystem::path& p) {
  std::error_code ec;
  // The error_code forms report failure without throwing; a missing file, a directory or an
  // unreadable path all end as an empty string.
  if (!std::filesystem::is_regular_file(p, ec)) return {};
  std::filesystem::path c = std::filesystem::canonical(p, ec);
  return ec ? std::string() : c.string();
}

}  // namespace

std::string program_directory() {
  std::optional<LoadedImage> program = program_image();
  if (!program) return {};
  return std::filesystem::path(program->path).parent_path().string();
}

std::string resolve_module_path(std::string_view name) {
  std::string n(name);
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.find('/') != std::string::npos) {
    std::string found = absolute_if_exists(n);
    // A name with a folder is not searched for elsewhere; if no such file exists, it comes back
    // with only its slashes changed.
    return found.empty() ? n : found;
  }
  for (const std::string& dir : {program_directory(), std::filesystem::current_path().string()}) {
    if (dir.empty()) continue;
    if (std::string found = absolute_if_exists(std::filesystem::path(dir) / n); !found.empty()) return found;
  }
  return n;
}

std::string module_match_name(std::string_view path_or_name) {
  std::string n(path_or_name);
  std::replace(n.begin(), n.end(), '\\', '/');
  if (size_t slash = n.rfind('/'); slash != std::string::npos) n.erase(0, slash + 1);
  n = ascii_lowered<char>(n);
  if (ends_with(n, ".dll") || ends_with(n, ".exe")) {
    n.resize(n.size() - 4);
  } else if (size_t so = n.find(".so"); so != std::string::npos && (so + 3 == n.size() || n[so + 3] == '.')) {
    n.resize(so);  // libfoo.so and libfoo.so.1
    // Only names with a ".so" ending lose the prefix: "libfoo.so.1" gives "foo", but "libfoo.dll"
    // gives "libfoo".
    if (n.rfind("lib", 0) == 0) n.erase(0, 3);
  }
  return n;
}

}  // namespace ce::modules
