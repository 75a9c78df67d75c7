#include "device/registry/hive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ce::device::reg {
namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  bool reset() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string describe(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool read_hive(const std::string& path, std::string& text, bool& exists, std::string& error) {
  text.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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
  std::string temp = path + ".tmp" + std::to_string(::getpid());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    error = describe("cannot create", temp);
    return false;
  }
  auto abandon = [&](const std::string& what) {
    error = describe(what, temp);
    fd.reset();
    ::unlink(temp.c_str());
    return false;
  };
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abandon("cannot write");
    done += size_t(n);
  }
  if (::fsync(fd.get()) != 0) return abandon("cannot sync");
  if (!fd.reset()) return abandon("cannot close");
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = describe("cannot replace registry hive", path);
    ::unlink(temp.c_str());
    return false;
  }
  Fd folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0 || ::fsync(folder.get()) != 0) {
    error = describe("cannot sync the folder of", path);
    return false;
  }
  return true;
}

}  // namespace ce::device::reg
