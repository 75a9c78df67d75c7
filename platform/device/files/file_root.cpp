#include "device/files/file_root.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "base/utf.h"
#include "device/files/file_path.h"
#include "winerror.h"

namespace ce::device {
namespace {

// Calls `take(host name, UTF-16 name)` for each entry of an open folder whose name is valid
// UTF-8, until it returns true.
template <class F>
void scan(int folder, F take) {
  int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    ::close(copy);
    return;
  }
  while (struct dirent* e = ::readdir(dir)) {
    std::string_view host = e->d_name;
    if (host == "." || host == "..") continue;
    bool ill_formed = false;
    std::u16string name = to_utf16(host, &ill_formed);
    if (!ill_formed && take(e->d_name, std::move(name))) break;
  }
  ::closedir(dir);
}

// The host name of an entry of `folder` that is `part` on the handset, if there is one. Links
// count, so that one spelled in another case is refused like the link itself.
bool find_entry(int folder, const std::u16string& part, std::string& name, struct stat& st) {
  std::string exact = to_utf8(part);
  if (::fstatat(folder, exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    name = exact;
    return true;
  }
  bool found = false;
  scan(folder, [&](const char* host, std::u16string n) {
    if (!same_file_name(n, part) || ::fstatat(folder, host, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    name = host;
    return found = true;
  });
  return found;
}

}  // namespace

int open_beneath(int folder, const std::string& name, int flags, mode_t mode) {
  return ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

FileRoot::FileRoot(const std::string& host_folder) : host_folder_(host_folder) {
  root_.reset(::open(host_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root_) {
    std::string why = "cannot open the device's files at ";
    why.append(host_folder).append(": ").append(std::strerror(errno));
    throw std::runtime_error(why);
  }
}

FileRoot::Place FileRoot::locate(const std::vector<std::u16string>& parts) const {
  Place out;
  out.folder.reset(::fcntl(root_.get(), F_DUPFD_CLOEXEC, 0));
  if (!out.folder) {
    out.error = ERROR_TOO_MANY_OPEN_FILES;
    return out;
  }
  if (parts.empty()) {
    out.name.assign(1, '.');
    out.exists = ::fstat(out.folder.get(), &out.st) == 0;
    return out;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name;
    struct stat st {};
    bool found = find_entry(out.folder.get(), parts[i], name, st);
    // A link, a socket or a device node is nothing the handset can open.
    if (found && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
      out.error = ERROR_ACCESS_DENIED;
      return out;
    }
    if (i + 1 == parts.size()) {
      out.name = found ? name : to_utf8(parts[i]);
      out.exists = found;
      out.st = st;
      return out;
    }
    if (!found || !S_ISDIR(st.st_mode)) {
      out.error = ERROR_PATH_NOT_FOUND;
      return out;
    }
    Fd next(open_beneath(out.folder.get(), name, O_RDONLY | O_DIRECTORY));
    if (!next) {
      out.error = errno == ELOOP ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
      return out;
    }
    out.folder = std::move(next);
  }
  return out;
}

std::vector<FileRoot::Listed> FileRoot::list(int folder) {
  std::vector<Listed> out;
  scan(folder, [&](const char* host, std::u16string name) {
    FilePath check = parse_file_path(name);
    if (!check.ok() || check.parts.size() != 1 || check.parts[0] != name) return false;
    Listed l{std::move(name), host, {}};
    if (::fstatat(folder, host, &l.st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISREG(l.st.st_mode) || S_ISDIR(l.st.st_mode)) out.push_back(std::move(l));
    return false;
  });
  return out;
}

}  // namespace ce::device
