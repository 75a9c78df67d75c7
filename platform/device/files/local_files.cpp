// The files of a device in this process. The folder is made when first asked for: the one the
// boot options name (made with its parents when missing), or, when they name none, a new
// temporary folder that this device removes when it goes.
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "device/core/device.h"
#include "device/files/files.h"
#include "device/files/share_table.h"
#include "device/kernel/log.h"

namespace ce::device {
namespace {

namespace fs = std::filesystem;

class LocalFiles final : public Files {
 public:
  LocalFiles(std::string folder, Log& log) : folder_(std::move(folder)), log_(log) {}
  ~LocalFiles() override { shutdown(); }

  void shutdown() override {
    std::lock_guard lock(mutex_);
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
    temporary_ = false;
    ready_ = false;
    ended_ = true;  // no new temporary folder after the device is done
  }

  std::string root_folder() override {
    std::lock_guard lock(mutex_);
    if (ended_ || (!ready_ && !make())) return {};
    return folder_;
  }

  uint64_t open_share(uint64_t dev, uint64_t ino, uint32_t access, uint32_t share) override {
    return table_.open({dev, ino}, access, share);
  }
  bool close_share(uint64_t id) override { return table_.close(id); }

 private:
  bool make() {
    if (folder_.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ce-files-XXXXXX";
      if (!::mkdtemp(pattern.data())) {
        log_.write("files: cannot make a temporary folder for the device's files: " + std::string(std::strerror(errno)));
        return false;
      }
      folder_ = pattern;
      temporary_ = true;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_, ec)) {
      log_.write("files: cannot make the device's files at " + folder_ + ": " + (ec ? ec.message() : "not a folder"));
      return false;
    }
    ::chmod(folder_.c_str(), 0700);
    for (const char* name : kStandardFolders) {
      fs::path p = fs::path(folder_) / name;
      // A standard folder a user replaced by a file stays as it is; the device never deletes.
      if (!fs::exists(fs::symlink_status(p, ec))) ::mkdir(p.c_str(), 0700);
    }
    ready_ = true;
    return true;
  }

  std::mutex mutex_;
  std::string folder_;
  Log& log_;
  bool ready_ = false;
  bool temporary_ = false;
  bool ended_ = false;
  ShareTable table_;
};

}  // namespace

std::unique_ptr<Files> make_local_files(const std::string& folder, Log& log) {
  return std::make_unique<LocalFiles>(folder, log);
}

}  // namespace ce::device
