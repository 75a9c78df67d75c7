// The private device's launcher: resolves device paths through the program map, starts the
// programs, keeps their process objects and ends them when the reaper reports the exit.
//
// A private device cannot be shared with its children, so each child boots a private device
// of its own from the settings passed in its environment (see child_changes()); the children of
// a served device get its socket in CE_DEVICE and reach it instead (with CE_DEVICE_BOOT, the
// boot they belong to). The settings are CE_HIVE,
// CE_LOG, CE_CLOCK, CE_SCREEN and CE_ORIENTATION (the screen as it is now), CE_PROGRAMS,
// CE_FILES and CE_OEM_INFO; and for its start-up code CE_IMAGE (its device path), CE_COMMAND_LINE (its
// command line exactly as given) and CE_SHOW (the show command of its main window).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "device/core/device.h"
#include "base/command_line.h"
#include "device/processes/device_path.h"
#include "device/drivers/drivers.h"
#include "device/files/file_path.h"
#include "device/files/file_root.h"
#include "device/files/files.h"
#include "base/utf.h"
#include "device/processes/launcher.h"
#include "device/processes/program_map.h"
#include "device/processes/reaper.h"
#include "device/processes/spawn.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "winerror.h"

namespace ce::device {
namespace {

uint32_t error_of_errno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

class LocalLauncher final : public Launcher {
 public:
  LocalLauncher(Device& device, Objects& objects, Log& log, const BootOptions& options, ProgramMap map)
      : device_(device), objects_(objects), log_(log), options_(options), map_(std::move(map)) {}

  Launched launch(const std::string& path, const std::string& params, int show) override {
    LaunchRecord record{path, params, 0, "ok", 0};
    Launched out;
    std::optional<std::string> normal = normalise_program_path(path);
    std::optional<std::string> host;
    if (!normal) {
      record.error = ERROR_FILE_NOT_FOUND;
      record.result = path.empty() ? "no program named" : "the path leaves the device's root";
    } else {
      record.path = *normal;
      std::lock_guard lock(mutex_);
      host = map_.find(*normal);
      if (!host) host = program_in_files(*normal);
      if (!host) {
        record.error = ERROR_FILE_NOT_FOUND;
        record.result = "no program is mapped at this path";
      }
    }
    if (record.error == 0 && is_shared_library(*host)) {
      record.error = ERROR_BAD_EXE_FORMAT;
      record.result = *host + " is a library, not a program";
    }
    if (record.error == 0) {
      Spawned s = spawn_program(*host, split_command_line(params), environment_with(child_changes(*normal, params, show)));
      if (s.error != 0) {
        record.error = error_of_errno(s.error);
        record.result = "cannot start " + *host + ": " + std::strerror(s.error);
      } else {
        out = started(s.pid, *normal);
        record.pid = out.pid;
      }
    }
    out.error = record.error;
    finish(record);
    // Watched only now, so that the launch is logged before the program's end can be.
    if (out.pid) reaper_.watch(static_cast<pid_t>(out.pid), [this, id = out.process](int status) { ended(id, status); });
    return out;
  }

  bool terminate(ObjectId process, uint32_t exit_code) override {
    std::lock_guard lock(mutex_);
    auto it = children_.find(process);
    if (it == children_.end() || it->second.exit_code) return false;
    it->second.exit_code = exit_code;
    return ::kill(it->second.pid, SIGKILL) == 0;
  }

  std::vector<LaunchRecord> launches() const override {
    std::lock_guard lock(mutex_);
    return launches_;
  }

  std::vector<ProgramEntry> programs() const override {
    std::lock_guard lock(mutex_);
    std::vector<ProgramEntry> out;
    for (const auto& [device_path, host_path] : map_.entries()) out.push_back({device_path, host_path});
    return out;
  }

  bool set_program(const std::string& device_path, const std::string& host_path) override {
    std::lock_guard lock(mutex_);
    return map_.set(device_path, host_path);
  }

  std::optional<std::string> add_program(const std::string& device_path, const std::string& host_path) override {
    std::optional<std::string> normal = normalise_program_path(device_path);
    if (!normal) return "the device path " + device_path + " is not a program's path on the device";
    // The map file holds one entry a line, its sides trimmed.
    if (host_path.empty() || host_path.front() != '/' || host_path.find_first_of("\r\n") != std::string::npos ||
        host_path.back() == ' ' || host_path.back() == '\t')
      return "the host path \"" + host_path + "\" is not an absolute path a program map can hold";
    if (normal->find_first_of("=\r\n") != std::string::npos)
      return "the device path " + device_path + " cannot be written to a program map";
    std::lock_guard lock(mutex_);
    if (!options_.programs_path.empty()) {
      std::ifstream in(options_.programs_path, std::ios::binary);
      std::ostringstream text;
      if (in) text << in.rdbuf();
      if (auto problem = ProgramMap::write(options_.programs_path, ProgramMap::with_entry(text.str(), *normal, host_path)))
        return problem;
    }
    map_.set(*normal, host_path);
    log_.write("launcher: " + *normal + " maps to " + host_path);
    return std::nullopt;
  }

