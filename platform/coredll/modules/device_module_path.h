// Library paths given as device paths. Handset code names files from the device's root with
// backslashes ("\windows\todayplug.dll", "\windows\powerprops.exe"); such a path stands for the
// host file that the device's program map gives it, exactly as a launch of that path resolves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ce::modules {

// The host file the program map gives a device path (one leading backslash, normalised as a
// launch normalises it), or nothing when `name` is not a device path or the map lacks it.
std::optional<std::string> mapped_device_path(std::string_view name);

// The host path of a library name: its mapped host file for a mapped device path, otherwise
// what resolve_module_path() makes of it.
std::string resolve_library_path(std::string_view name);

}  // namespace ce::modules
