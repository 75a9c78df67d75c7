/*
 * Turns a library name into a host path, trying the current device's program map first and falling
 * back to the ordinary module search.
 */
#include "coredll/modules/device_module_path.h"

#include "coredll/modules/module_names.h"
#include "device/core/device.h"
#include "device/processes/device_path.h"
#include "device/processes/launcher.h"

namespace ce::modules {

std::optional<std::string> mapped_device_path(std::string_view name) {
  // One leading backslash: a path from the device's root ("\\server" would be a network name).
  if (name.size() < 2 || name[0] != '\\' || name[1] == '\\') return std::nullopt;
  // Map entries are compared exactly, so the name must be normalised first; one that can't be
  // normalised counts as unmapped.
  std::optional<std::string> normal = ce::device::normalise_program_path(name);
  if (!normal) return std::nullopt;
  for (const ce::device::ProgramEntry& entry : ce::device::current().launcher().programs()) {
    if (entry.device_path == *normal) return entry.host_path;
  }
  return std::nullopt;
}

std::string resolve_library_path(std::string_view name) {
  // The mapped host path still goes through resolve_module_path.
  if (std::optional<std::string> host = mapped_device_path(name)) return resolve_module_path(*host);
  return resolve_module_path(name);
}

}  // namespace ce::modules
