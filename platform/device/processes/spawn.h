// Starting a host program directly (posix_spawn, never a shell) with a prepared environment.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ce::device {

struct Spawned {
  pid_t pid = 0;
  int error = 0;  // errno when the program could not be started
};

// argv[0] is `program` itself, followed by `args`; `env` holds NAME=VALUE strings.
Spawned spawn_program(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env);

// Whether `path` is a shared library rather than a program: an ELF object file of the shared
// kind with no program interpreter. Such a file can be mapped by a program but not run; the
// kernel would start it and it would crash at once.
bool is_shared_library(const std::string& path);

// This process's environment with changes applied: a value replaces or adds the variable,
// nothing removes it.
using EnvChange = std::pair<std::string, std::optional<std::string>>;
std::vector<std::string> environment_with(const std::vector<EnvChange>& changes);

}  // namespace ce::device
