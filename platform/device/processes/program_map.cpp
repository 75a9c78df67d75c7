/*
 * Turns map text into a table from normalised device path to host path, and edits that text
 * without losing what a person wrote in it. load() reads the file and hands its text to parse(),
 * which stops at the first bad line. with_entry() and write() work on text and file alone, so a
 * caller changing a map for good also calls set() for the table in memory. Every key passes
 * through normalise_program_path() on its way in, while find() compares the string exactly as
 * given.
 */
#include "device/processes/program_map.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "device/processes/device_path.h"

namespace ce::device {
namespace {

// '\r' is cut only at the end, where a CRLF file leaves it once the text is split at '\n'.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

ProgramMap ProgramMap::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the program map " + path);
  std::ostringstream text;
  text << in.rdbuf();
  // Made absolute here so that entries keep their meaning if the working directory changes: with
  // "maps/p.map" read in /srv, "bin/x" becomes /srv/maps/bin/x.
  std::string folder = std::filesystem::absolute(path).lexically_normal().parent_path().string();
  return parse(text.str(), path, folder);
}

ProgramMap ProgramMap::parse(std::string_view text, const std::string& origin, const std::string& folder) {
  ProgramMap map;
  size_t line_no = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_no;
    // Always throws, so the code after each check can rely on it: `eq` is a real position and
    // `normal` holds a value.
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(origin + ":" + std::to_string(line_no) + ": " + what);
    };
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) fail("expected \"DEVICE-PATH = HOST-PATH\"");
    std::string_view device = trim(line.substr(0, eq));
    std::string_view host = trim(line.substr(eq + 1));
    if (device.empty()) fail("the device path is empty");
    if (host.empty()) fail("the host path is empty");
    std::optional<std::string> normal = normalise_program_path(device);
    if (!normal) fail("the device path " + std::string(device) + " leaves the device's root");
    std::string host_path = host.front() == '/' ? std::string(host) : folder + "/" + std::string(host);
    // emplace() leaves an existing key alone and reports it, so "a" and "\WINDOWS\A.EXE" collide
    // here as \windows\a.exe.
    if (!map.entries_.emplace(*normal, host_path).second) fail(*normal + " is mapped twice");
  }
  return map;
}

std::string ProgramMap::with_entry(std::string_view text, const std::string& device_path, const std::string& host_path) {
  const std::string entry = device_path + " = " + host_path;
  std::string out;
  bool replaced = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view line = trim(raw);
    size_t eq = line.find('=');
    const bool entry_line = !line.empty() && line.front() != '#' && line.front() != ';' && eq != std::string_view::npos;
    // A line whose path does not normalise gives nullopt, which equals no string, so it is kept as
    // it stands.
    if (entry_line && normalise_program_path(trim(line.substr(0, eq))) == device_path) {
      // The first matching line takes the new entry and later ones are dropped, since parse()
      // would refuse the duplicate.
      if (!replaced) out += entry + "\n";
      replaced = true;
    } else {
      out.append(raw);
      // Also ends a last line that had no newline, so that an entry added below starts on its own
      // line.
      out += '\n';
    }
  }
  if (!replaced) out += entry + "\n";
  return out;
}

std::optional<std::string> ProgramMap::write(const std::string& path, std::string_view text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test because buffered text may fail to reach the disk only at this point.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      return "cannot write " + temp;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = std::strerror(errno);
    std::remove(temp.c_str());
    return "cannot replace " + path + ": " + why;
  }
  return std::nullopt;
}

std::optional<std::string> ProgramMap::find(const std::string& device_path) const {
  auto it = entries_.find(device_path);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool ProgramMap::set(const std::string& device_path, const std::string& host_path) {
  std::optional<std::string> normal = normalise_program_path(device_path);
  if (!normal || host_path.empty() || host_path.front() != '/') return false;
  entries_[*normal] = host_path;
  return true;
}

}  // namespace ce::device
