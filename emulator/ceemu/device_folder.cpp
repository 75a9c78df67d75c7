#include "device_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "../image/device_folder.h"

namespace ceemu {

namespace fs = std::filesystem;

namespace {

// Takes away what group and others may do with `path` when it is this user's.
void make_owner_only(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid() || !(st.st_mode & 077)) return;
  if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) ::chmod(path.c_str(), st.st_mode & 07700);
}

// The device folder and the files it keeps (the hive, its copies, the log, the program map)
// are private to their user, also in a folder an earlier version or a hand made.
void keep_private(const std::string& dir) {
  make_owner_only(dir);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) make_owner_only(entry.path().string());
}

}  // namespace

DeviceFolder open_device_folder(const std::string& dir) {
  std::error_code ec;
  const char* override_image = std::getenv("CE_IMAGE_DIR");
  std::string image = override_image && *override_image ? override_image : ce::image::default_image_folder();
  bool created = false;
  std::string error;
  if (!ce::image::prepare_device_folder(dir, image, ce::image::executable_folder(), &created, &error)) {
    throw std::runtime_error(error);
  }
  if (!fs::is_directory(dir, ec)) throw std::runtime_error(dir + " is not a folder");
  DeviceFolder f;
  f.dir = fs::absolute(dir).lexically_normal().string();
  keep_private(f.dir);
  f.hive = f.dir + "/registry.reg";
  f.log = f.dir + "/device.log";
  f.time = f.dir + "/time.txt";
  f.files = f.dir + "/files";
  f.socket = f.dir + "/run/ceemu.sock";
  if (fs::exists(f.dir + "/programs.map", ec)) f.programs = f.dir + "/programs.map";
  return f;
}

ce::device::transport::Fd lock_device_folder(const DeviceFolder& folder) {
  std::string run = folder.dir + "/run";
  if (auto bad = ce::device::transport::make_private_folder(run)) throw std::runtime_error(*bad);
  std::string path = run + "/ceemu.lock";
  // Close-on-exec: the programs the device starts must not keep the lock after ceemu has gone.
  ce::device::transport::Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd) throw std::runtime_error("cannot open the lock " + path + ": " + std::strerror(errno));
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) throw std::runtime_error("the device in " + folder.dir + " is served by another ceemu already");
    throw std::runtime_error("cannot lock " + path + ": " + std::strerror(errno));
  }
  return fd;
}

}  // namespace ceemu
