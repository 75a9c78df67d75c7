/*
 * Loads one text file, replaces it in a way a crash cannot tear, and looks after the files such
 * replacing leaves beside it. A replacement goes through a temporary sibling whose name ends in
 * the writer's process id; the clean-up takes that id back out of the name to judge whether its
 * writer can still be at work, so both build the name with the same helper. The copy kept of a bad
 * file is a hard link where possible, else bytes read back with the same reader that loads the
 * file. Failures are told through the return value, with a message where there is an error
 * argument.
 */
#include "device/registry/hive_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/fd.h"

namespace ce::device::reg {
namespace {

// Reads errno, so it has to run before any other call that may overwrite it, such as a close or an
// unlink.
std::string describe(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  // A bare "a.reg" lies in ".", and "/a.reg" lies in "/": cutting at the slash would give an empty
  // path there, which cannot be opened.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string file_name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporary_of(const std::string& path, pid_t pid) { return path + ".tmp" + std::to_string(pid); }

// Signal 0 delivers nothing and only checks the process. EPERM means that it exists but belongs to
// another user, so it counts as running.
bool process_runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Writes all of `text` to `fd`.
bool write_all(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write may take only part of the bytes; the next round goes on after those taken.
    done += size_t(n);
  }
  return true;
}

}  // namespace

bool read_hive(const std::string& path, std::string& text, bool& exists, std::string& error) {
  text.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // Only ENOENT counts as no file. Any other failure leaves `exists` true, so that the caller does
  // not start empty and later save over a hive it merely could not open.
  exists = fd.get() >= 0 || errno != ENOENT;
  if (fd.get() < 0) {
    if (exists) error = describe("cannot open registry hive", path);
    return false;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = describe("cannot read registry hive", path);
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, size_t(n));
  }
}

bool write_hive_file(const std::string& path, std::string_view text, std::string& error) {
  std::string temp = temporary_of(path, ::getpid());
  // O_TRUNC empties a leftover of an earlier process that had the same id, which the clean-up
  // skips as this process's own.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    error = describe("cannot create", temp);
    return false;
  }
  auto abandon = [&](const std::string& what) {
    // The message comes first, while errno still belongs to the step that failed.
    error = describe(what, temp);
    fd.reset();
    ::unlink(temp.c_str());
    return false;
  };
  if (!write_all(fd.get(), text)) return abandon("cannot write");
  // The bytes must reach the disk before the rename does, or a crash could leave the final name on
  // an incomplete file.
  if (::fsync(fd.get()) != 0) return abandon("cannot sync");
  if (!fd.close()) return abandon("cannot close");
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = describe("cannot replace registry hive", path);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is a change to the folder, so it lasts through a crash only once the folder is
  // synced. A failure here returns false although the new file is already in place.
  Fd folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0 || ::fsync(folder.get()) != 0) {
    error = describe("cannot sync the folder of", path);
    return false;
  }
  return true;
}

std::vector<std::string> remove_stale_temporaries(const std::string& path) {
  std::vector<std::string> removed;
  std::string prefix = file_name_of(path) + ".tmp";
  DIR* raw = ::opendir(folder_of(path).c_str());
  if (!raw) return removed;
  std::unique_ptr<DIR, int (*)(DIR*)> folder(raw, ::closedir);
  while (dirent* entry = ::readdir(folder.get())) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    std::string_view digits = name.substr(prefix.size());
    // At most nine digits keep the number within a 32-bit pid_t: 999999999 fits. A name such as
    // "a.reg.tmp12x" is not one of these temporaries and stays.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    pid_t pid = pid_t(std::stol(std::string(digits)));
    if (pid <= 0 || pid == ::getpid() || process_runs(pid)) continue;
    std::string temp = temporary_of(path, pid);
    if (::unlink(temp.c_str()) == 0) removed.push_back(temp);
  }
  return removed;
}

std::string keep_bad_copy(const std::string& path, std::string& error) {
  for (int n = 1; n < 10000; ++n) {
    std::string copy = path + ".bad-" + std::to_string(n);
    // Linking fails with EEXIST when the name is taken, so finding a free N and claiming it is one
    // step. A later rename over `path` leaves the linked file's contents alone.
    if (::link(path.c_str(), copy.c_str()) == 0) {
      ::chmod(copy.c_str(), 0600);
      return copy;
    }
    if (errno == EEXIST) continue;
    // No hard links here: copy the bytes instead.
    std::string text;
    bool exists = false;
    if (!read_hive(path, text, exists, error)) return {};
    // O_EXCL claims the name as the link would have; if it was taken meanwhile, the next N is
    // tried.
    Fd fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0 && errno == EEXIST) continue;
    if (fd.get() < 0) {
      error = describe("cannot keep a copy as", copy);
      return {};
    }
    if (!write_all(fd.get(), text) || ::fsync(fd.get()) != 0) {
      error = describe("cannot keep a copy as", copy);
      ::unlink(copy.c_str());
      return {};
    }
    return copy;
  }
  error = "cannot keep a copy of " + path + ": every name " + path + ".bad-N is taken";
  return {};
}

}  // namespace ce::device::reg