 private:
  struct Child {
    uint32_t pid = 0;
    std::string image;
    std::optional<uint32_t> exit_code;  // set by terminate()
  };

  // A program kept in the device's files (a host executable pushed there): its host path.
  std::optional<std::string> program_in_files(const std::string& device_path) {
    std::string folder = device_.files().root_folder();
    if (folder.empty()) return std::nullopt;
    FilePath path = parse_file_path(to_utf16(device_path));
    if (!path.ok() || path.parts.empty()) return std::nullopt;
    try {
      FileRoot::Place place = FileRoot(folder).locate(path.parts);
      if (place.error || !place.exists || !S_ISREG(place.st.st_mode)) return std::nullopt;
      // The folder was reached without following links, so its own path lies inside the files.
      char target[4096];
      std::string fd_path = "/proc/self/fd/" + std::to_string(place.folder.get());
      ssize_t n = ::readlink(fd_path.c_str(), target, sizeof target - 1);
      if (n <= 0) return std::nullopt;
      return std::string(target, size_t(n)) + "/" + place.name;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // What the child needs to boot a device like this one.
  std::vector<EnvChange> child_changes(const std::string& image, const std::string& params, int show) {
    Screen screen = device_.screen();
    auto opt = [](const std::string& v) { return v.empty() ? std::nullopt : std::optional<std::string>(v); };
    return {
        {"CE_DEVICE", opt(options_.device_socket)},
        {"CE_DEVICE_BOOT", options_.boot_id ? std::optional<std::string>(std::to_string(options_.boot_id)) : std::nullopt},
        {"CE_HIVE", opt(options_.hive_path)},
        {"CE_LOG", opt(options_.log_path)},
        {"CE_CLOCK", options_.virtual_clock ? std::optional<std::string>("virtual") : std::nullopt},
        {"CE_SCREEN", std::to_string(screen.width) + "x" + std::to_string(screen.height) + "@" +
                          std::to_string(screen.dpi)},
        {"CE_ORIENTATION", std::to_string(screen.orientation_degrees)},
        {"CE_PROGRAMS", opt(options_.programs_path)},
        {"CE_FILES", opt(options_.files_path)},
        {"CE_OEM_INFO", device_.drivers().oem_info()},
        {"CE_IMAGE", image},
        {"CE_COMMAND_LINE", params},
        {"CE_SHOW", std::to_string(show)},
    };
  }

  Launched started(pid_t pid, const std::string& image) {
    ObjectId id = objects_.create_process(static_cast<uint32_t>(pid), image);
    objects_.add_ref(id);  // the launcher's own, until the process ends
    {
      std::lock_guard lock(mutex_);
      children_[id] = {static_cast<uint32_t>(pid), image, std::nullopt};
    }
    return {0, id, static_cast<uint32_t>(pid)};
  }

  void ended(ObjectId id, int status) {
    Child child;
    {
      std::lock_guard lock(mutex_);
      auto it = children_.find(id);
      if (it == children_.end()) return;
      child = it->second;
      children_.erase(it);
    }
    // A program that returned gives its exit code; one ended by TerminateProcess the code asked
    // for; one killed by a signal 128 plus the signal number.
    uint32_t code = 0;
    if (child.exit_code) {
      code = *child.exit_code;
    } else if (WIFEXITED(status)) {
      code = static_cast<uint32_t>(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      code = 128 + static_cast<uint32_t>(WTERMSIG(status));
    }
    objects_.end_process(id, code);
    objects_.release(id);
    log_.write("process " + std::to_string(child.pid) + " " + child.image + " ended: " + std::to_string(code));
  }

  void finish(const LaunchRecord& record) {
    std::string line = "launch " + record.path + " \"" + record.params + "\": ";
    line += record.error == 0 ? record.result : "error " + std::to_string(record.error) + ": " + record.result;
    log_.write(line);
    std::lock_guard lock(mutex_);
    launches_.push_back(record);
  }

  Device& device_;
  Objects& objects_;
  Log& log_;
  BootOptions options_;

  mutable std::mutex mutex_;
  ProgramMap map_;
  std::vector<LaunchRecord> launches_;
  std::map<ObjectId, Child> children_;
  Reaper reaper_;  // last: stops before the state above goes
};

}  // namespace

std::unique_ptr<Launcher> make_local_launcher(Device& device, Objects& objects, Log& log, const BootOptions& options) {
  ProgramMap map = options.programs_path.empty() ? ProgramMap{} : ProgramMap::load(options.programs_path);
  return std::make_unique<LocalLauncher>(device, objects, log, options, std::move(map));
}

}  // namespace ce::device
