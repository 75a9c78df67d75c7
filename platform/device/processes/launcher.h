// Starting programs: the device's program map (device path -> host executable), the processes it
// started, and the list of every launch, successful or not.
//
// A device path names a program inside the device ("\windows\battpanel.exe"). It is normalised
// before the lookup: '/' counts as '\', "." and empty segments drop out, ".." removes the segment
// before it, ASCII letters compare without regard to case, and a bare name ("peghelp") means
// "\windows\peghelp.exe". A path the map does not name is looked for in the device's files
// (files/files.h): a host executable kept there, at that place, runs (a program built with
// ce-c++ and pushed to "\Program Files\x\x.exe", say). A path that would climb above the
// device's root, or that neither names, fails with ERROR_FILE_NOT_FOUND. Programs are started directly (never through a host
// shell) with their arguments split as the platform splits a command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/kernel/objects.h"

namespace ce::device {

struct Launched {
  uint32_t error = 0;     // 0 on success, else a platform error code
  ObjectId process = 0;   // the process object, with one reference for the caller
  uint32_t pid = 0;
};

// One launch as `cectl launches` prints it.
struct LaunchRecord {
  std::string path;    // the normalised device path (the path as given when it has none)
  std::string params;  // UTF-8, as given
  uint32_t error = 0;
  std::string result;  // "ok" or what went wrong
  uint32_t pid = 0;
};

struct ProgramEntry {
  std::string device_path;  // normalised
  std::string host_path;    // absolute
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program at `path` with the command-line arguments `params` (UTF-8) and the show
  // command its main window is to take. Every call is logged ("launch \windows\x.exe "params":
  // ok" or the error) and listed.
  virtual Launched launch(const std::string& path, const std::string& params, int show) = 0;
  // Ends a process this device started; its exit code becomes `exit_code`. False when the
  // process is unknown or has already ended.
  virtual bool terminate(ObjectId process, uint32_t exit_code) = 0;
  virtual std::vector<LaunchRecord> launches() const = 0;
  virtual std::vector<ProgramEntry> programs() const = 0;
  // Adds or replaces a map entry; false when the device path is not a valid one or the host
  // path is not absolute.
  virtual bool set_program(const std::string& device_path, const std::string& host_path) = 0;
  // Adds or replaces a map entry for good: it is also written to the program map file the device
  // was booted with, when it has one (a device without one keeps it until it stops). Nothing
  // when done, else what was wrong (the map and its file are then as they were).
  virtual std::optional<std::string> add_program(const std::string& device_path, const std::string& host_path) = 0;
};

}  // namespace ce::device
