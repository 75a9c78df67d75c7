// How a hive file tells that it is whole. A save writes a marker line under the header and, as
// its last line, a trailer counting the key sections and value lines above it; both are .reg
// comments, so any reader takes the file as it is. A file with the marker whose trailer is
// missing or counts otherwise was cut short (or edited); a file without the marker (written
// by hand or by another tool) is taken as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/registry/reg_text.h"

namespace ce::device::reg {

inline constexpr std::string_view kHiveMarker = "; Registry hive of the device; its last line counts its keys and values.";

std::string hive_trailer(size_t keys, size_t values);

// What is wrong with a parsed hive that carries the marker (its trailer is missing or does not
// match the sections); nothing for a whole file or one without the marker.
std::optional<std::string> hive_cut(std::string_view text, const std::vector<Section>& sections);

}  // namespace ce::device::reg
