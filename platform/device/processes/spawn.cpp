/*
 * Starts host programs and prepares what that needs: a check that a file is not a mere library,
 * and the environment block. The three functions share no state; a caller runs the check first,
 * then passes the built environment to the spawn.
 */
#include "device/processes/spawn.h"

#include <elf.h>
#include <signal.h>
#include <spawn.h>

#include <algorithm>
#include <cstring>
#include <fstream>

extern char** environ;

namespace ce::device {

Spawned spawn_program(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env) {
  // These arrays only borrow the strings' memory, so `program`, `args` and `env` must stay
  // unchanged until posix_spawn() returns.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // The child starts with no blocked signals and default handling of the usual ones, whatever
  // the launching thread had.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so a parent ignoring SIGPIPE would otherwise pass
  // that on.
  for (int s : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGCHLD, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  // The path is used as given, with no PATH search, and the error is the return value rather than
  // errno.
  int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return {0, rc};
  return {pid, 0};
}

bool is_shared_library(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Elf64_Ehdr h{};
  // A file too short for the header, such as a small script, is not called a library; starting it
  // then decides.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  // Position-independent programs are ET_DYN as well, so the type alone settles nothing and the
  // program headers must be read.
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS64 || h.e_type != ET_DYN)
    return false;
  if (h.e_phentsize != sizeof(Elf64_Phdr) || h.e_phnum == 0 || h.e_phnum > 4096) return false;
  for (unsigned i = 0; i < h.e_phnum; ++i) {
    Elf64_Phdr ph{};
    // Headers lie one after another from e_phoff: with 56-byte entries and an offset of 64, entry
    // 2 is at 176.
    in.seekg(std::streamoff(h.e_phoff + uint64_t(i) * sizeof ph));
    if (!in.read(reinterpret_cast<char*>(&ph), sizeof ph)) return false;
    if (ph.p_type == PT_INTERP) return false;  // a position-independent program
  }
  return true;
}

std::vector<std::string> environment_with(const std::vector<EnvChange>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    // The whole name is compared, so a change to CE_DEVICE leaves CE_DEVICE_BOOT alone.
    std::string name = entry.substr(0, entry.find('='));
    bool changed = std::any_of(changes.begin(), changes.end(), [&](const EnvChange& c) { return c.first == name; });
    if (!changed) env.push_back(std::move(entry));
  }
  for (const auto& [name, value] : changes) {
    // A change without a value adds nothing, and the loop above has already left the inherited
    // variable out.
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

}  // namespace ce::device
