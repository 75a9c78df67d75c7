/*
 * Makes a device folder from an image folder, or leaves a folder that already has content as it
 * is. prepare_device_folder tells the cases apart, creates the folder where needed and hands it to
 * build. That parses the program map, imports the .reg files into a new hive, copies the shipped
 * files and writes the resolved map last. The first failure ends build with a reason, and
 * prepare_device_folder then removes what was written.
 */
#include "device_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "device/core/device.h"
#include "device/processes/program_map.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

#ifndef CE_IMAGE_DIR
#define CE_IMAGE_DIR ""
#endif

namespace fs = std::filesystem;

namespace ce::image {
namespace {

// Keeps no text, but still numbers the messages from 1 upwards for callers that use the result of
// write.
class QuietLog final : public ce::device::Log {
 public:
  uint64_t write(std::string_view) override { return ++n_; }
  std::vector<ce::device::LogEntry> since(uint64_t) const override { return {}; }

 private:
  uint64_t n_ = 0;
};

bool read_file(const fs::path& p, std::string& text) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The image's .reg files, device.reg first.
std::vector<fs::path> reg_files(const fs::path& image) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(image))
    if (e.is_regular_file() && e.path().extension() == ".reg") files.push_back(e.path());
  // A directory is listed in no fixed order, so sorting makes the import order repeatable. When
  // just one of the two is device.reg, da decides; otherwise the names do: a.reg, device.reg,
  // b.reg becomes device.reg, a.reg, b.reg.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    bool da = a.filename() == "device.reg", db = b.filename() == "device.reg";
    return da != db ? da : a.filename() < b.filename();
  });
  return files;
}

bool build(const fs::path& dir, const fs::path& image, const std::string& bin_dir, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string text;
  ce::device::ProgramMap map;
  fs::path map_file = image / kProgramMapFile;
  // The map is optional: without it the entries stay empty and the new map holds only its heading
  // line. A malformed one makes parse throw, which becomes an ordinary failure here.
  if (fs::exists(map_file)) {
    if (!read_file(map_file, text)) return fail("cannot read " + map_file.string());
    try {
      map = ce::device::ProgramMap::parse(text, map_file.string(), bin_dir);
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  QuietLog log;
  auto registry = ce::device::make_local_registry((dir / kHiveFile).string(), log);
  for (const fs::path& reg : reg_files(image)) {
    if (!read_file(reg, text)) return fail("cannot read " + reg.string());
    std::string why;
    if (registry->import_reg(text, why) != 0) return fail(reg.string() + ": " + why);
  }
  // Flushing explicitly lets a hive that cannot be written fail the build.
  if (registry->flush_all() != 0) return fail("cannot write the registry hive in " + dir.string());
  // The files the handset ships with (the help files in \Windows), under the device's root.
  std::error_code copy_ec;
  if (fs::is_directory(image / kFilesFolder, copy_ec)) {
    fs::copy(image / kFilesFolder, dir / kFilesFolder, fs::copy_options::recursive, copy_ec);
    if (copy_ec) return fail("cannot copy the image's files into " + dir.string() + ": " + copy_ec.message());
  }
  std::ofstream out(dir / kProgramMapFile);
  out << "# Made from " << map_file.string() << "\n";
  for (const auto& [device_path, host_path] : map.entries()) out << device_path << " = " << host_path << "\n";
  // Closing writes out what is still buffered, so the stream must be tested after it to notice a
  // full disk.
  out.close();
  if (!out) return fail("cannot write " + (dir / kProgramMapFile).string());
  std::error_code ec;
  fs::permissions(dir / kProgramMapFile, fs::perms::owner_read | fs::perms::owner_write, ec);
  return true;
}

}  // namespace

std::string default_image_folder() { return CE_IMAGE_DIR; }

std::string executable_folder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

bool prepare_device_folder(const std::string& dir_text, const std::string& image_dir, const std::string& bin_dir,
                           bool* created, std::string* error) {
  if (created) *created = false;
  std::error_code ec;
  fs::path dir(dir_text);
  // Only an absent path or an empty folder goes on to be built. A folder with anything in it
  // counts as a device and its content is not examined; anything else at that path is an error.
  if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
    if (fs::is_directory(dir, ec)) return true;
    if (error) *error = dir_text + " is not a folder";
    return false;
  }
  if (!fs::is_directory(image_dir, ec)) {
    if (error) *error = "no device image at " + image_dir;
    return false;
  }
  // Remembered for the clean-up: an empty folder that was there before the call stays after a
  // failed build.
  bool made = !fs::exists(dir, ec);
  if (made) {
    // The device folder is its user's alone, like everything in it.
    if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
    // mkdir sets the mode as it creates the folder, so there is no moment with wider access. If
    // making the parents failed, mkdir is not tried and ec holds the reason instead of errno.
    if (ec || ::mkdir(dir.c_str(), 0700) != 0) {
      if (error) *error = "cannot create " + dir_text + ": " + (ec ? ec.message() : std::strerror(errno));
      return false;
    }
  }
  if (!build(dir, image_dir, bin_dir, error)) {
    // Nothing half-made stays behind.
    fs::remove(dir / kHiveFile, ec);
    fs::remove(dir / kProgramMapFile, ec);
    fs::remove_all(dir / kFilesFolder, ec);
    // This remove takes only an empty folder, so it has to follow the removal of the contents.
    if (made) fs::remove(dir, ec);
    return false;
  }
  if (created) *created = true;
  return true;
}

}  // namespace ce::image
