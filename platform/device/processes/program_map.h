// The program map of a private device: which host executable a device path starts.
//
// The file (named by CE_PROGRAMS) holds one entry a line:
//
//   # the battery program
//   \windows\battpanel.exe = /opt/handset/bin/powerprops
//   \windows\peghelp.exe   = bin/helpviewer
//
// Blank lines and lines starting with '#' or ';' are ignored. The device path is normalised as
// launcher.h describes; a host path that is not absolute is taken relative to the folder of
// the map file. A line without '=', with an empty side, a device path that leaves the root, or
// a device path given twice is an error naming the file and the line.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ce::device {

class ProgramMap {
 public:
  // Reads a map file; throws std::runtime_error naming the file (and the line) on a problem.
  static ProgramMap load(const std::string& path);
  // Parses map text; `origin` names the source in messages, `folder` anchors relative host
  // paths.
  static ProgramMap parse(std::string_view text, const std::string& origin, const std::string& folder);

  // The host executable of a normalised device path.
  std::optional<std::string> find(const std::string& device_path) const;
  // False when the device path is invalid or the host path is not absolute.
  bool set(const std::string& device_path, const std::string& host_path);
  const std::map<std::string, std::string>& entries() const { return entries_; }

  // Map text with the entry of `device_path` (normalised) mapping to `host_path`: the line that
  // maps it now is replaced, or a line is added at the end; every other line stays as it is.
  static std::string with_entry(std::string_view text, const std::string& device_path, const std::string& host_path);
  // Writes `text` to the map file at `path` under a temporary name renamed into place, so the
  // file holds the old map or the whole new one; the reason when it cannot.
  static std::optional<std::string> write(const std::string& path, std::string_view text);

 private:
  std::map<std::string, std::string> entries_;  // normalised device path -> host path
};

}  // namespace ce::device
