// The program map of a private device and the device path rules behind it. A refused map names
// its origin and a line that exists; an accepted one maps normalised device paths (absolute,
// lower case, never above the root) to absolute host paths.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "check.h"
#include "device/processes/device_path.h"
#include "device/processes/program_map.h"

using ce::device::normalise_program_path;
using ce::device::ProgramMap;

namespace {

void check_normal(const std::string& path) {
  FUZZ_CHECK(path.size() > 1 && path.front() == '\\', "not absolute: %s", path.c_str());
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string_view segment(path.data() + start, end - start);
    FUZZ_CHECK(!segment.empty() && segment != "." && segment != "..", "segment '%.*s' in %s", int(segment.size()),
               segment.data(), path.c_str());
    start = end + 1;
  }
  for (char c : path) FUZZ_CHECK(c != '/' && !(c >= 'A' && c <= 'Z'), "not normalised: %s", path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  try {
    ProgramMap map = ProgramMap::parse(text, "map", "/base");
    for (const auto& [device, host] : map.entries()) {
      check_normal(device);
      FUZZ_CHECK(!host.empty() && host.front() == '/', "host path %s", host.c_str());
      FUZZ_CHECK(map.find(device) == host, "entry not found again");
    }
  } catch (const std::runtime_error& e) {
    std::string what = e.what();
    FUZZ_CHECK(what.rfind("map:", 0) == 0, "error without its origin: %s", what.c_str());
    size_t line = std::stoul(what.substr(4));
    FUZZ_CHECK(line >= 1 && line <= lines, "line %zu of %zu", line, lines);
  }
  // Each line on its own as a device path.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (auto normal = normalise_program_path(text.substr(start, end - start))) check_normal(*normal);
    start = end + 1;
  }
  return 0;
}
