// Normalisation of program paths inside the device (see launcher.h for the rules).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ce::device {

// The normalised absolute form ("\windows\battpanel.exe"), or nothing when the path is empty
// or would leave the device's root.
std::optional<std::string> normalise_program_path(std::string_view path);

}  // namespace ce::device
